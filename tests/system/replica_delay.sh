# Two real games through a link of 75 ms plus up to 30 ms of jitter each way
# (replica_lib.sh). From the client's trace: the other hero and the monsters
# moved in enough traced frames to tell, and their walking steps were at
# most 1.5 times their walk in a frame in 95 frames of 100 (snapping from
# state to state made 2 to 10 times); the monsters' projectiles are traced
# too. The client drew the monsters within 2 px of their path on the server
# (the server's trace) in 99 places in 100. From both logs: every hit the
# server judged on the client's swings, fire, bombs and arrows was judged
# against the monster within 8 px of where the client drew it in that frame
# of the swing or the flight (against the monsters' present places it was 5
# to 39 px for swings, 11 to 13 px for fire).
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/replication_lib.sh"
source "$(dirname "$0")/replica_lib.sh"

server_dir=$(make_play_dir)
client_dir=$(make_play_dir)
play_through_relay 75 30 5 "$server_dir" "$client_dir"
keep_run_files replica_delay "$server_dir" "$client_dir"
cp "$client_dir/trace.txt" "$PRAEL_ARTIFACT_DIR/replica_delay_client_trace.txt"
cp "$server_dir/trace.txt" "$PRAEL_ARTIFACT_DIR/replica_delay_server_trace.txt"

steps=$(python3 "$REPLICA_FIGURES" steps "$client_dir/trace.txt")
echo "$steps"
while read -r group ratio frames _ p95 _; do
  ((frames >= 100)) || fail "the $group moved in only $frames traced frames"
  # Snapping from state to state makes steps of 2 to 10 times the walk in
  # many frames; a display catching up after a real stall of a loaded
  # machine makes a few large ones, so the steps of 95 frames in 100 are
  # judged (the largest, $ratio, is the benchmark's figure).
  awk -v r="$p95" 'BEGIN { exit !(r <= 1.5) }' || fail "the $group stepped $p95 times its walk in 5 frames in 100"
done <<<"$steps"

# The Pelvoks throw rocks at the client's hero; their numbers start at 1000000.
rocks=$(awk -F'[ =]' '$4 >= 1000000' "$client_dir/trace.txt" | wc -l)
((rocks > 0)) || fail "no projectile of the monsters in the client's trace"
echo "projectile places traced: $rocks"

{ read -r _ points _ p99 _ farthest; read -r _ untraced; } < <(python3 "$REPLICA_FIGURES" path "$client_dir/trace.txt" "$server_dir/trace.txt")
echo "monsters drawn off the server's path: $points places, 99th percentile $p99 px, largest $farthest px ($untraced places where the server did not trace them)"
((points >= 1000)) || fail "only $points drawn places of the monsters to compare with the server's"
# Drawn from the server's states, a replica stays on the monster's path; one
# drawn where an old state left it (the client's hero had been away) or
# walking on its own strays from it by up to a tile.
awk -v p="$p99" 'BEGIN { exit !(p <= 2) }' || fail "the monsters were drawn up to $p99 px off their path in 1 place in 100"

hits=$(python3 "$REPLICA_FIGURES" hits "$client_dir/trace.txt" "$client_dir/log.txt" "$server_dir/log.txt")
echo "$hits"
read -r _ count _ p95 _ largest < <(tail -n 1 <<<"$hits")
((count >= 1)) || fail "no hit judged on the client's swings and items to compare"
awk -v m="$largest" 'BEGIN { exit !(m <= 8) }' || fail "a hit was judged $largest px from where the client drew it"
expect_no_leaks "$server_dir"
expect_no_leaks "$client_dir"
echo "replica delay: ok"
