# Helpers of the runs through a link with delay (sourced after lib.sh and
# replication_lib.sh): two real games, headless, through fault_relay as a
# steady link, in the south meadow, which the run's world fills with eight
# blue Pelvoks (two blows each, so a struck one stays to be struck again).
# The server's hero goes first and walks left and right in the meadow;
# the client's hero follows, throws fire, bombs and arrows each way but up,
# then walks a little in each direction and swings four times, round after
# round. Both games write a --trace; replica_figures.py reads them.

REPLICA_FIGURES="$PRAEL_SOURCE_DIR/tests/system/replica_figures.py"
REPLICA_RELAY="$PRAEL_BINARY_DIR/tests/system/fault_relay"
# Ports of their own: a game someone left on the usual port does not matter.
REPLICA_SERVER_PORT=3217
REPLICA_RELAY_PORT=3216

# wait_for_port PORT SECONDS: something listens on TCP port PORT.
wait_for_port() {
  local hex tenth
  hex=$(printf '%04X' "$1")
  for tenth in $(seq 1 $(($2 * 10))); do
    if cat /proc/net/tcp /proc/net/tcp6 2>/dev/null |
      awk -v port=":$hex" '$4 == "0A" && substr($2, length($2) - 4) == port { found = 1 } END { exit !found }'; then
      return 0
    fi
    sleep 0.1
  done
  fail "nothing listens on port $1 after $2 s"
}

# wait_for_log_count FILE TEXT COUNT SECONDS PID: as wait_for_log, until
# COUNT lines of FILE contain TEXT.
wait_for_log_count() {
  local file=$1 text=$2 count=$3 seconds=$4 pid=$5 tenth found
  for tenth in $(seq 1 $((seconds * 10))); do
    found=$(grep -cF -- "$text" "$file" 2>/dev/null || true)
    ((${found:-0} >= count)) && return 0
    kill -0 "$pid" 2>/dev/null || fail "the game ended before $count lines of \"$text\" ($file)"
    sleep 0.1
  done
  fail "$count lines of \"$text\" did not appear in $file within $seconds s"
}

# install_relay_world SERVER_DIR CLIENT_DIR: the shipped world, whose south
# meadow holds eight blue Pelvoks (two blows each, so a struck one stays to
# be struck again), for both games.
install_relay_world() {
  [[ -x "$REPLICA_RELAY" ]] || fail "$REPLICA_RELAY is not built"
  copy_world_rooms
  meadow_spawns "PelvokBlue 8 8"
  # A client's hero that drifts up into the village and swings at its sign
  # would be reading it, its keys held by the text box.
  sed -i '/^sign /d' "$TEST_WORLD"/rooms/overworld/x07_y07_*.room
  # Eight hearts each: a hero that falls to the Pelvoks' rocks goes back to
  # the village, out of the other's sight.
  printf 'kit heart\n%.0s' 1 2 3 4 5 >>"$TEST_WORLD/world.txt"
  install_test_world "$@"
}

# server_walks_in_meadow SERVER_DIR UNTIL_MS: the server's route.txt walks its
# hero down into the meadow and then two cells left and back, again and
# again, for at least UNTIL_MS. A route brings the hero back to its cells
# however the monsters knock it about: one that drifted to an edge would
# keep leaving the room, whose monsters its trace shows only while it is
# there.
server_walks_in_meadow() {
  local time
  {
    echo "go 7 8 8 3"
    for ((time = 0; time < $2; time += 1500)); do
      printf 'go 7 8 6 3\nwait 400\ngo 7 8 8 3\nwait 400\n'
    done
  } >"$1/route.txt"
}

