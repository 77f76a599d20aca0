#!/usr/bin/env python3
"""Figures of replicas drawn over a link with delay, from a client's --trace
file and the two games' logs.

  replica_figures.py steps TRACE
      The largest drawn step of the other hero (uid 0) and of any monster
      (uid 10 and up; the projectiles, FIRST_PROJECTILE_ID and up, are left out) from one frame to the next, as a ratio to its own
      speed times the frame time. Its speed is the median of its steps per
      millisecond over the frames it moved. Steps of more than 8 px are
      knock-backs (13 to 16 px a frame, or a tile at once), stairs or
      spawns, which the game shows at once on purpose (nothing walks more
      than 3 px a frame): they are left out and counted, as are replicas
      that moved in fewer than 30 frames and each replica's first 500 ms
      (a replica made from a spawn message stands where its monster
      appeared until its first state places it). Prints "hero RATIO FRAMES
      LEFT_OUT P95" and "monsters RATIO FRAMES LEFT_OUT P95", P95 the 95th
      percentile of the moving steps' ratios: a display catching up after a
      real stall makes a few large steps, snapping from state to state
      makes them in many frames.

  replica_figures.py path CLIENT_TRACE SERVER_TRACE
      How far each place where the client drew a monster lies from the
      places the server had it at (its own trace, every frame): a replica
      drawn from the server's states stays on the monster's own path, where
      one that walks on its own between states strays from it at turns.
      The server's hero must stay in the room. Prints "path POINTS p99 DISTANCE max DISTANCE".

  replica_figures.py hits TRACE CLIENT_LOG SERVER_LOG
      For every hit the server judged on a client's swing or on what the
      client threw itself (the beam, fire, bombs, arrows), the distance
      between where the server judged the monster and where the client drew
      it in the same frame of the swing or flight (the attacks are matched
      by the server tick the client drew). Prints one line per hit, then
      "weapons NAME=COUNT ..." and "hits N p95 DISTANCE max DISTANCE".
"""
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


def steps(trace_path):
    frames = read_trace(trace_path, SETTLE_MS)
    times = sorted(frames)
    moves = {}  # uid -> [(step, dt)]
    left_out = {}  # uid -> steps left out as knock-backs
    for before, after in zip(times, times[1:]):
        dt = after - before
        if dt <= 0 or dt > CONSECUTIVE_MS:
            continue
        for uid, (x, y) in frames[after].items():
            if uid not in frames[before] or uid >= FIRST_PROJECTILE_ID:
                continue
            bx, by = frames[before][uid]
            step = math.hypot(x - bx, y - by)
            if step <= KNOCK_BACK_PIXELS:
                moves.setdefault(uid, []).append((step, dt))
            else:
                left_out[uid] = left_out.get(uid, 0) + 1
    largest = {"hero": (0.0, 0, 0), "monsters": (0.0, 0, 0)}
    ratios = {"hero": [], "monsters": []}
    for uid, taken in moves.items():
        moving = [(step, dt) for step, dt in taken if step > 0.01]
        if len(moving) < MOVING_FRAMES:
            continue
        speed = median([step / dt for step, dt in moving])
        group = "hero" if uid < 10 else "monsters"
        ratios[group] += [step / (speed * dt) for step, dt in moving]
        best, counted, dropped = largest[group]
        largest[group] = (max(best, max(ratios[group])), counted + len(moving), dropped + left_out.get(uid, 0))
    for group, (ratio, counted, dropped) in largest.items():
        ordered = sorted(ratios[group]) or [0.0]
        p95 = ordered[min(len(ordered) - 1, math.ceil(0.95 * len(ordered)) - 1)]
        print(f"{group} {ratio:.2f} {counted} {dropped} {p95:.2f}")


def path(client_path, server_path):
    cell = 16
    grid = {}  # (uid, cell x, cell y) -> server places
    for places in read_trace(server_path).values():
        for uid, (x, y) in places.items():
            if 10 <= uid < FIRST_PROJECTILE_ID:
                grid.setdefault((uid, int(x // cell), int(y // cell)), []).append((x, y))
    distances = []
    for places in read_trace(client_path, SETTLE_MS).values():
        for uid, (x, y) in places.items():
            if uid < 10 or uid >= FIRST_PROJECTILE_ID:
                continue
            near = [p for dx in (-1, 0, 1) for dy in (-1, 0, 1)
                    for p in grid.get((uid, int(x // cell) + dx, int(y // cell) + dy), [])]
            # Nothing in the neighbouring cells: at least a cell away.
            distances.append(min((math.hypot(x - px, y - py) for px, py in near), default=float(cell)))
    print_spread("path", distances, 99)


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
