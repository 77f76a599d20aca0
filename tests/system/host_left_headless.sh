# The host leaves on purpose; its client plays on in a living world: the
# rooms it walks into afterwards fill with monsters of its own (not replicas),
# and they act: each has left the tile it was spawned on by the end. Headless,
# two programs over loopback; the client's world dump at exit is checked.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/replication_lib.sh"

host_dir=$(make_play_dir)
guest_dir=$(make_play_dir)
# The guest walks through the monster rooms of the south (the host stays in
# the village), swinging the sword now and then.
cp "$PRAEL_SOURCE_DIR/tests/system/scripts/monster_rooms.txt" "$guest_dir/input.txt"

start_game "$host_dir" out.txt --server --name Host
host=$STARTED_PID
wait_for_listener 30
start_game "$guest_dir" out.txt --connect 127.0.0.1 --name Guest --seed 4 --input input.txt --dump-world world.txt
guest=$STARTED_PID
wait_for_join "$host_dir" "$guest_dir" Guest "$host" "$guest"
wait_for_log "$guest_dir/log.txt" "CTestApp::ScrollRooms: to room (7, 9)" 30 "$guest"

# The host closes its game as its window's close box would.
kill -TERM "$host"
wait_for_exit "$host" 60
[[ $WAITED_STATUS -eq 0 ]] || fail "the host exited with $WAITED_STATUS"
wait_for_exit "$guest" 120
[[ $WAITED_STATUS -eq 0 ]] || fail "the guest exited with $WAITED_STATUS ($(cat "$guest_dir/out.txt"))"
log=$guest_dir/log.txt
grep -q "^CTestApp: the host left; playing on alone$" "$log" || fail "the guest did not hear the host leave: $(grep -v -e Spawn -e loading "$log" | tail -n 30)"
grep -q "trying to join" "$log" && fail "the guest tried to join a host that left on purpose"

# Everything after the host left is the guest's own world.
after=$guest_dir/after.txt
sed -n '/^CTestApp: the host left/,$p' "$log" >"$after"
# When the host's goodbye arrives depends on how long the host takes to end,
# so the rooms the guest walks into alone are counted, not named.
rooms=$(grep -c "CTestApp::ScrollRooms: to room" "$after" || true)
[[ $rooms -ge 2 ]] || fail "the guest walked into $rooms rooms alone: $(grep -v -e '^loading' "$after")"
spawned=$(grep -c "^CTestApp::Spawn: .* uid [0-9]* on tile" "$after" || true)
[[ $spawned -ge 3 ]] || fail "the rooms did not fill after the host left ($spawned monsters): $(cat "$after")"
grep -q " remote=1" "$guest_dir/world.txt" && fail "replicas were left in the guest's world: $(grep remote=1 "$guest_dir/world.txt")"

# Every monster of the last room spawned on a tile; at least one has moved.
moved=0 checked=0
while read -r uid column row; do
  line=$(grep "^uid=$uid " "$guest_dir/world.txt" || true)
  [[ -n $line ]] || continue # beaten
  checked=$((checked + 1))
  x=$(sed 's/.* x=\([0-9.-]*\) .*/\1/' <<<"$line")
  y=$(sed 's/.* y=\([0-9.-]*\) .*/\1/' <<<"$line")
  awk -v x="$x" -v y="$y" -v c="$column" -v r="$row" 'BEGIN { exit !(x != c * 32 || y != r * 32) }' &&
    moved=$((moved + 1))
done < <(sed -n 's/^CTestApp::Spawn: .* uid \([0-9]*\) on tile (\([0-9]*\), \([0-9]*\))$/\1 \2 \3/p' "$after")
[[ $checked -ge 1 && $moved -ge 1 ]] ||
  fail "of the $checked monsters left of those spawned alone, $moved moved: $(cat "$guest_dir/world.txt")"
expect_no_leaks "$guest_dir"
echo "host left headless: ok ($spawned monsters spawned alone, $moved of $checked still there moved)"
