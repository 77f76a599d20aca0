# Two real games through a link of 150 ms plus up to 30 ms of jitter each way
# (replica_lib.sh), the client's hero walking from room to room: from the
# meadow, where the server's hero walks among eight blue Pelvoks, into the
# river bend, which the server fills for it, and back, twice. The server
# sends the states of the client's room only, so the meadow's replicas stand
# where they were while the client's hero is away, and the monsters walk on.
# From the client's trace: back in the meadow, the client drew its monsters
# within 2 px of their path on the server in 99 places in 100 (drawn where
# the old states had left them, they were 20 to 120 px off for 200 ms and
# then jumped); from its log: the server filled the river bend for it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/replication_lib.sh"
source "$(dirname "$0")/replica_lib.sh"

server_dir=$(make_play_dir)
client_dir=$(make_play_dir)
install_relay_world "$server_dir" "$client_dir"
server_walks_in_meadow "$server_dir" 60000
# The route's cells are the room files' (16 x 11): the meadow's right
# doorway and the river bend's left one lie on row 5.
{
  echo "go 7 8 8 5"
  for trip in 1 2; do
    echo "go 8 8 3 5"
    echo "wait 2500"
    echo "go 7 8 12 5"
    echo "wait 3000"
  done
  echo "quit"
} >"$client_dir/route.txt"
start_through_relay 150 30 "$server_dir" "$client_dir" --route route.txt
server=$SERVER_PID
client=$CLIENT_PID
wait_for_exit "$client" 120
[[ $WAITED_STATUS -eq 0 ]] || fail "the client exited with $WAITED_STATUS: $(tail -n 3 "$client_dir/log.txt")"
kill -TERM "$server"
wait_for_exit "$server" 60
kill "$RELAY_PID" 2>/dev/null || true
keep_run_files replica_rooms_delay "$server_dir" "$client_dir"
cp "$client_dir/trace.txt" "$PRAEL_ARTIFACT_DIR/replica_rooms_delay_client_trace.txt"
cp "$server_dir/trace.txt" "$PRAEL_ARTIFACT_DIR/replica_rooms_delay_server_trace.txt"

grep -q "RouteInput: line .* not done" "$client_dir/log.txt" && fail "the client's hero lost its way: $(grep RouteInput "$client_dir/log.txt")"
for room in "(8, 8)" "(7, 8)"; do
  trips=$(grep -cF "CTestApp::ScrollRooms: to room $room" "$client_dir/log.txt")
  ((trips >= 2)) || fail "the client's hero went into room $room $trips times"
done
grep -qE "CTestApp::Spawn: .* \(type (6|9)\)" "$client_dir/log.txt" || fail "the client saw no monster of the river bend"

{ read -r _ points _ p99 _ farthest; read -r _ untraced; } < <(python3 "$REPLICA_FIGURES" path "$client_dir/trace.txt" "$server_dir/trace.txt")
echo "monsters drawn off the server's path: $points places, 99th percentile $p99 px, largest $farthest px ($untraced places where the server did not trace them)"
((points >= 1000)) || fail "only $points drawn places of the meadow's monsters to compare with the server's"
awk -v p="$p99" 'BEGIN { exit !(p <= 2) }' || fail "the monsters were drawn up to $p99 px off their path in 1 place in 100"
expect_no_leaks "$server_dir"
expect_no_leaks "$client_dir"
echo "replica rooms delay: ok"
