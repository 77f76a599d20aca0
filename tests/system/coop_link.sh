# What two players meet when the link has trouble, played by real programs:
# chat both ways and a chat flood; a third player told the game is full; a
# server killed mid-game, the client playing on alone and joining the new
# server by itself with its hero as it was; a link stalled in the fault relay,
# noticed and dropped by both sides after 10 s of silence, and the client back
# in once the link moves again. Prints the stall's detection time and the
# re-join times.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/replication_lib.sh"

relay_program="$PRAEL_BINARY_DIR/tests/system/fault_relay"
[[ -x "$relay_program" ]] || fail "$relay_program is not built"
relay_port=3216

now() { date +%s.%N; }
since() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }'; }
# wait_for_count FILE TEXT COUNT SECONDS: until TEXT is on COUNT lines of FILE.
wait_for_count() {
  local tenth
  for tenth in $(seq 1 $(($4 * 10))); do
    [[ $(grep -cF -- "$2" "$1" 2>/dev/null || true) -ge $3 ]] && return 0
    sleep 0.1
  done
  fail "\"$2\" is not $3 times in $1 after $4 s: $(tail -n 12 "$1")"
}
# typing TIME TEXT: script lines that type TEXT (letters) from TIME on, 60 ms a key.
typing() {
  local t=$1 text=$2 i
  for ((i = 0; i < ${#text}; ++i)); do
    echo "$t press ${text:i:1}" "$((t + 30)) release ${text:i:1}"
    t=$((t + 60))
  done | tr ' ' '\n' | paste -d' ' - - -
}

host_dir=$(make_play_dir)
ben_dir=$(make_play_dir)
cai_dir=$(make_play_dir)
# Host says hello once Ben is surely there (without --seed its game time is
# the wall clock's); Ben walks, then sends seven lines in a burst.
{
  echo "7000 press return"
  echo "7030 release return"
  typing 7100 hello
  echo "7500 press return"
  echo "7530 release return"
} >"$host_dir/input.txt"
{
  echo "500 press left"
  echo "1300 release left"
  t=4500
  for word in hi a b c d e f; do
    echo "$t press return"
    echo "$((t + 30)) release return"
    typing $((t + 60)) $word
    t=$((t + 60 + 60 * ${#word}))
    echo "$t press return"
    echo "$((t + 30)) release return"
    t=$((t + 60))
  done
} >"$ben_dir/input.txt"

start_game "$host_dir" out.txt --server --name Host --input input.txt
host=$STARTED_PID
wait_for_listener 30
start_game "$ben_dir" out.txt --connect 127.0.0.1 --name Ben --seed 1 --input input.txt --dump-world world.txt
ben=$STARTED_PID
wait_for_join "$host_dir" "$ben_dir" Ben "$host" "$ben"

# A third player is told, and plays alone.
start_game "$cai_dir" out.txt --connect 127.0.0.1 --name Cai --seed 3 --frames 120
wait_for_exit "$STARTED_PID" 60
[[ $WAITED_STATUS -eq 0 ]] || fail "the third player's game exited with $WAITED_STATUS"
grep -q "The game is full" "$cai_dir/log.txt" || fail "the third player was not told: $(tail -5 "$cai_dir/log.txt")"
grep -q "joined" "$cai_dir/log.txt" && fail "the third player joined a full game"
grep -q "told it the game is full" "$host_dir/log.txt" || fail "the server did not turn the third player away"
expect_no_leaks "$cai_dir"

wait_for_log "$host_dir/log.txt" "chat flood from Ben" 30 "$host"
sleep 1
grep -q "^Ben: hello" "$host_dir/log.txt" && fail "the server showed its own line as Ben's"
wait_for_log "$ben_dir/log.txt" "Host: hello" 10 "$ben"
grep -q "^Ben: hi$" "$ben_dir/log.txt" || fail "Ben's game did not log Ben's own line"
shown=$(grep -cE "^Ben: (hi|a|b|c|d|e|f)$" "$host_dir/log.txt" || true)
flooded=$(grep -c "chat flood from Ben" "$host_dir/log.txt" || true)
[[ $shown -eq 5 && $flooded -eq 2 ]] || fail "of Ben's 7 lines the server showed $shown and dropped $flooded as a flood"
grep -q "^Ben: hi$" "$host_dir/log.txt" || fail "the server did not show Ben's first line"

# The server dies. Ben plays on alone and comes back to the next server.
kill -KILL "$host"
wait_for_log "$ben_dir/log.txt" "trying to join 127.0.0.1 again" 30 "$ben"
sleep 3
host2_dir=$(make_play_dir)
input_script "$host2_dir/input.txt" "100 press up" "200 release up"
start_game "$host2_dir" out.txt --server --name Host --seed 5 --input input.txt --dump-world world.txt
host2=$STARTED_PID
wait_for_listener 30
listening=$(now)
wait_for_count "$ben_dir/log.txt" "joined Host" 2 30
rejoin_after_restart=$(since "$listening")
sleep 2
end_together "$host2" "$ben"
heroes_agree "$host2_dir" "$ben_dir"
[[ "$(hero_state "$ben_dir/world.txt" 1)" != "x=3776.00 y=2656.00 health=3.00" ]] ||
  fail "Ben's hero is back at the start: it did not keep its place"
expect_no_leaks "$ben_dir"

# A link that stalls in the relay: both sides hear nothing and drop it after
# 10 s; once the link moves again the client joins by itself.
host3_dir=$(make_play_dir)
dan_dir=$(make_play_dir)
start_game "$host3_dir" out.txt --server --name Host --seed 7
host3=$STARTED_PID
wait_for_listener 30
"$relay_program" $relay_port 3203 5 >"$host3_dir/relay.txt" 2>&1 &
relay=$!
CLEANUP_PIDS+=("$relay")
sleep 0.5
start_game "$dan_dir" out.txt --connect 127.0.0.1 --port $relay_port --name Dan --seed 2
dan=$STARTED_PID
wait_for_join "$host3_dir" "$dan_dir" Dan "$host3" "$dan"
kill -STOP "$relay"
stalled=$(now)
wait_for_log "$host3_dir/log.txt" "Connection Dropped" 20 "$host3"
server_detection=$(since "$stalled")
wait_for_log "$dan_dir/log.txt" "Connection Dropped" 20 "$dan"
client_detection=$(since "$stalled")
grep -q "nothing heard from the peer" "$host3_dir/log.txt" || fail "the server did not say why it dropped Dan"
grep -q "nothing heard from the peer" "$dan_dir/log.txt" || fail "Dan did not say why it dropped the server"
kill -CONT "$relay"
moving=$(now)
wait_for_count "$dan_dir/log.txt" "joined Host" 2 40
rejoin_after_stall=$(since "$moving")
kill -TERM "$dan" "$host3"
wait_for_exit "$dan" 30
wait_for_exit "$host3" 30
expect_no_leaks "$host3_dir"
echo "coop link: ok (stall noticed after ${server_detection} s by the server, ${client_detection} s by the client;" \
  "re-join ${rejoin_after_restart} s after the new server listened, ${rejoin_after_stall} s after the stall ended)"
