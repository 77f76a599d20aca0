#!/usr/bin/env python3
"""Figures of replicas drawn over a link with delay, from a client's --trace
file and the two games' logs.

  replica_figures.py steps TRACE
      The largest drawn step of the other hero (uid 0) and of any monster
      (uid 10 and up; the projectiles, FIRST_PROJECTILE_ID and up, are left
      out) from one frame to the next, as a ratio to its own speed times the
      frame time. Its speed is the median of its steps per millisecond over
      the frames it moved. A step is judged along the way it walks; across
      it, where heroes and monsters slide onto the grid at up to twice their
      speed when they turn, against twice the speed. Steps of more than 8 px
      are knock-backs (13 to 16 px a frame, or a tile at once), stairs or
      spawns, which the game shows at once on purpose (nothing walks more
      than 3 px a frame): they and the two steps after them, which end the
      knock-back, are left out and counted, as are replicas that moved in
      fewer than 30 frames and each replica's first 500 ms (a replica made
      from a spawn message stands where its monster appeared until its first
      state places it). Prints "hero RATIO FRAMES LEFT_OUT P95 PLAIN" and
      "monsters ...", P95 the 95th percentile of the moving steps' ratios
      and PLAIN the largest ratio of a whole step to the speed, the slide
      included: a display catching up after a real stall makes a few large
      steps, snapping from state to state makes them in many frames.

  replica_figures.py path CLIENT_TRACE SERVER_TRACE
      How far each place where the client drew a monster lies from the
      places the server had it at around that moment (its own trace, every
      frame): a replica drawn from the server's states stays on the
      monster's own path, where one that walks on its own between states
      strays from it at turns. The two games' clocks are matched first (the
      offset that puts the most drawn places on the server's), then each
      drawn place is compared with the server's places of that monster
      within 400 ms of it. The server traces only the room its own hero is
      in, and a hero pushed about by the monsters may leave it: a place
      without places of the server's both before and after it is left out
      and counted. Prints "path
      POINTS p99 DISTANCE max DISTANCE", then "untraced COUNT".

  replica_figures.py hits TRACE CLIENT_LOG SERVER_LOG
      For every hit the server judged on a client's swing or on what the
      client threw itself (the beam, fire, bombs, arrows), the distance
      between where the server judged the monster and where the client drew
      it in the same frame of the swing or flight (the attacks are matched
      by the server tick the client drew). Prints one line per hit, then
      "weapons NAME=COUNT ..." and "hits N p95 DISTANCE max DISTANCE".
"""
import bisect
import math
import re
import sys

KNOCK_BACK_PIXELS = 8.0
# The trace names projectiles, which carry no uid, from this number up.
FIRST_PROJECTILE_ID = 1000000
# A replica made from a spawn message stands on the tile where its monster
# appeared until its first state places it: a move at once, as a spawn may.
SETTLE_MS = 500
CONSECUTIVE_MS = 20
MOVING_FRAMES = 30
# A knock-back ends within a frame: the next steps finish it.
KNOCK_BACK_TAIL_STEPS = 2
# Heroes and monsters slide onto the grid across the way they walk at up to
# twice their speed; the way is told from the next 100 ms.
SLIDE_SHARE = 2.0
AXIS_STEPS = 6
# How far apart the two games' clocks may be, and how far around the moment
# matched a drawn place is looked for on the server's path: the display
# delay, which follows the jitter, and a catch-up after a stall.
OFFSET_SEARCH_MS = 10000
PATH_WINDOW_MS = 400


def read_trace(path, settle_ms=0):
    """The places of a trace by frame time; with settle_ms, each replica's
    first settle_ms after it appears are left out."""
    frames = {}  # t -> {uid: (x, y)}
    first_seen = {}
    pattern = re.compile(r"t=(\d+) uid=(\d+) x=(\S+) y=(\S+)")
    with open(path) as trace:
        for line in trace:
            found = pattern.match(line)
            if found:
                t, uid = int(found.group(1)), int(found.group(2))
                if t - first_seen.setdefault(uid, t) < settle_ms:
                    continue
                frames.setdefault(t, {})[uid] = (float(found.group(3)), float(found.group(4)))
    return frames


