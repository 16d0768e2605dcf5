"""An independent model of the zoom-vertices graph for its tests.

usage: zoom_vertices_model.py system SEED COUNT
       zoom_vertices_model.py envelope SEED
system: random zooms, scrolls, display areas, screen points and values with
        their conversions (screen to value, value to screen: rounded half
        away from zero, at most 50 pixels beyond the area, 16 bits).
envelope: vertices with lock and deletable flags, a script of double clicks,
        drags, keys and Backspace on a graph whose draw area is
        (top 20, left 20, bottom 220, right 320) at zoom 1, markers of
        10 x 10 pixels, and the vertex list expected after every step.
Prints JSON.
"""
import json
import math
import random
import sys

AREA = (20.0, 20.0, 220.0, 320.0)  # top, left, bottom, right
MARKER = 10


def half_away(v):
    return math.copysign(math.floor(abs(v) + 0.5), v)


def wrap16(v):
    v = int(v) & 0xFFFF
    return v - 0x10000 if v >= 0x8000 else v


def to_value(sys_, px, py):
    zx, zy, sx, sy, (top, left, bottom, right) = sys_
    fx = (px - left) / (right - left)
    fy = (bottom - py) / (bottom - top)
    return ((fx / zx + sx - 0.5 / zx + 0.5) * 1000.0, (fy / zy + sy - 0.5 / zy + 0.5) * 1000.0)


def to_screen(sys_, x, y):
    zx, zy, sx, sy, (top, left, bottom, right) = sys_
    py = half_away(bottom - (y / 1000.0 - 0.5 - sy + 0.5 / zy) * (bottom - top) * zy)
    px = half_away((x / 1000.0 - 0.5 - sx + 0.5 / zx) * (right - left) * zx + left)
    py = min(max(py, top - 50), bottom + 50)
    px = min(max(px, left - 50), right + 50)
    return (wrap16(px), wrap16(py))


def system(seed, count):
    rnd = random.Random(seed)
    cases = []
    for _ in range(count):
        top = rnd.randint(-100, 300)
        left = rnd.randint(-100, 300)
        area = (float(top), float(left), float(top + rnd.randint(5, 400)), float(left + rnd.randint(5, 400)))
        s = (rnd.choice([1.0, 2.0, 0.5, rnd.uniform(0.05, 20)]), rnd.choice([1.0, 4.0, rnd.uniform(0.05, 20)]),
             rnd.uniform(-1, 1), rnd.uniform(-1, 1), area)
        screen = [(rnd.randint(int(area[1]) - 80, int(area[3]) + 80), rnd.randint(int(area[0]) - 80, int(area[2]) + 80))
                  for _ in range(20)]
        values = [(rnd.uniform(-3000, 4000), rnd.uniform(-3000, 4000)) for _ in range(20)]
        # Values on the pixel grid inside the area round-trip exactly.
        inside = [(rnd.randint(int(area[1]), int(area[3]) - 1), rnd.randint(int(area[0]), int(area[2]) - 1))
                  for _ in range(20)]
        cases.append({"zoom": s[:2], "scroll": s[2:4], "area": area, "screen": screen,
                      "toValue": [to_value(s, *p) for p in screen], "values": values,
                      "toScreen": [to_screen(s, *v) for v in values], "inside": inside})
    print(json.dumps(cases))


SYS = (1.0, 1.0, 0.0, 0.0, AREA)


def marker_rect(v):
    cx, cy = to_screen(SYS, v["x"], v["y"])
    left, top = cx - MARKER // 2, cy - MARKER // 2
    return (top, left, top + MARKER, left + MARKER)


def hit(rect, px, py):
    top, left, bottom, right = rect
    inside_clip = AREA[1] <= px < AREA[3] and AREA[0] <= py < AREA[2]
    return left <= px < right and top <= py < bottom and inside_clip


def update(vs, i, x, y):
    v = vs[i]
    lower = vs[i - 1]["x"] + 1e-10 if i > 0 else 0.0
    upper = vs[i + 1]["x"] - 1e-10 if i + 1 < len(vs) else 1000.0
    ny = min(max(y, 0.0), 1000.0)
    nx = v["x"] if v["lx"] else max(min(x, upper), lower)
    if v["ly"]:
        ny = v["y"]
    v["x"], v["y"] = nx, ny


