# The quest's objects in the real game, headless with scripted input: the
# test's village holds a chest above the server's hero, a chest below the
# client's and 20 dralms lying right of the start.
#
# Alone: the hero walks up against its chest and opens it with the sword key
# (the boomerang), then walks right over the dralms; the next game in the
# same slot continues with the chest open and the dralms taken. Together on loopback:
# the server's hero opens its chest, the client's hero opens the other one
# through the server; each chest shows opened in both world dumps, and each
# program gave each find to its copy of the hero that found it.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/replication_lib.sh"

copy_world_rooms
village="$TEST_WORLD/rooms/overworld/x07_y07_village.room"
sed -i 's/^layer0$/chest 8 5 boomerang\nchest 6 7 bombs 4\nitem 11 6 dralms 20\nlayer0/' "$village"
# The kit's boomerang is found in the chest instead.
sed -i '/^kit boomerang$/d' "$TEST_WORLD/world.txt"

# done_in WORLD CELL: the object at that cell of the village is done.
done_in() { grep -q "^quest=[0-9]* kind=$2 room=7,7 cell=$3 done=1$" "$1"; }

alone=$(make_play_dir)
install_test_world "$alone"
input_script "$alone/input.txt" "500 press up" "800 release up" "1000 press space" "1050 release space" \
  "1300 press right" "2200 release right" "3000 quit"
(cd "$alone" && "$PRAEL_RUN_DIR/game" --headless --server --name Alone --seed 3 --slot 1 --input input.txt \
  --dump-world world.txt >out.txt 2>&1) || fail "the game alone exited with $? ($(cat "$alone/out.txt"))"
done_in "$alone/world.txt" chest 8,5 || fail "the chest alone is not open: $(grep quest= "$alone/world.txt")"
done_in "$alone/world.txt" item 11,6 || fail "the dralms alone were not taken: $(grep quest= "$alone/world.txt")"
grep -q "CTestApp: hero 0 found the boomerang (quest object" "$alone/log.txt" || fail "no boomerang found alone"
grep -q "CTestApp: hero 0 found 20 dralms (quest object" "$alone/log.txt" || fail "no dralms found alone"
done_in "$alone/world.txt" chest 6,7 && fail "the client's chest opened with nobody there"
# The quest saved in the slot is continued: what was opened and taken stays so.
(cd "$alone" && "$PRAEL_RUN_DIR/game" --headless --server --name Alone --seed 3 --slot 1 --frames 5 \
  --dump-world continued.txt >out.txt 2>&1) || fail "the continued game exited with $? ($(cat "$alone/out.txt"))"
grep -q "LoadSlot: slot 1 continues" "$alone/log.txt" || fail "the second game did not continue the slot"
diff <(grep quest= "$alone/world.txt") <(grep quest= "$alone/continued.txt") >/dev/null ||
  fail "the continued quest differs: $(diff "$alone/world.txt" "$alone/continued.txt")"

server_dir=$(make_play_dir)
client_dir=$(make_play_dir)
install_test_world "$server_dir" "$client_dir"
input_script "$server_dir/input.txt" "4000 press up" "4300 release up" "4500 press space" "4550 release space"
input_script "$client_dir/input.txt" "2000 press down" "2300 release down" "2600 press space" "2650 release space"
start_host_and_guest "$server_dir" "$client_dir" 6
server=$SERVER_PID
client=$CLIENT_PID
wait_for_log "$client_dir/log.txt" "CTestApp: hero 0 found the boomerang" 60 "$client"
wait_for_log "$client_dir/log.txt" "CTestApp: hero 1 found 4 bombs" 60 "$client"
end_together "$server" "$client"
keep_run_files quest_objects "$server_dir" "$client_dir"

for dir in "$server_dir" "$client_dir"; do
  done_in "$dir/world.txt" chest 8,5 || fail "$dir: the server's chest is not open: $(grep quest= "$dir/world.txt")"
  done_in "$dir/world.txt" chest 6,7 || fail "$dir: the client's chest is not open: $(grep quest= "$dir/world.txt")"
  [[ $(grep -c "CTestApp: hero . found" "$dir/log.txt") -eq 2 ]] ||
    fail "$dir: not two finds: $(grep "found" "$dir/log.txt")"
  grep -q "CTestApp: hero 0 found the boomerang" "$dir/log.txt" || fail "$dir: the boomerang went elsewhere"
  grep -q "CTestApp: hero 1 found 4 bombs" "$dir/log.txt" || fail "$dir: the bombs went elsewhere"
done
grep -q "Guest's hero attacks" "$server_dir/log.txt" && fail "the client's hero swung instead of opening its chest"
expect_no_leaks "$server_dir"
expect_no_leaks "$client_dir"
echo "quest objects: ok"