def median(values):
    ordered = sorted(values)
    return ordered[len(ordered) // 2]


def print_spread(name, distances, percent):
    """Prints "NAME COUNT pPERCENT DISTANCE max DISTANCE" ("-" for none)."""
    if not distances:
        print(f"{name} 0 p{percent} - max -")
        return
    ordered = sorted(distances)
    at = ordered[min(len(ordered) - 1, math.ceil(percent / 100 * len(ordered)) - 1)]
    print(f"{name} {len(ordered)} p{percent} {at:.1f} max {ordered[-1]:.1f}")


def walking_steps(frames):
    """Each replica's steps from one traced frame to the next: uid ->
    [(dx, dy, dt)]; a frame that is not the next one starts a new run."""
    runs = {}  # uid -> [[(dx, dy, dt)]]
    last = {}  # uid -> (t, x, y)
    for t in sorted(frames):
        for uid, (x, y) in frames[t].items():
            if uid >= FIRST_PROJECTILE_ID:
                continue
            before = last.get(uid)
            last[uid] = (t, x, y)
            if before is None or not 0 < t - before[0] <= CONSECUTIVE_MS:
                runs.setdefault(uid, []).append([])
                continue
            runs[uid][-1].append((x - before[1], y - before[2], t - before[0]))
    return runs


def judged_steps(run, speed):
    """The steps of a run that are walking, each as (ratio, plain ratio), and
    how many were left out as knock-backs. The walking axis is the one it
    moved furthest along over the step and the next AXIS_STEPS: a step
    across it is the slide onto the grid, judged against SLIDE_SHARE times
    the speed."""
    judged = []
    left_out = 0
    since_knock_back = KNOCK_BACK_TAIL_STEPS + 1
    for index, (dx, dy, dt) in enumerate(run):
        step = math.hypot(dx, dy)
        if step > KNOCK_BACK_PIXELS:
            left_out += 1
            since_knock_back = 0
            continue
        since_knock_back += 1
        if since_knock_back <= KNOCK_BACK_TAIL_STEPS:
            left_out += 1
            continue
        if step <= 0.01:
            continue
        ahead = run[index:index + AXIS_STEPS + 1]
        along_x = sum(abs(x) for x, _, _ in ahead) >= sum(abs(y) for _, y, _ in ahead)
        along, across = (abs(dx), abs(dy)) if along_x else (abs(dy), abs(dx))
        walk = speed * dt
        judged.append((max(along / walk, across / (SLIDE_SHARE * walk)), step / walk))
    return judged, left_out


def steps(trace_path):
    largest = {"hero": [0.0, 0.0, 0, 0], "monsters": [0.0, 0.0, 0, 0]}  # ratio, plain, frames, left out
    ratios = {"hero": [], "monsters": []}
    for uid, runs in walking_steps(read_trace(trace_path, SETTLE_MS)).items():
        moving = [math.hypot(dx, dy) / dt for run in runs for dx, dy, dt in run
                  if 0.01 < math.hypot(dx, dy) <= KNOCK_BACK_PIXELS]
        if len(moving) < MOVING_FRAMES:
            continue
        speed = median(moving)
        group = "hero" if uid < 10 else "monsters"
        figures = largest[group]
        for run in runs:
            judged, left_out = judged_steps(run, speed)
            figures[3] += left_out
            if not judged:
                continue
            ratios[group] += [ratio for ratio, _ in judged]
            figures[0] = max(figures[0], max(ratio for ratio, _ in judged))
            figures[1] = max(figures[1], max(plain for _, plain in judged))
            figures[2] += len(judged)
    for group, (ratio, plain, counted, dropped) in largest.items():
        ordered = sorted(ratios[group]) or [0.0]
        p95 = ordered[min(len(ordered) - 1, math.ceil(0.95 * len(ordered)) - 1)]
        print(f"{group} {ratio:.2f} {counted} {dropped} {p95:.2f} {plain:.2f}")


def places_by_uid(frames):
    """The monsters' places of a trace: uid -> ([t], [(x, y)]) in time order."""
    places = {}
    for t in sorted(frames):
        for uid, at in frames[t].items():
            if 10 <= uid < FIRST_PROJECTILE_ID:
                times, ats = places.setdefault(uid, ([], []))
                times.append(t)
                ats.append(at)
    return places


def within(places, start, end):
    """The places of one monster from time start to end."""
    times, ats = places
    return ats[bisect.bisect_left(times, start):bisect.bisect_right(times, end)]


def clock_offset(client, server):
    """The server's game time less the client's at which the client drew the
    places the server had had: the offset that puts the most of a sample of
    the client's places on one of the server's."""
    sample = [(uid, t, at) for uid, (times, ats) in client.items() if uid in server
              for t, at in list(zip(times, ats))[::15]]
    best, best_count = 0, -1
    for offset in range(-OFFSET_SEARCH_MS, OFFSET_SEARCH_MS + 1, 5):
        count = sum(1 for uid, t, (x, y) in sample
                    if any(math.hypot(x - px, y - py) < 1.0
                           for px, py in within(server[uid], t + offset - 10, t + offset + 10)))
        if count > best_count:
            best, best_count = offset, count
    return best


def path(client_path, server_path):
    server = places_by_uid(read_trace(server_path))
    client = places_by_uid(read_trace(client_path, SETTLE_MS))
    offset = clock_offset(client, server)
    distances = []
    untraced = 0
    for uid, (times, ats) in client.items():
        for t, (x, y) in zip(times, ats):
            moment = t + offset
            before = within(server[uid], moment - PATH_WINDOW_MS, moment) if uid in server else []
            after = within(server[uid], moment, moment + PATH_WINDOW_MS) if uid in server else []
            # Places on both sides of the moment: the server traced it then.
            if before and after:
                distances.append(min(math.hypot(x - px, y - py) for px, py in before + after))
            else:
                untraced += 1
    print_spread("path", distances, 99)
    print(f"untraced {untraced}")


def hits(trace_path, client_log, server_log):
    frames = read_trace(trace_path)
    times = sorted(frames)
    attacks = {}  # seen tick -> client time of the swing or item use
    with open(client_log) as log:
        for line in log:
            found = re.search(r"(?:swing|item) at t=(\d+) seeing tick (\S+)", line)
            if found:
                attacks[found.group(2)] = int(found.group(1))
    distances = []
    weapons = {}
    pattern = re.compile(r"LogHitAsSeen: (\S+) seeing tick (\S+), \S+ ticks back, "
                         r"hits (\d+) at \((\S+), (\S+)\) in its frame (\d+)")
    with open(server_log) as log:
        for line in log:
            found = pattern.search(line)
            # The boomerang flies on the server; the client draws it where
            # the server's states put it, not from its own throw's frames.
            if not found or found.group(1) == "Boomerang" or found.group(2) not in attacks:
                continue
            weapon, seen = found.group(1), found.group(2)
            uid, x, y, frame = int(found.group(3)), float(found.group(4)), float(found.group(5)), int(found.group(6))
            start = next((i for i, t in enumerate(times) if t >= attacks[seen]), None)
            if start is None or start + frame - 1 >= len(times):
                continue
            drawn = frames[times[start + frame - 1]].get(uid)
            if drawn is None:
                continue
            distance = math.hypot(drawn[0] - x, drawn[1] - y)
            distances.append(distance)
            weapons[weapon] = weapons.get(weapon, 0) + 1
            print(f"hit {uid} by {weapon} t={attacks[seen]} frame {frame}: server ({x:.1f}, {y:.1f}) "
                  f"client ({drawn[0]:.1f}, {drawn[1]:.1f}) {distance:.1f} px")
    print("weapons " + " ".join(f"{weapon}={count}" for weapon, count in sorted(weapons.items())))
    print_spread("hits", distances, 95)


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "steps":
        steps(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "path":
        path(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 5 and sys.argv[1] == "hits":
        hits(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.exit(__doc__)
