#!/usr/bin/python3
"""Draws the economy report from the play bot's traces (trace-SEED.csv in one folder).

Writes into the same folder: curves.png (level, gold and gems against time, one line a seed),
levels.png (the median minutes to reach each level), waiting.png (the seconds of each minute the
bot had nothing to do, with the long stretches marked) and summary.txt.
"""
import csv
import glob
import os
import statistics
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.ticker import MaxNLocator  # noqa: E402

# A minute is waited through when the bot had nothing to do for this much of it; a run of such
# minutes longer than LONG_WAIT is a stretch the farm should not have.
IDLE_MINUTE = 50.0
LONG_WAIT = 10
GOALS = [(2, 5), (6, 40)]  # level, within so many minutes
GOAL_LATE = (10, 120)  # level reached by that minute


def read(path):
    with open(path, newline="") as f:
        rows = list(csv.DictReader(f))
    if not rows:
        raise ValueError(f"{path}: no rows")
    for name in ("minute", "level", "gold", "gems", "idle_seconds"):
        if name not in rows[0]:
            raise ValueError(f"{path}: no column {name}")
    return [{k: float(v) for k, v in r.items()} for r in rows]


def first_minute_at(rows, level):
    for r in rows:
        if r["level"] >= level:
            return r["minute"]
    return None


