#!/usr/bin/env bash
# The CPU the real game uses while it plays, in a window on a virtual X
# display (Xvfb, 1920 x 1080) and headless, each measured over 10 s after 4 s
# of start-up, as a share of one core. Run from the build's run folder (as
# bench/summary.sh does). Targets: windowed at most 10 % of a core,
# headless at most 2 %.
set -euo pipefail
run=$(pwd)
[[ -x "$run/game" ]] || { echo "window_bench: run me from the build's run folder" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "window_bench: Xvfb is missing" >&2; exit 1; }
work=$(mktemp -d /tmp/prael-window-bench-XXXXXX)
xvfb=""
cleanup() {
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
for f in "$run"/*; do ln -s "$f" "$work/"; done
rm -f "$work/log.txt" "$work"/*.log

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [[ -s "$work/display" ]] && break; sleep 0.1; done
display=":$(head -n 1 "$work/display")"

ticks=$(getconf CLK_TCK)
# CPU share of process $1 over 10 s, after 4 s of start-up.
cpu_share() {
  local pid=$1 before after
  sleep 4
  before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep 10
  after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  awk -v d=$((after - before)) -v t="$ticks" 'BEGIN { printf "%.2f", d / t / 10 * 100 }'
}

# A port of its own, so that a game left on the usual one does not matter.
port=$((20000 + RANDOM % 20000))
(cd "$work" && DISPLAY=$display exec ./game --server --name Bench --port "$port" --frames 1200 >/dev/null 2>&1) &
game=$!
windowed=$(cpu_share "$game")
kill "$game" 2>/dev/null; wait "$game" 2>/dev/null || true
path=$(grep -o "the picture is shown by [a-z]* rendering" "$work/log.txt" 2>/dev/null || echo "the picture is shown by SDL's default rendering")

(cd "$work" && exec ./game --headless --server --name Bench --port "$port" --frames 1200 >/dev/null 2>&1) &
game=$!
headless=$(cpu_share "$game")
kill "$game" 2>/dev/null; wait "$game" 2>/dev/null || true

echo "window_bench: the game playing alone in its start room, 10 s each ($path)"
echo "windowed CPU: $windowed % of a core (target at most 10 %)"
echo "headless CPU: $headless % of a core (target at most 2 %)"
awk -v w="$windowed" -v h="$headless" 'BEGIN { if (h > 0) printf "windowed / headless: ratio %.2f\n", w / h }'
