#!/usr/bin/python3
"""The tables run.sh prints, from its scores: one line per tracker and copy,

    NAME TRACKER F PRECISION RECALL OFFSET_MS F_ANY_LEVEL USER_S SYSTEM_S AUDIO_S

and each copy's NAME.about in the set (its piece, half, sound, copy and groups).

    summarise.py SET_DIR SCORES TRACKER...
"""
import os
import sys

GROUPS = [
    ("all", lambda a: True),
    ("clean", lambda a: a["copy"] == "clean"),
    ("degraded", lambda a: a["copy"] != "clean"),
    ("compound (6/8, 9/8, 12/8)", lambda a: "compound" in a["groups"]),
    ("slow (< 90 BPM)", lambda a: "slow" in a["groups"]),
    ("fast (> 150 BPM)", lambda a: "fast" in a["groups"]),
    ("tempo change", lambda a: "tempo_change" in a["groups"]),
    ("drums only", lambda a: "drums_only" in a["groups"]),
    ("no drums", lambda a: "no_drums" in a["groups"]),
]


def about(set_dir, name):
    fields = {"groups": []}
    with open(os.path.join(set_dir, name + ".about")) as f:
        for line in f:
            key, *values = line.split()
            fields[key] = values if key == "groups" else " ".join(values)
    return fields


def main(set_dir, scores_path, trackers):
    scores, copies = {}, {}
    for line in open(scores_path):
        name, tracker, f, _, _, _, any_level, user, system, audio = line.split()
        scores[name, tracker] = (float(f), float(any_level), float(user) + float(system))
        copies.setdefault(name, (about(set_dir, name), float(audio)))
    header = "| group | copies | " + " | ".join(trackers) + " |"
    rule = "|---|---|" + "---|" * len(trackers)
    for half in ("held", "tune"):
        names = sorted(n for n, (a, _) in copies.items() if a["half"] == half)
        pieces = {copies[n][0]["piece"] for n in names}
        print(f"\n### {half} half: {len(names)} copies of {len(pieces)} pieces, "
              f"{sum(copies[n][1] for n in names) / 60:.0f} min; mean F (any metrical level)\n")
        print(header)
        print(rule)
        for group, belongs in GROUPS:
            members = [n for n in names if belongs(copies[n][0])]
            if not members:
                continue
            cells = []
            for t in trackers:
                f = sum(scores[n, t][0] for n in members) / len(members)
                any_level = sum(scores[n, t][1] for n in members) / len(members)
                cells.append(f"{f:.3f} ({any_level:.3f})")
            print(f"| {group} | {len(members)} | " + " | ".join(cells) + " |")
    print("\n### every copy: F (any metrical level)\n")
    print("| copy | half | BPM | " + " | ".join(trackers) + " |")
    print("|---|---|---|" + "---|" * len(trackers))
    for name in sorted(copies):
        beats = [float(x) for x in open(os.path.join(set_dir, name + ".beats"))]
        periods = sorted(b - a for a, b in zip(beats, beats[1:]))
        bpm = 60 / periods[len(periods) // 2] if periods else 0
        cells = [f"{scores[name, t][0]:.3f} ({scores[name, t][1]:.3f})" for t in trackers]
        print(f"| {name} | {copies[name][0]['half']} | {bpm:.0f} | " + " | ".join(cells) + " |")
    audio = sum(a for _, a in copies.values())
    print(f"\nAudio: {audio / 60:.0f} min. Processor time (user + system) over the whole set, decoding included:")
    for t in trackers:
        cpu = sum(scores[n, t][2] for n in copies)
        print(f"- {t}: {cpu:.1f} s, {audio / cpu:.0f}x real time")
    if "aubio" in trackers:
        aubio = sum(scores[n, "aubio"][2] for n in copies)
        print(f"- kalvora / aubio: {sum(scores[n, 'kalvora'][2] for n in copies) / aubio:.2f}")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
