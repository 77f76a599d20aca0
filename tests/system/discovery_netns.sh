# Finding a game on the local network, between two network namespaces joined
# by a veth pair (made here; needs root and ip netns): `game --find` in one
# lists the server in the other as free, then as full once a client plays,
# and lists nothing once the server has gone. Prints what a search costs on
# the link in bytes per second. Where namespaces cannot be made the test
# says so and is skipped.
source "$(dirname "$0")/lib.sh"

skip() {
  echo "SKIP: $*"
  exit 77
}
side_a="praelA$$"
side_b="praelB$$"
ip netns add "$side_a" 2>/dev/null || skip "network namespaces cannot be made here (needs root and ip netns)"
remove_namespaces() {
  cleanup
  ip netns del "$side_a" 2>/dev/null || true
  ip netns del "$side_b" 2>/dev/null || true
}
trap remove_namespaces EXIT
ip netns add "$side_b" || skip "a second network namespace cannot be made"
ip link add "vA$$" type veth peer name "vB$$" || skip "no veth pair can be made"
ip link set "vA$$" netns "$side_a"
ip link set "vB$$" netns "$side_b"
ip -n "$side_a" addr add 10.203.0.1/24 brd + dev "vA$$"
ip -n "$side_b" addr add 10.203.0.2/24 brd + dev "vB$$"
for ns in "$side_a" "$side_b"; do
  ip -n "$ns" link set lo up
done
ip -n "$side_a" link set "vA$$" up
ip -n "$side_b" link set "vB$$" up

find_games() { ip netns exec "$side_b" "$PRAEL_RUN_DIR/game" --find; }
link_bytes() {
  ip netns exec "$side_b" sh -c "cat /sys/class/net/vB$$/statistics/tx_bytes /sys/class/net/vB$$/statistics/rx_bytes" |
    awk '{ sum += $1 } END { print sum }'
}

server_dir=$(make_play_dir)
(cd "$server_dir" && exec ip netns exec "$side_a" "$PRAEL_RUN_DIR/game" --headless --server --name Anna \
  >out.txt 2>&1) &
server=$!
CLEANUP_PIDS+=("$server")

found=""
for try in $(seq 1 20); do
  before=$(link_bytes)
  started=$(date +%s.%N)
  found=$(find_games)
  cost=$(awk -v bytes=$(($(link_bytes) - before)) -v a="$started" -v b="$(date +%s.%N)" \
    'BEGIN { printf "%.0f", bytes / (b - a) }')
  [[ -n "$found" ]] && break
  kill -0 "$server" 2>/dev/null || fail "the server ended: $(tail -5 "$server_dir/out.txt")"
done
[[ "$found" == "Anna 10.203.0.1:3203 free" ]] || fail "the search found \"$found\""

client_dir=$(make_play_dir)
(cd "$client_dir" && exec ip netns exec "$side_b" "$PRAEL_RUN_DIR/game" --headless --connect 10.203.0.1 \
  --name Ben >out.txt 2>&1) &
client=$!
CLEANUP_PIDS+=("$client")
for try in $(seq 1 100); do
  grep -q "joined Anna" "$client_dir/log.txt" 2>/dev/null && break
  sleep 0.1
done
grep -q "joined Anna" "$client_dir/log.txt" || fail "Ben did not join across the namespaces"
[[ "$(find_games)" == "Anna 10.203.0.1:3203 full" ]] || fail "the search did not see the game full"

kill -TERM "$client" "$server"
wait_for_exit "$server" 30
wait_for_exit "$client" 30
none=$(find_games) || fail "the search failed where there is no game"
[[ -z "$none" ]] || fail "the search found \"$none\" where there is no game"
expect_no_leaks "$server_dir"
echo "discovery: ok (a 2 s search costs $cost bytes/s on the link, both directions)"
