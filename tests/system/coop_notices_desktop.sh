# On a virtual X display, what a client's player sees when the link has
# trouble, kept as screenshots: a chat line typed and sent, the sign shown
# while the server has been quiet for a second (the link stalled in the fault
# relay), and the notice once the host is gone.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/replication_lib.sh"

relay_program="$PRAEL_BINARY_DIR/tests/system/fault_relay"
[[ -x "$relay_program" ]] || fail "$relay_program is not built"
relay_port=3217

start_xvfb
host_dir=$(make_play_dir)
guest_dir=$(make_play_dir)
start_game "$host_dir" out.txt --server --name Host
host=$STARTED_PID
wait_for_listener 30
# A steady link (20 ms each way), stalled below on purpose.
"$relay_program" $relay_port 3203 5 20 0 >"$host_dir/relay.txt" 2>&1 &
relay=$!
CLEANUP_PIDS+=("$relay")
sleep 0.5
(cd "$guest_dir" && exec "$PRAEL_RUN_DIR/game" --connect 127.0.0.1 --port $relay_port --name Guest >out.txt 2>&1) &
guest=$!
CLEANUP_PIDS+=("$guest")
window=$(game_window) || fail "the guest's window did not appear"
wait_for_log "$guest_dir/log.txt" "joined Host" 30 "$guest"

# press KEY: held for a few frames, since the game reads the keyboard's state once a frame.
press() {
  xdotool keydown "$1"
  sleep 0.1
  xdotool keyup "$1"
  sleep 0.1
}
press Return
for key in h e l l o; do press "$key"; done
room_shot "$window" "$PRAEL_ARTIFACT_DIR/coop_chat_typing.png" || fail "no screenshot of the chat line"
press Return
wait_for_log "$guest_dir/log.txt" "Guest: hello" 10 "$guest"
wait_for_log "$host_dir/log.txt" "Guest: hello" 10 "$host"
room_shot "$window" "$PRAEL_ARTIFACT_DIR/coop_chat_sent.png" || fail "no screenshot of the chat line sent"

kill -STOP "$relay"
sleep 2.5
room_shot "$window" "$PRAEL_ARTIFACT_DIR/coop_connection_problem.png" || fail "no screenshot of the quiet link"
kill -CONT "$relay"
sleep 2

kill -TERM "$host"
wait_for_exit "$host" 60
wait_for_log "$guest_dir/log.txt" "Connection Dropped" 20 "$guest"
grep -q "CTestApp: the host left; playing on alone" "$guest_dir/log.txt" ||
  fail "the guest took the host's goodbye for a lost connection: $(grep -v '^loading' "$guest_dir/log.txt" | tail -3)"
sleep 0.5
room_shot "$window" "$PRAEL_ARTIFACT_DIR/coop_host_gone.png" || fail "no screenshot of the host gone"
kill -TERM "$guest"
wait_for_exit "$guest" 60
[[ $WAITED_STATUS -eq 0 ]] || fail "the guest exited with $WAITED_STATUS"
echo "coop notices on the desktop: ok (screenshots in $PRAEL_ARTIFACT_DIR)"