# start_through_relay DELAY_MS JITTER_MS SERVER_DIR CLIENT_DIR CLIENT_OPTION...:
# the server "Host" walks SERVER_DIR's route.txt; once its hero has filled
# the meadow, the client "Guest" joins it through fault_relay with DELAY_MS
# and up to JITTER_MS more each way, with the CLIENT_OPTIONs. Both dump
# their world into world.txt and write trace.txt; their pids and the relay's
# are left in SERVER_PID, CLIENT_PID and RELAY_PID.
start_through_relay() {
  local delay=$1 jitter=$2 server_dir=$3 client_dir=$4
  shift 4
  start_game "$server_dir" out.txt --server --port $REPLICA_SERVER_PORT --name Host --route route.txt \
    --dump-world world.txt --trace trace.txt
  SERVER_PID=$STARTED_PID
  wait_for_port $REPLICA_SERVER_PORT 30
  # The server's hero fills the meadow before the client comes.
  wait_for_log "$server_dir/log.txt" "CTestApp::Spawn: Blue Pelvok" 30 "$SERVER_PID"
  "$REPLICA_RELAY" $REPLICA_RELAY_PORT $REPLICA_SERVER_PORT 25 "$delay" "$jitter" >"$server_dir/relay.txt" 2>&1 &
  RELAY_PID=$!
  CLEANUP_PIDS+=("$RELAY_PID")
  wait_for_port $REPLICA_RELAY_PORT 10
  start_game "$client_dir" out.txt --connect 127.0.0.1 --port $REPLICA_RELAY_PORT --name Guest \
    --dump-world world.txt --trace trace.txt "$@"
  CLIENT_PID=$STARTED_PID
  wait_for_join "$server_dir" "$client_dir" Guest "$SERVER_PID" "$CLIENT_PID"
}

# play_through_relay DELAY_MS JITTER_MS ROUNDS SERVER_DIR CLIENT_DIR: one run,
# 12 s of the client's fire, bombs and arrows, then ROUNDS rounds of its four
# swinging walks (2.8 s each); both games
# have ended when it returns.
play_through_relay() {
  local delay=$1 jitter=$2 rounds=$3 server_dir=$4 client_dir=$5
  install_relay_world "$server_dir" "$client_dir"

  local client_moves=("300 press down" "2600 release down") time=2800 round key keys swing
  # Fire, bombs and arrows each way but up (the way back to the village),
  # one at a time (a fire burns 1.3 s, a bomb's fuse a second), standing
  # still: the boomerang is the hero's first item, then fire, bombs and
  # arrows, a tab each. A turn is a short press.
  local item gap
  for item in fire:1500:"down left right" bomb:1250:"down left right down" arrow:600:"down left right down"; do
    IFS=: read -r _ gap keys <<<"$item"
    client_moves+=("$time press tab" "$((time + 50)) release tab")
    time=$((time + 200))
    for key in $keys; do
      client_moves+=("$time press $key" "$((time + 60)) release $key" "$((time + 150)) press lctrl"
        "$((time + 200)) release lctrl")
      time=$((time + gap))
    done
  done
  for ((round = 0; round < rounds; ++round)); do
    for key in down left up right; do
      client_moves+=("$time press $key" "$((time + 200)) release $key")
      for swing in 100 250 400 550; do
        client_moves+=("$((time + swing)) press space" "$((time + swing + 50)) release space")
      done
      time=$((time + 700))
    done
  done
  client_moves+=("$time press lctrl" "$((time + 50)) release lctrl")
  # A script's lines go in the order of their times.
  mapfile -t client_moves < <(printf '%s\n' "${client_moves[@]}" | sort -n -s -k 1,1)
  input_script "$client_dir/input.txt" "${client_moves[@]}"
  server_walks_in_meadow "$server_dir" $((2500 + rounds * 2800 + 16000))

  start_through_relay "$delay" "$jitter" "$server_dir" "$client_dir" --seed 6 --input input.txt
  local server=$SERVER_PID client=$CLIENT_PID relay=$RELAY_PID
  # Three fires, four bombs, four arrows and the last item use.
  wait_for_log_count "$server_dir/log.txt" "Guest's hero uses its item" 12 120 "$server"
  sleep 1
  end_together "$server" "$client"
  kill "$relay" 2>/dev/null || true
  wait "$relay" 2>/dev/null || true
}
