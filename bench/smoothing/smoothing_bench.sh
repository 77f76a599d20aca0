#!/usr/bin/env bash
# The other hero and the monsters as a client draws them, and the client's
# hits as the server judges them, over a link with delay: two real games,
# headless, with scripted play through fault_relay as a steady link (see
# tests/system/replica_lib.sh), at 0, 75 and 150 ms one-way with 0 and 30 ms
# of jitter (or only at the DELAY_MS JITTER_MS given). Printed for each,
# from the client's --trace and both logs:
#   - the largest drawn step of the other hero and of a walking monster from
#     one frame to the next, as a ratio to its speed times the frame time
#     (knock-backs, stairs and spawns, steps of more than 8 px, with the two
#     steps that end them, and each replica's first 500 ms left out; the
#     slide onto the grid across the way of walking, at twice the speed,
#     judged against twice the speed; target at most 1.1);
#   - the distance between where the client drew a monster in a frame of its
#     hero's swing and where the server judged the hit (target: 95th
#     percentile at most 8 px at 150 ms);
#   - how far from the monster's path on the server (the server's own trace)
#     the client drew it.
# The server's CPU per frame with the history of the monsters' places kept,
# against without it, is the enemies benchmark's. About 45 s a setting.
#   smoothing_bench [DELAY_MS JITTER_MS]
export PRAEL_SOURCE_DIR="@CMAKE_SOURCE_DIR@"
export PRAEL_BINARY_DIR="@CMAKE_BINARY_DIR@"
export PRAEL_RUN_DIR="@PRAEL_RUN_DIR@"
export PRAEL_ARTIFACT_DIR="@PRAEL_ARTIFACT_DIR@"
source "$PRAEL_SOURCE_DIR/tests/system/lib.sh"
source "$PRAEL_SOURCE_DIR/tests/system/replication_lib.sh"
source "$PRAEL_SOURCE_DIR/tests/system/replica_lib.sh"

settings=("0 0" "0 30" "75 0" "75 30" "150 0" "150 30")
[[ $# -eq 2 ]] && settings=("$1 $2")
for setting in "${settings[@]}"; do
  read -r delay jitter <<<"$setting"
  server_dir=$(make_play_dir)
  client_dir=$(make_play_dir)
  play_through_relay "$delay" "$jitter" 8 "$server_dir" "$client_dir" >/dev/null
  name="$delay ms one-way $jitter ms jitter"
  while read -r group ratio frames dropped p95 plain; do
    who=$([[ $group == hero ]] && echo "other hero" || echo "monsters")
    echo "$name, $who: largest step / (speed x frame time): $ratio (target 1.1; 95th percentile $p95; $frames frames, $dropped knock-back steps left out; $plain with the slide onto the grid judged against the speed)"
  done < <(python3 "$REPLICA_FIGURES" steps "$client_dir/trace.txt")
  read -r _ count _ p95 _ largest < <(python3 "$REPLICA_FIGURES" hits "$client_dir/trace.txt" \
    "$client_dir/log.txt" "$server_dir/log.txt" | tail -n 1)
  echo "$name, hit monster drawn vs judged, 95th percentile: $p95 px (target 8 at 150 ms; max $largest px, $count hits)"
  { read -r _ points _ p99 _ farthest; read -r _ untraced; } < <(python3 "$REPLICA_FIGURES" path "$client_dir/trace.txt" \
    "$server_dir/trace.txt")
  echo "$name, monster drawn off its server path, 99th percentile: $p99 px (max $farthest px, $points places; $untraced where the server did not trace it)"
  cp "$client_dir/trace.txt" "$PRAEL_ARTIFACT_DIR/smoothing_${delay}_${jitter}_client_trace.txt"
  cp "$server_dir/trace.txt" "$PRAEL_ARTIFACT_DIR/smoothing_${delay}_${jitter}_server_trace.txt"
  cp "$client_dir/log.txt" "$PRAEL_ARTIFACT_DIR/smoothing_${delay}_${jitter}_client.log"
  cp "$server_dir/log.txt" "$PRAEL_ARTIFACT_DIR/smoothing_${delay}_${jitter}_server.log"
done
