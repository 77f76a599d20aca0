# The whole shipped quest played in the real game, headless, by a route
# (the game's --route: the hero is steered each frame towards the route's
# next cell, so doors, scrolls and pushes taking longer or shorter never
# throw it off): from the village down into the keep, its keys, locked
# doors, heart, chest and the fire, back up and out.
#
# The test's world is the shipped one, kit and quest objects as they are,
# without the monsters of the rooms (their spawn lines): fights are tested
# elsewhere, and rooms without monsters are cleared as soon as the hero is
# inside, so their prizes appear and their shutters open.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/replication_lib.sh"

TEST_WORLD=$(mktemp -d /tmp/prael-world-XXXXXX)
CLEANUP_DIRS+=("$TEST_WORLD")
cp -r "$PRAEL_SOURCE_DIR/content/world/rooms" "$TEST_WORLD/"
sed -i '/^spawn /d' "$TEST_WORLD"/rooms/*/*.room
route="$(dirname "$0")/quest_walk.route"

# done_in DUMP KIND ROOM CELL: that quest object is done in the world dump.
done_in() { grep -q "^quest=[0-9]* kind=$2 room=$3 cell=$4 done=1$" "$1"; }

# expect_walked DUMP LOG SIDE: the route's objects are done in the dump.
expect_walked() {
  local object
  for object in "prize 6,19 7,5" "prize 6,18 7,5" "prize 7,17 7,5" "prize 6,17 3,5" "chest 9,18 7,2"; do
    # shellcheck disable=SC2086
    done_in "$1" $object || fail "$3: $object is not done: $(grep quest "$1")"
  done
  grep -q "CTestApp: hero 0 found the fire" "$2" || fail "$3: the fire was not found"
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
grep -q "the view moves to room (9, 5)" "$alone/log.txt" || fail "alone: the hero did not come back up from the keep"
expect_no_leaks "$alone"
echo "quest walk headless: ok"
