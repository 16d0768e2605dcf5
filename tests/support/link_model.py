#!/usr/bin/python3
"""Independent model of relative and reverse link groups with correction.

Reads a scenario (JSON) on stdin and prints the states after every move."""
import json
import sys


def main():
    sc = json.load(sys.stdin)
    states = [float(s) for s in sc["states"]]
    tops = [float(t) for t in sc["tops"]]
    groups = {int(k): v for k, v in sc["groups"].items()}  # number -> {members, law}
    own = [[] for _ in states]
    for number in sorted(groups):
        for m in groups[number]["members"]:
            own[m].append(number)
    last = list(states)
    out = []
    for p, new in sc["moves"]:
        states[p] = float(new)
        updated = {p}
        moved = [p]
        mind = [abs(states[p] - last[p])]

        def follow(q):
            for g in own[q]:
                law = groups[g]["law"]
                if law not in ("Relative", "Reverse"):
                    continue
                sign = -1.0 if law == "Reverse" else 1.0
                local = []
                for m in groups[g]["members"]:
                    if m == q or m in updated:
                        continue
                    v = states[m] + sign * (states[q] - last[q])
                    states[m] = min(max(v, 0.0), tops[m])
                    mind[0] = min(mind[0], abs(states[m] - last[m]))
                    updated.add(m)
                    moved.append(m)
                    local.append(m)
                for m in local:
                    follow(m)

        follow(p)
        for q in moved:
            d = states[q] - last[q]
            if d != 0:
                states[q] = last[q] + mind[0] if d >= 0 else last[q] - mind[0]
            last[q] = states[q]
        out.append(list(states))
    json.dump(out, sys.stdout)


main()