def held(state):
    return half_away(state * 0.1 / 0.001) * 0.001 * 10.0


def resort(vs):
    vs.sort(key=lambda v: v["x"])  # stable


def envelope(seed):
    rnd = random.Random(seed)
    xs = sorted(rnd.sample(range(40, 960, 7), 6))
    vs = [{"x": float(x), "y": float(rnd.randint(50, 950)), "lx": rnd.random() < 0.2, "ly": rnd.random() < 0.2,
           "d": rnd.random() < 0.75} for x in xs]
    start = [[v["x"], v["y"], v["lx"], v["ly"], v["d"]] for v in vs]
    ops, expected = [], []
    keys = [7, 8, 9, 10, 13, 14, 12, 16]
    for step in range(40):
        kind = rnd.choice(["add", "add", "remove", "key", "key", "drag", "bksp"])
        if kind in ("remove", "key", "drag", "bksp") and not vs:
            kind = "add"
        undo = 1
        if kind == "add":
            for _ in range(100):
                px, py = rnd.randint(21, 318), rnd.randint(21, 218)
                if not any(hit(marker_rect(v), px, py) for v in vs):
                    break
            ops.append(["dbl", px, py])
            x, y = to_value(SYS, px, py)
            vs.append({"x": x, "y": y, "lx": False, "ly": False, "d": True})
            resort(vs)
        elif kind == "remove":
            i = rnd.randrange(len(vs))
            top, left, _, _ = marker_rect(vs[i])
            px, py = left + MARKER // 2, top + MARKER // 2
            ops.append(["dbl", px, py])
            if not (AREA[1] <= px < AREA[3] and AREA[0] <= py < AREA[2]):
                undo = 0
                expected.append({"vertices": [[v["x"], v["y"]] for v in vs], "undo": undo})
                continue
            under = [k for k, v in enumerate(vs) if hit(marker_rect(v), px, py)]
            if under:
                if vs[under[0]]["d"]:
                    del vs[under[0]]
            else:
                x, y = to_value(SYS, px, py)
                vs.append({"x": x, "y": y, "lx": False, "ly": False, "d": True})
                resort(vs)
        elif kind == "key":
            i = rnd.randrange(len(vs))
            code = rnd.choice(keys)
            ops.append(["key", i, code])
            dx = {9: -1.0, 10: 1.0}.get(code, 0.0)
            dy = {7: 1.0, 8: -1.0, 13: 10.0, 14: -10.0}.get(code, 0.0)
            update(vs, i, vs[i]["x"] + dx, vs[i]["y"] + dy)
            undo = 0
        elif kind == "drag":
            i = rnd.randrange(len(vs))
            top, left, _, _ = marker_rect(vs[i])
            cx, cy = left + MARKER // 2, top + MARKER // 2
            if not hit(marker_rect(vs[i]), cx, cy):
                undo = 0
                ops.append(["key", i, 12])
            else:
                px, py = cx + rnd.choice([-1, 1]) * rnd.randint(1, 60), cy + rnd.randint(-40, 40)
                ops.append(["drag", i, cx, cy, px, py])
                x, y = to_value(SYS, px, py)
                # Through linear 0..100 parameters of resolution 0.001: state
                # to a value they hold and back.
                update(vs, i, held(x), held(y))
        else:
            sel = sorted(rnd.sample(range(len(vs)), rnd.randint(1, len(vs))))
            ops.append(["bksp", sel, sel[0]])
            selected = [k in sel for k in range(len(vs))]
            counter = 0
            for s in selected:
                if not s:
                    counter += 1
                    continue
                if vs[counter]["d"]:
                    del vs[counter]
                else:
                    counter += 1
        expected.append({"vertices": [[v["x"], v["y"]] for v in vs], "undo": undo})
    print(json.dumps({"start": start, "ops": ops, "expected": expected}))


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "system":
        system(int(sys.argv[2]), int(sys.argv[3]))
    elif len(sys.argv) == 3 and sys.argv[1] == "envelope":
        envelope(int(sys.argv[2]))
    else:
        raise SystemExit(__doc__)
