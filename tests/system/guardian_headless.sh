# The quest's end played in the real game, headless: alone, then with two
# programs. The test's world pens the guardian in the south meadow (7, 8) on
# cells (7..8, 4..5), where it cannot walk, and keeps the treasure as the
# room's prize in the pen, at (7, 5); its kit gives the better sword and ten
# more hearts. The hero walks down from the village, then again and again
# steps back above the pen, faces down and swings three times, through the
# calm phase's fans and the wrath's rings, until the guardian falls; the
# room is then cleared, the treasure appears and the hero's next steps down
# into the pen take it. Alone and on both sides of a
# connection, the guardian was made (a client is told its type, 40) and is
# gone from the world dump at the end, the fighting hero still stands, the
# treasure is taken in the world dump and the ending was shown.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/replication_lib.sh"

alone_dir=$(make_play_dir)
server_dir=$(make_play_dir)
client_dir=$(make_play_dir)

copy_world_rooms
# copy_world_rooms's world.txt has the full kit; the better sword (the
# world's own is taken out of its chest) and ten hearts join it.
# The world's own treasure gives way to the meadow's.
sed -i -E '/^(chest|item|prize|ware) .* sword( |$)/d; /^prize .* treasure$/d' "$TEST_WORLD"/rooms/*/*.room
printf 'kit %s\n' sword heart heart heart heart heart heart heart heart heart heart >>"$TEST_WORLD/world.txt"
cat >"$TEST_WORLD/rooms/overworld/x07_y08_south_meadow.room" <<'ROOM'
# The guardian's pen of the fight test.
room 7 8
name South meadow
dungeon 3
guardian 7 4
prize 7 5 treasure
layer0
TTTTTT....TTTTTT
T..............T
T..............T
T......O.......T
......O..O......
......O..O......
.......OO.......
T..............T
T..............T
T..............T
TTTTTT....TTTTTT
ROOM
install_test_world "$alone_dir" "$server_dir" "$client_dir"

# fight_script FILE START: walks down into the meadow from START ms, then
# fights for 22 s.
fight_script() {
  awk -v start="$2" 'BEGIN {
    printf "%d press down\n%d release down\n", start, start + 2700
    for (t = start + 2800; t < start + 24800; t += 1000) {
      printf "%d press left\n%d release left\n%d press down\n%d release down\n", t, t + 300, t + 320, t + 360
      for (swing = 400; swing <= 900; swing += 250) printf "%d press space\n%d release space\n", t + swing, t + swing + 50
    }
  }' >"$1"
}

# the fought guardian is gone, the hero stands, the treasure is taken and
# the ending was shown: DIR SIDE
expect_quest_ended() {
  grep -q "name=Guardian" "$1/world.txt" && fail "$2: the guardian is still there: $(grep name=Guardian "$1/world.txt")"
  grep -Eq "^uid=0 .*name=Aveth .*health=([1-9]|1[0-3])\." "$1/world.txt" ||
    fail "$2: the hero fell: $(grep name=Aveth "$1/world.txt")"
  grep -qx "quest treasure=1" "$1/world.txt" || fail "$2: the treasure was not taken: $(grep quest "$1/world.txt")"
  grep -q "CTestApp: the treasure is found: " "$1/log.txt" || fail "$2: no ending was shown"
}

# Alone, on the frame clock.
fight_script "$alone_dir/input.txt" 300
echo "26000 quit" >>"$alone_dir/input.txt"
(cd "$alone_dir" && "$PRAEL_RUN_DIR/game" --headless --server --name Hunter --seed 3 --input input.txt \
  --dump-world world.txt >out.txt 2>&1) || fail "the game exited with $? ($(cat "$alone_dir/out.txt"))"
grep -q "CTestApp::Spawn: Guardian (type 40) uid" "$alone_dir/log.txt" || fail "alone: no guardian was spawned"
grep -q "CTestApp: hero 0 found the treasure" "$alone_dir/log.txt" || fail "alone: the hero did not take the treasure"
expect_quest_ended "$alone_dir" alone
expect_no_leaks "$alone_dir"

# Two programs: the server's hero fights once the client has joined; the
# client's hero stays in the village.
fight_script "$server_dir/input.txt" 4000
input_script "$client_dir/input.txt" "100 press tab" "150 release tab"
start_host_and_guest "$server_dir" "$client_dir" 6
server=$SERVER_PID
client=$CLIENT_PID
wait_for_log "$client_dir/log.txt" "CTestApp::Spawn: Guardian (type 40) uid" 30 "$client"
sleep 26
end_together "$server" "$client"
keep_run_files guardian_headless "$server_dir" "$client_dir"
grep -q "Connection Dropped" "$server_dir/log.txt" && fail "the connection dropped during the fight"
expect_quest_ended "$server_dir" server
expect_quest_ended "$client_dir" client
grep -q "CTestApp: hero 0 found the treasure" "$client_dir/log.txt" || fail "client: the host's hero did not take the treasure"
heroes_agree "$server_dir" "$client_dir"
expect_no_leaks "$server_dir"
expect_no_leaks "$client_dir"
echo "guardian and treasure headless: ok"
