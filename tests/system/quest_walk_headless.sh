# The whole shipped quest played in the real game, headless, by a route
# (tests/system/quest_walk.route through the game's --route: the hero is
# steered each frame towards the route's next cell, so doors, scrolls and
# pushes taking longer or shorter never throw it off): from the village down
# into the keep, its keys, locked doors, heart, chest and the fire; back up
# and far to the barrow mound, whose thorns the fire burns; down into the
# barrow deep, its keys, locked doors, push door, chests and heart; the
# guardian fought and beaten and the treasure taken, the ending shown.
#
# The test's world is the shipped one, kit and quest objects as they are,
# without the monsters of the rooms (their spawn lines; the guardian is a
# quest object and stays): fights are tested elsewhere, and rooms without
# monsters are cleared as soon as the hero is inside, so their prizes appear
# and their shutters open.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/replication_lib.sh"

TEST_WORLD=$(mktemp -d /tmp/prael-world-XXXXXX)
CLEANUP_DIRS+=("$TEST_WORLD")
cp -r "$PRAEL_SOURCE_DIR/content/world/rooms" "$TEST_WORLD/"
sed -i '/^spawn /d' "$TEST_WORLD"/rooms/*/*.room
route="$(dirname "$0")/quest_walk.route"

# done_in DUMP KIND ROOM CELL: that quest object is done in the world dump.
done_in() { grep -q "^quest=[0-9]* kind=$2 room=$3 cell=$4 done=1$" "$1"; }

# Every quest object on the route: the keep's keys, heart and fire (prizes
# of its rooms) and the armoury's chest; the thorns; the barrow deep's keys,
# chests, guardian and treasure.
route_objects=("prize 6,19 7,5" "prize 6,18 7,5" "prize 7,17 7,5" "prize 6,17 3,5" "chest 9,18 7,2"
  "barrier 3,2 7,5" "prize 11,20 7,5" "chest 13,20 7,2" "prize 11,18 7,8" "chest 14,18 7,5"
  "guardian 11,17 7,4" "prize 11,17 7,7")

# expect_walked DUMP LOG SIDE: the route's objects are done and the
# treasure taken in the world dump, and the ending was shown.
expect_walked() {
  local object
  for object in "${route_objects[@]}"; do
    # shellcheck disable=SC2086
    done_in "$1" $object || fail "$3: $object is not done: $(grep quest "$1")"
  done
  grep -qx "quest treasure=1" "$1" || fail "$3: the treasure was not taken: $(grep quest "$1")"
  grep -q "name=Guardian" "$1" && fail "$3: the guardian is still there"
  grep -q "CTestApp: hero 0 found the fire" "$2" || fail "$3: the fire was not found"
  grep -q "CTestApp: the treasure is found: " "$2" || fail "$3: no ending was shown"
}

alone=$(make_play_dir)
install_test_world "$alone"
{ cat "$route"; echo quit; } >"$alone/route.txt"
(cd "$alone" && "$PRAEL_RUN_DIR/game" --headless --server --name Walker --seed 3 --route route.txt \
  --dump-world world.txt >out.txt 2>&1) || fail "the game alone exited with $? ($(cat "$alone/out.txt"))"
cp "$alone/log.txt" "$PRAEL_ARTIFACT_DIR/quest_walk_alone.log"
grep -q "RouteInput: line .* not done" "$alone/log.txt" && fail "alone: $(grep "RouteInput: line .* not done" "$alone/log.txt")"
grep -q "RouteInput: the route is walked to its end" "$alone/log.txt" || fail "alone: the route did not end"
expect_walked "$alone/world.txt" "$alone/log.txt" alone
grep -q "the view moves to room (12, 21)" "$alone/log.txt" || fail "alone: the hero did not go down the mound's stairs"
expect_no_leaks "$alone"

# Two programs: the server's hero walks the same route once the client has
# joined (on the real clock, as a shared game runs); the client's hero waits
# in the village. Both programs see every object done, the treasure taken
# and the ending.
# On the real clock the guardian's fight goes differently from run to run
# (alone, on the frame clock, the shipped hearts win it the same way every
# time); four more hearts in the kit keep one unlucky fight from failing a
# test of what both programs see.
server_dir=$(make_play_dir)
client_dir=$(make_play_dir)
cp "$PRAEL_SOURCE_DIR/content/world/world.txt" "$TEST_WORLD/world.txt"
printf 'kit heart\n%.0s' 1 2 3 4 >>"$TEST_WORLD/world.txt"
install_test_world "$server_dir" "$client_dir"
{ echo "wait 4000"; cat "$route"; } >"$server_dir/route.txt"
input_script "$client_dir/input.txt" "100 press tab" "150 release tab"
start_host_and_guest "$server_dir" "$client_dir" 6 --route route.txt --dump-world world.txt
server=$SERVER_PID
client=$CLIENT_PID
wait_for_log "$server_dir/log.txt" "RouteInput: the route is walked to its end" 300 "$server"
# The hero's last steps reach the client before both end.
sleep 2
end_together "$server" "$client"
keep_run_files quest_walk "$server_dir" "$client_dir"
grep -q "RouteInput: line .* not done" "$server_dir/log.txt" &&
  fail "server: $(grep "RouteInput: line .* not done" "$server_dir/log.txt")"
grep -q "Connection Dropped" "$server_dir/log.txt" && fail "the connection dropped during the walk"
expect_walked "$server_dir/world.txt" "$server_dir/log.txt" server
expect_walked "$client_dir/world.txt" "$client_dir/log.txt" client
heroes_agree "$server_dir" "$client_dir"
expect_no_leaks "$server_dir"
expect_no_leaks "$client_dir"
echo "quest walk headless: ok"
