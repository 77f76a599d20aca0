# On a virtual X display without a window manager: the set-up dialog
# appears, the player types a name, ticks "Server" and presses "Launch"; the
# game then writes its log, and its window, named after the game and the
# player, has the keyboard with nothing over it. The log window stays closed
# until F12 opens it.
source "$(dirname "$0")/lib.sh"

start_xvfb
play=$(make_play_dir)
cd "$play"

# About five seconds of play at 60 frames a second after "Launch".
"$PRAEL_RUN_DIR/game" --frames 300 >out.txt 2>&1 &
game=$!
CLEANUP_PIDS+=("$game")

dialog=$(timeout 20 xdotool search --sync --onlyvisible --name "^Prael Network Setup$" | head -n 1) ||
  fail "the set-up dialog did not appear"
[[ -n "$dialog" ]] || fail "the set-up dialog did not appear"

# Positions of the controls: dialog units * (3/2, 13/8) plus a few pixels
# into the control.
xdotool mousemove --window "$dialog" 60 38 click 1   # the name box
sleep 0.2
xdotool type --delay 40 "Aveth"
xdotool mousemove --window "$dialog" 20 68 click 1   # "Server"
sleep 0.3
import -window root "$PRAEL_ARTIFACT_DIR/setup_dialog.png" || fail "no screenshot of the dialog"
xdotool mousemove --window "$dialog" 489 263 click 1 # "Launch"

window=$(game_window) || fail "the game window did not appear"
[[ "$(xdotool getwindowname "$window")" == "Prael - Aveth (host)" ]] ||
  fail "the game window is called \"$(xdotool getwindowname "$window")\""
focused=""
for tries in $(seq 1 50); do
  focused=$(xdotool getwindowfocus 2>/dev/null || true)
  [[ "$focused" == "$window" ]] && break
  sleep 0.1
done
import -window root "$PRAEL_ARTIFACT_DIR/setup_dialog_game_started.png" || true
[[ "$focused" == "$window" ]] || fail "the game window ($window) does not have the keyboard ($focused has it)"
if xdotool search --onlyvisible --name "^Debug$" >/dev/null; then fail "the log window opened by itself"; fi
# Held for a few frames: the game reads the keyboard's state once a frame.
xdotool keydown F12
sleep 0.3
xdotool keyup F12
timeout 20 xdotool search --sync --onlyvisible --name "^Debug$" >/dev/null || fail "F12 did not open the log window"
import -window root "$PRAEL_ARTIFACT_DIR/setup_dialog_log_window.png" || true
for tries in $(seq 1 50); do
  grep -q 'CTestApp::Initialize' log.txt 2>/dev/null && break
  sleep 0.1
done
head -c 22 log.txt | grep -qx "ORVIX App (build 1006)" || fail "log.txt does not start with the header"
grep -qx -- "-- Initialization --" log.txt || fail "log.txt lacks -- Initialization --"
grep -qx 'CTestApp::Initialize: server, player "Aveth"' log.txt ||
  fail "the typed name and the server choice did not reach the game: $(cat log.txt)"

wait_for_exit "$game" 120
[[ $WAITED_STATUS -eq 0 ]] || fail "the game exited with $WAITED_STATUS ($(cat out.txt))"
[[ "$(tail -n 1 log.txt)" == "-- logfile closed --" ]] || fail "log.txt was not closed"
echo "set-up dialog on the desktop: ok"
