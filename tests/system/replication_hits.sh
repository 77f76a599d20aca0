# Two real games on loopback, headless, with scripted input, both heroes in
# a room of monsters and swinging their swords round about: the hits the
# server reports to the client. The server's hero strikes the monsters, the
# death puffs and the dropped pickups alike, but only a monster may be
# reported hit (a puff or a pickup has no uid of its own, and a report on
# uid 0 would hurt the server's hero on the client); and a monster the
# client is told of stands where the report says, its knock-back included,
# not a tile further.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/replication_lib.sh"

server_dir=$(make_play_dir)
client_dir=$(make_play_dir)

copy_world_rooms
cd "$TEST_WORLD"
meadow_spawns "PelvokBlue 4 4"
install_test_world "$server_dir" "$client_dir"

# Both walk down into the meadow (the client first: the server populates it
# when the client says so), then turn and swing in every direction.
swings() {
  local time=$1 moves=()
  for round in 1 2 3 4 5 6 7 8; do
    for key in down left up right; do
      moves+=("$time press $key" "$((time + 30)) release $key" "$((time + 100)) press space"
        "$((time + 150)) release space")
      time=$((time + 350))
    done
  done
  printf '%s\n' "${moves[@]}"
}
input_script "$client_dir/input.txt" "300 press down" "1900 release down" $'\n'"$(swings 2200)"
input_script "$server_dir/input.txt" "4000 press down" "5600 release down" $'\n'"$(swings 5800)"
sed -i '/^$/d' "$client_dir/input.txt" "$server_dir/input.txt"

start_host_and_guest "$server_dir" "$client_dir" 9
server=$SERVER_PID
client=$CLIENT_PID
wait_for_log "$server_dir/log.txt" "CTestApp::Spawn: Blue Pelvok" 60 "$server"
# The server's last swing is 5.8 s + 32 * 0.35 s after its start.
sleep 14
end_together "$server" "$client"
keep_run_files replication_hits "$server_dir" "$client_dir"

grep -q "Connection Dropped" "$server_dir/log.txt" && fail "the connection dropped during play"
grep -q "has no uid of its own" "$server_dir/log.txt" "$client_dir/log.txt" &&
  fail "a weapon struck something without a uid: $(grep -h "has no uid of its own" "$server_dir/log.txt" "$client_dir/log.txt" | head -3)"

# "CTestApp::ReceiveHit: NAME UID hit at (X, Y) health H, now at (X, Y)"
hits=$(grep "CTestApp::ReceiveHit: " "$client_dir/log.txt" || true)
monster_hits=$(grep -v "ReceiveHit: Aveth " <<<"$hits" || true)
[[ -n "$monster_hits" ]] || fail "the client was told of no hit on a monster"
misplaced=$(sed -nE 's/.*hit at (\([^)]*\)) health [^,]+, now at (\([^)]*\))$/\1 \2/p' <<<"$monster_hits" |
  awk '$1 " " $2 != $3 " " $4' || true)
[[ -z "$misplaced" ]] || fail "monsters did not end where their hit reports put them: $(head -3 <<<"$misplaced")"
hero_hits=$(grep "ReceiveHit: Aveth 0 " <<<"$hits" || true)
sunk=$(sed -nE 's/.*health (-[0-9.]+),.*/\1/p' <<<"$hero_hits")
[[ -z "$sunk" ]] || fail "the server's hero was reported hit down to health $sunk: $(head -3 <<<"$hero_hits")"
heroes_agree "$server_dir" "$client_dir"
expect_no_leaks "$server_dir"
expect_no_leaks "$client_dir"
echo "replication hits: ok ($(wc -l <<<"$monster_hits") monster hits reported, each monster where its report put it)"