def waits(rows):
    """The stretches of waited-through minutes, as (first minute, length)."""
    out, start = [], None
    for r in rows + [{"minute": rows[-1]["minute"] + 1, "idle_seconds": 0.0}]:
        if r["idle_seconds"] >= IDLE_MINUTE:
            start = r["minute"] if start is None else start
        elif start is not None:
            out.append((start, r["minute"] - start))
            start = None
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: economy-report.py FOLDER HOURS")
    folder, hours = sys.argv[1], float(sys.argv[2])
    paths = sorted(glob.glob(os.path.join(folder, "trace-*.csv")),
                   key=lambda p: int(p.rsplit("-", 1)[1].split(".")[0]))
    if not paths:
        sys.exit(f"economy-report: no trace-*.csv in {folder}")
    runs = {}
    for p in paths:
        try:
            runs[int(p.rsplit("-", 1)[1].split(".")[0])] = read(p)
        except (ValueError, OSError) as e:
            print(f"economy-report: skipped {e}", file=sys.stderr)
    if not runs:
        sys.exit("economy-report: no trace could be read")

    fig, axes = plt.subplots(3, 1, figsize=(9, 10), sharex=True)
    for seed, rows in runs.items():
        t = [r["minute"] for r in rows]
        for ax, column in zip(axes, ("level", "gold", "gems")):
            ax.plot(t, [r[column] for r in rows], label=f"seed {seed}", linewidth=1.2)
    for ax, title in zip(axes, ("Level", "Gold", "Gems")):
        ax.set_ylabel(title)
        ax.grid(alpha=0.3)
    axes[0].legend(ncol=4, fontsize=8)
    axes[0].set_title(f"Play bot on a fresh farm, {len(runs)} seeds")
    axes[-1].set_xlabel("game minutes")
    fig.tight_layout()
    fig.savefig(os.path.join(folder, "curves.png"), dpi=90)
    plt.close(fig)

    top = int(max(max(r["level"] for r in rows) for rows in runs.values()))
    medians = {}
    for level in range(2, top + 1):
        reached = [m for m in (first_minute_at(rows, level) for rows in runs.values()) if m is not None]
        # A median over the seeds that got there, shown only when most did.
        if len(reached) * 2 > len(runs):
            medians[level] = statistics.median(reached)
    fig, ax = plt.subplots(figsize=(9, 4))
    ax.bar(list(medians), list(medians.values()), color="#6aa84f")
    for level, minutes in GOALS + [GOAL_LATE]:
        ax.plot([level], [minutes], marker="v", color="#cc4125", markersize=9)
        ax.annotate(f"goal: level {level}\nby minute {minutes}", (level, minutes), textcoords="offset points",
                    xytext=(6, 4), fontsize=8, color="#cc4125")
    ax.set_xlim(1, max([top] + [lv for lv, _ in GOALS + [GOAL_LATE]]) + 1.5)
    ax.xaxis.set_major_locator(MaxNLocator(integer=True))
    ax.set_xlabel("level")
    ax.set_ylabel("median game minutes to reach it")
    ax.set_title("When the levels come")
    fig.tight_layout()
    fig.savefig(os.path.join(folder, "levels.png"), dpi=90)
    plt.close(fig)

    fig, ax = plt.subplots(figsize=(9, 4))
    longest = {}
    for seed, rows in runs.items():
        ax.plot([r["minute"] for r in rows], [r["idle_seconds"] for r in rows], linewidth=0.8, label=f"seed {seed}")
        stretches = waits(rows)
        longest[seed] = max(stretches, key=lambda s: s[1]) if stretches else (None, 0)
        for start, length in stretches:
            if length > LONG_WAIT:
                ax.axvspan(start, start + length, color="#cc4125", alpha=0.15)
    ax.set_ylim(0, 62)
    ax.set_xlabel("game minutes")
    ax.set_ylabel("seconds with nothing to do")
    ax.set_title(f"Waiting (red: more than {LONG_WAIT} minutes on end)")
    ax.legend(ncol=4, fontsize=8)
    fig.tight_layout()
    fig.savefig(os.path.join(folder, "waiting.png"), dpi=90)
    plt.close(fig)

    lines = [f"Economy report: {len(runs)} seeds, {hours:g} game hours each", ""]
    for level, minutes in GOALS:
        m = medians.get(level)
        verdict = "met" if m is not None and m <= minutes else "MISSED"
        said = f"median {m:g} minutes" if m is not None else "not reached by most seeds"
        lines.append(f"level {level}: {said} (goal: within {minutes} minutes) {verdict}")
    level, minutes = GOAL_LATE
    at = [max((r["level"] for r in rows if r["minute"] <= minutes), default=0) for rows in runs.values()]
    m = medians.get(level)
    said = f"median {m:g} minutes" if m is not None else "not reached by most seeds"
    lines.append(f"level {level}: {said}; "
                 f"median level at minute {minutes}: {statistics.median(at):g} "
                 f"(goal: {level} or more) {'met' if statistics.median(at) >= level else 'MISSED'}")
    worst = max(length for _, length in longest.values())
    lines.append(f"longest wait with nothing to do: {worst:g} minutes "
                 f"(goal: at most {LONG_WAIT}) {'met' if worst <= LONG_WAIT else 'MISSED'}")
    lines.append("")
    lines.append("median minutes to each level: " +
                 ", ".join(f"{lv}: {mn:g}" for lv, mn in medians.items()))
    lines.append("")
    for seed, rows in runs.items():
        last = rows[-1]
        start, length = longest[seed]
        still = standstill(rows)
        lines.append(f"seed {seed}: level {last['level']:g}, {last['gold']:g} gold, {last['gems']:g} gems, "
                     f"{last['plots_unlocked']:g} plots, {last['orders_filled']:g} orders, "
                     f"{last['customers_served']:g} customers, "
                     f"{last['ads_watched']:g} advertisements at minute {last['minute']:g}; "
                     f"longest wait {length:g} min" + (f" from minute {start:g}" if start is not None else "") +
                     (f"; nothing moved for {still:g} min (a bot held up, not waiting)" if still > LONG_WAIT else ""))
    text = "\n".join(lines) + "\n"
    with open(os.path.join(folder, "summary.txt"), "w") as f:
        f.write(text)
    print(text, end="")


def standstill(rows):
    """The most minutes on end in which the farm's figures stayed as they were."""
    keys = ("level", "exp", "gold", "gems", "stock", "orders_filled", "customers_served")
    best = run = 0
    for before, row in zip(rows, rows[1:]):
        run = run + 1 if all(row[k] == before[k] for k in keys) else 0
        best = max(best, run)
    return best


if __name__ == "__main__":
    main()
