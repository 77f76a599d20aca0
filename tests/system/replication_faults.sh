# Two real games on loopback, headless, with scripted input: what a client
# makes of the server's monsters in a room its own hero is not in, and the
# item the client's hero uses.
#
# The server's hero walks down from the village into the south meadow, which
# the test's world fills with four blue Pelvoks (they stop now and then, turn
# and throw a rock, and the server tells the client of each turn). The
# client's hero stays in the village, so no state of those monsters reaches
# the client: its copies must stand where they were made, inside the
# meadow, and neither walk off nor fire. Meanwhile the client's player selects
# the bomb (Tab twice) and uses it: the server's copy of the client's hero
# must drop a bomb too, not throw the boomerang.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/replication_lib.sh"

server_dir=$(make_play_dir)
client_dir=$(make_play_dir)

copy_world_rooms
cd "$TEST_WORLD"
meadow_spawns "PelvokBlue 4 4"
install_test_world "$server_dir" "$client_dir"

input_script "$server_dir/input.txt" "4000 press down" "5600 release down"
input_script "$client_dir/input.txt" "2000 press tab" "2050 release tab" "2300 press tab" "2350 release tab" \
  "2600 press left" "2650 release left" "3000 press lctrl" "3050 release lctrl" "3100 press right" \
  "4100 release right"

# As in replication_room.sh: the server on the real clock, the client seeded.
start_host_and_guest "$server_dir" "$client_dir" 7
server=$SERVER_PID
client=$CLIENT_PID
wait_for_log "$server_dir/log.txt" "Guest's hero uses its item" 60 "$server"
wait_for_log "$server_dir/log.txt" "CTestApp::Spawn: Blue Pelvok" 60 "$server"
# Time for the Pelvoks to walk, turn and throw a few rocks.
wait_for_log "$client_dir/log.txt" ", outside this hero's room, does not turn" 60 "$client"
sleep 3
end_together "$server" "$client"
keep_run_files replication_faults "$server_dir" "$client_dir"

grep -q "Connection Dropped" "$server_dir/log.txt" && fail "the connection dropped during play"
# The item: the server's copy drops the bomb the client chose.
grep -q "Aveth::ThrowNew: Bomb from" "$server_dir/log.txt" ||
  fail "the server's copy of the client's hero did not drop a bomb: $(grep "Aveth::Throw" "$server_dir/log.txt")"
grep -q "Aveth::ThrowBoomerang" "$server_dir/log.txt" && fail "a boomerang was thrown: nobody chose one"

# The monsters: every copy on the client stands in the room the server has
# the monster in (the meadow), and the client's hero was not hurt by
# anything the server does not have.
rooms() {
  sed -nE 's/^uid=([0-9]+) typeId=2 name=Blue Pelvok x=([^ ]+) y=([^ ]+) .*/\1 \2 \3/p' "$1" |
    awk '{ printf "%s %d %d\n", $1, int($2 / 512), int($3 / 352) }' | sort -n
}
rooms "$server_dir/world.txt" >server_rooms.txt
rooms "$client_dir/world.txt" >client_rooms.txt
[[ $(wc -l <server_rooms.txt) -eq 4 ]] || fail "the server has $(wc -l <server_rooms.txt) Pelvoks, not 4"
diff server_rooms.txt client_rooms.txt >/dev/null ||
  fail "the Pelvoks' rooms differ: server $(tr '\n' ';' <server_rooms.txt) client $(tr '\n' ';' <client_rooms.txt)"
heroes_agree "$server_dir" "$client_dir"
grep -q "^uid=1 .*name=Aveth .*health=3.00 " "$client_dir/world.txt" ||
  fail "the client's hero was hurt: $(grep "^uid=1 .*name=Aveth" "$client_dir/world.txt")"
expect_no_leaks "$server_dir"
expect_no_leaks "$client_dir"
echo "replication faults: ok ($(grep -c "does not turn" "$client_dir/log.txt") turns of monsters outside the" \
  "client's room ignored, the client's bomb dropped on the server)"
