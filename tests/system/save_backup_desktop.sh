# On a virtual X display: a damaged save's good backup is offered in a box
# ("Continue from the backup", "New quest", "Quit"). Quit leaves every file as
# it was; taking the backup plays on from it and says so on screen.
source "$(dirname "$0")/lib.sh"

start_xvfb
play=$(make_play_dir)
cd "$play"
slot=saves/slot1.sav

# Two saves: the second is damaged below, the first is its backup.
for run in first second; do
  "$PRAEL_RUN_DIR/game" --headless --server --name Wren --seed 3 --slot 1 --frames 30 >"$run.out" 2>&1 ||
    fail "the $run game exited with $? ($(cat "$run.out"))"
done
cp $slot.bak backup.sav
sed -i 's/^keys .*/keys 9/' $slot

# answer N: starts the game on the damaged slot and presses button N of the box.
answer() {
  "$PRAEL_RUN_DIR/game" --server --name Wren --slot 1 --frames 120 >out.txt 2>&1 &
  game=$!
  CLEANUP_PIDS+=("$game")
  box=$(timeout 30 xdotool search --sync --onlyvisible --name "^Damaged save$" | head -n 1) ||
    fail "no box offered the backup ($(cat out.txt))"
  sleep 0.5
  import -window root "$PRAEL_ARTIFACT_DIR/save_backup_offer_$1.png" || true
  # The buttons sit left to right at the box's bottom right; Tab walks to them.
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  for ((tab = 0; tab < $1; ++tab)); do xdotool key Tab; done
  xdotool key space
}

answer 2 # Quit
wait_for_exit "$game" 60
grep -q "CTestApp::StartQuest: the player quit" log.txt || fail "Quit was not heard: $(cat log.txt)"
[[ -f $slot.damaged && ! -f $slot ]] || fail "the damaged save was not set aside"
cmp -s backup.sav $slot.bak || fail "Quit changed the backup"

answer 0 # Continue from the backup
window=$(game_window) || fail "the game window did not appear after the answer"
sleep 1
room_shot "$window" "$PRAEL_ARTIFACT_DIR/save_backup_taken.png" || true
wait_for_exit "$game" 120
[[ $WAITED_STATUS -eq 0 ]] || fail "the game exited with $WAITED_STATUS ($(cat out.txt))"
grep -q "the player chose: Continue from the backup" log.txt || fail "the choice was not heard: $(cat log.txt)"
grep -q "Continuing from the backup" log.txt || fail "the backup was not taken: $(cat log.txt)"
grep -q "^keys 9$" $slot && fail "the damaged keys came back"
echo "backup offered on the desktop: ok"
