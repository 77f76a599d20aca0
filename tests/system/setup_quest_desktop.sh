# On a virtual X display: the set-up dialog lists a game running on this
# machine and the quest slots; picking the game fills in its address, and
# Continue joins it with the hero of the newest save.
source "$(dirname "$0")/lib.sh"

start_xvfb
play=$(make_play_dir)
cd "$play"

# Slot 2 holds a quest (saved by a short game of its own), slots 1 and 3 none.
"$PRAEL_RUN_DIR/game" --headless --server --name Wren --seed 3 --slot 2 --frames 30 >saved.out 2>&1 ||
  fail "the game that saves slot 2 exited with $? ($(cat saved.out))"
[[ -f saves/slot2.sav ]] || fail "slot 2 was not saved"

host=$(make_play_dir)
(cd "$host" && exec "$PRAEL_RUN_DIR/game" --headless --server --name Hostina --frames 1800 >out.txt 2>&1) &
CLEANUP_PIDS+=("$!")

"$PRAEL_RUN_DIR/game" --frames 120 >out.txt 2>&1 &
game=$!
CLEANUP_PIDS+=("$game")
dialog=$(timeout 20 xdotool search --sync --onlyvisible --name "^Prael Network Setup$" | head -n 1) ||
  fail "the set-up dialog did not appear"
# The found-games list is refreshed every 2 s.
sleep 3
import -window root "$PRAEL_ARTIFACT_DIR/setup_quest_dialog.png" || fail "no screenshot of the dialog"
# Positions: dialog units * (3/2, 13/8) plus a few pixels into the control.
xdotool mousemove --window "$dialog" 60 172 click 1  # the first game found
sleep 0.3
import -window root "$PRAEL_ARTIFACT_DIR/setup_quest_game_picked.png" || true
xdotool mousemove --window "$dialog" 360 115 click 1 # "Continue"

window=$(game_window) || fail "the game window did not appear"
wait_for_exit "$game" 120
[[ $WAITED_STATUS -eq 0 ]] || fail "the game exited with $WAITED_STATUS ($(cat out.txt))"
grep -Eq '^CTestApp::Initialize: client of [0-9.]+, player ""$' log.txt ||
  fail "the picked game's address did not reach the game: $(head -8 log.txt)"
grep -q "^LoadSlot: slot 2 continues from " log.txt || fail "Continue did not play slot 2: $(grep -i slot log.txt)"
grep -q "Hostina" log.txt || fail "the client did not meet the host: $(cat log.txt)"
echo "set-up dialog, found games and quest slots on the desktop: ok"
