# The quest slot, with the real game headless: a scripted walk that opens the
# dungeon hub's door is saved; the next game in the slot continues where it
# ended (its world dump equals the one saved, the door is still open), and
# the save before it is kept as the backup. Then each kind of damage: a save
# cut short or with a changed byte is set aside and its backup offered (with
# no one to ask, the game stops and says how to take it), and --backup
# continues from it; a save naming a door the world does not have closed is
# refused the same way;
# a newer build's save stops the game with a clear message and stays as it
# was; --new starts again at the start.
source "$(dirname "$0")/lib.sh"

play=$(make_play_dir)
cd "$play"
use_world_without_monsters
slot=saves/slot1.sav

# play NAME ARGS...: one game in slot 1, its world dump NAME.world and log NAME.log.
play() {
  local name=$1
  shift
  "$PRAEL_RUN_DIR/game" --headless --server --name Keeper --seed 7 --slot 1 --dump-world "$name.world" "$@" \
    >"$name.out" 2>&1 || fail "$name: the game exited with $? ($(cat "$name.out"))"
  cp log.txt "$name.log"
  expect_no_leaks .
}
# The dump without the boomerangs, which rest wherever they were last caught
# and are not part of the quest.
kept_world() { grep -v " name=Boomerang " "$1"; }
# seal FILE: appends the check word of the file's bytes (gzip's trailer holds
# the same CRC-32), as a tool that edits saves would.
seal() {
  local crc
  crc=$(gzip -c <"$1" | tail -c8 | head -c4 | od -An -tx4 | tr -d ' ')
  printf 'crc32 %s\n' "$crc" >>"$1"
}
# body FILE: the save without its check word.
body() { head -n -1 "$1"; }

# ----- a quest saved and continued
play walk --input "$PRAEL_SOURCE_DIR/tests/system/scripts/items_and_push_block.txt"
[[ -f $slot ]] || fail "no save was written: $(cat walk.log)"
grep -q "QuestKeeper::Save: slot 1 saved (room change)" walk.log || fail "no save on a room change"
grep -q "QuestKeeper::Save: slot 1 saved (find)" walk.log || fail "opening the hub's door was not saved"
grep -q "QuestKeeper::Save: slot 1 saved (exit)" walk.log || fail "no save at exit"
grep -qx "door 7 19 1" $slot || fail "the opened door is not in the save: $(cat $slot)"
cp $slot walk.sav

play continue --frames 5
grep -q "LoadSlot: slot 1 continues" continue.log || fail "the second game did not continue: $(cat continue.log)"
diff <(kept_world walk.world) <(kept_world continue.world) >/dev/null ||
  fail "the continued world differs from the saved one: $(diff walk.world continue.world)"
cmp -s walk.sav $slot.bak || fail "the save before the last is not the backup"
diff <(body walk.sav | grep -v quest_seconds) <(body $slot | grep -v quest_seconds) >/dev/null ||
  fail "the continued game saved another quest (its door included): $(diff walk.sav $slot)"

# ----- damage: each case starts from a good save and its backup
damaged_case() {
  local name=$1 reason=$2
  if "$PRAEL_RUN_DIR/game" --headless --server --name Keeper --seed 7 --slot 1 --frames 5 >"$name.out" 2>&1; then
    fail "$name: the game played on without the player's choice"
  fi
  grep -q "The save of slot 1 is damaged ($reason.*slot1.sav.bak is good. Start the game with --slot 1 --backup .*--slot 1 --new for a new quest" \
    "$name.out" || fail "$name: the backup was not offered: $(cat "$name.out")"
  [[ -f $slot.damaged && ! -f $slot ]] || fail "$name: the damaged save was not set aside"
  cmp -s walk.sav $slot.bak || fail "$name: the backup was changed"
  play "$name" --backup --frames 5
  grep -q "CTestApp::StartQuest: The save of slot 1 is missing. Continuing from the backup" "$name.log" ||
    fail "$name: --backup did not take the backup: $(cat "$name.log")"
  diff <(kept_world walk.world) <(kept_world "$name.world") >/dev/null || fail "$name: the backup did not continue"
}
cp walk.sav $slot && cp walk.sav $slot.bak
head -c 120 walk.sav >$slot
damaged_case truncated "the check word does not match"
cmp -s <(head -c 120 walk.sav) $slot.damaged || fail "the cut save was not kept as it was"

cp walk.sav $slot && cp walk.sav $slot.bak
sed -i 's/^keys 2$/keys 9/' $slot
damaged_case flipped "the check word does not match"

cp walk.sav $slot && cp walk.sav $slot.bak
body walk.sav | sed 's/^door 7 19 1$/door 7 7 1/' >$slot && seal $slot
damaged_case outside "room (7, 7) has no closed door on side 1"

# ----- a newer build's save: refused, untouched
body walk.sav | sed 's/^PRAEL SAVE 2$/PRAEL SAVE 3/' >$slot && seal $slot
cp $slot newer.sav
if "$PRAEL_RUN_DIR/game" --headless --server --name Keeper --slot 1 --frames 5 >newer.out 2>&1; then
  fail "the game played a newer build's save"
fi
grep -q "saved by a newer build of Prael (save version 3; this build reads up to version 2)" newer.out ||
  fail "no clear message for a newer save: $(cat newer.out)"
cmp -s newer.sav $slot || fail "the newer save was changed"

# ----- --new starts at the start; the old save becomes the backup
cp walk.sav $slot
play fresh --new --frames 5
grep -q "^uid=0 typeId=0 name=Aveth x=3840.00 y=2656.00 " fresh.world || fail "--new did not start at the start"
cmp -s walk.sav $slot.bak || fail "--new did not keep the old save as the backup"
echo "save headless: ok ($(wc -c <walk.sav) bytes a save)"
