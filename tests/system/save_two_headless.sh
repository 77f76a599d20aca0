# Two real games on loopback, each with its own quest slot: the client's
# player walks its hero down into the south meadow, the host's stays in the
# village; both games save at exit. Started again in their slots, each hero
# continues where it was saved, and both games' world dumps agree on where
# the two heroes stand: the client's hero reached the host through the
# player states it always sends.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/replication_lib.sh"

server_dir=$(make_play_dir)
client_dir=$(make_play_dir)
input_script "$server_dir/walk.txt" "800 press right" "1100 release right"
input_script "$client_dir/walk.txt" "800 press down" "2200 release down"
# place SAVE: the "place" line's values, as the world dump writes them.
place() { awk '$1 == "place" { printf "x=%.2f y=%.2f", $2, $3 }' "$1"; }

# run_both NAME SECONDS ARGS...: both games, ended together after SECONDS of
# play; their logs and dumps kept as NAME_server.log and so on.
run_both() {
  local name=$1 seconds=$2
  shift 2
  start_game "$server_dir" out.txt --server --name Host --seed 5 --slot 1 --dump-world world.txt "$@"
  local server=$STARTED_PID
  wait_for_listener 30
  start_game "$client_dir" out.txt --connect 127.0.0.1 --name Guest --seed 6 --slot 1 --dump-world world.txt "$@"
  local client=$STARTED_PID
  wait_for_join "$server_dir" "$client_dir" Guest "$server" "$client"
  sleep "$seconds"
  end_together "$server" "$client"
  keep_run_files "$name" "$server_dir" "$client_dir"
  expect_no_leaks "$server_dir"
  expect_no_leaks "$client_dir"
}

run_both save_walk 5 --input walk.txt
wait_for_log "$client_dir/log.txt" "CTestApp::ScrollRooms: to room (7, 8)" 1
for dir in "$server_dir" "$client_dir"; do
  grep -q "QuestKeeper::Save: slot 1 saved (exit)" "$dir/log.txt" || fail "$dir did not save at exit"
done
server_place=$(place "$server_dir/saves/slot1.sav")
client_place=$(place "$client_dir/saves/slot1.sav")
[[ "$(hero_state "$client_dir/world.txt" 1)" == "$client_place"* ]] ||
  fail "the client saved its hero at $client_place, not where it stood: $(hero_state "$client_dir/world.txt" 1)"
[[ "$(hero_state "$server_dir/world.txt" 0)" == "$server_place"* ]] ||
  fail "the host saved its hero at $server_place, not where it stood: $(hero_state "$server_dir/world.txt" 0)"

run_both save_continue 2
for dir in "$server_dir" "$client_dir"; do
  grep -q "LoadSlot: slot 1 continues" "$dir/log.txt" || fail "$dir did not continue its slot"
done
heroes_agree "$server_dir" "$client_dir"
[[ "$(hero_state "$server_dir/world.txt" 0)" == "$server_place"* ]] ||
  fail "the host's hero did not continue at $server_place: $(hero_state "$server_dir/world.txt" 0)"
[[ "$(hero_state "$server_dir/world.txt" 1)" == "$client_place"* ]] ||
  fail "the client's hero did not continue at $client_place: $(hero_state "$server_dir/world.txt" 1)"
grep -q "CTestApp::OnGameEvent: the view moves to room (7, 8)" "$client_dir/log.txt" ||
  fail "the client's view did not start in the meadow"
echo "save two headless: ok (host $server_place, client $client_place)"
