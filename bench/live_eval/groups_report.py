#!/usr/bin/python3
"""The table groups_eval.sh prints: for each half and group, per tracker, the mean F from 5 s,
the mean F from 5 to 30 s, the median over the pieces of their hits' median offset (ms), the
median lock time (s) and how many pieces locked within 4 s.

    groups_report.py GROUPS SCORES
"""
import statistics
import sys

ORDER = ["all", "clean", "degraded", "compound", "slow", "fast", "tempo_change", "drums_only", "no_drums"]


def main(argv):
    pieces = {}
    for line in open(argv[1]):
        name, half, groups = line.split()
        pieces[name] = (half, ["all"] + [g for g in groups.split(",") if g != "-"])
    scores = {}
    for line in open(argv[2]):
        name, tracker, whole, opening, offset, lock = line.split()
        scores[(name, tracker)] = (float(whole), float(opening), float(offset), float(lock))
    trackers = sorted({t for _, t in scores}, key=lambda t: (t != "kalvora", t))
    header = "| half | group | n |" + "".join(f" {t} F | {t} F 5-30 s | {t} offset ms | {t} lock s | {t} lock <= 4 s |" for t in trackers)
    print(header)
    print("|" + "---|" * (header.count("|") - 1))
    for half in ("held", "tune"):
        for group in ORDER:
            names = [n for n, (h, g) in pieces.items() if h == half and group in g and all((n, t) in scores for t in trackers)]
            if not names:
                continue
            row = f"| {half} | {group} | {len(names)} |"
            for t in trackers:
                s = [scores[(n, t)] for n in names]
                offsets = [x[2] for x in s if x[0] > 0]
                locks = [x[3] if x[3] >= 0 else float("inf") for x in s]
                lock = statistics.median(locks)
                row += f" {statistics.mean(x[0] for x in s):.3f} | {statistics.mean(x[1] for x in s):.3f} |"
                row += f" {statistics.median(offsets):.1f} |" if offsets else " - |"
                row += f" {lock:.1f} |" if lock != float("inf") else " never |"
                row += f" {sum(l <= 4 for l in locks)}/{len(locks)} |"
            print(row)


main(sys.argv)
