#!/usr/bin/env python3
"""Times whole processes side by side, in turns, and prints their ratios.

    interleave.py [--runs N] [--warmup N] [--repeats N] [--json FILE]
                  NAME=COMMAND NAME=COMMAND...

The first command is the reference. In each round every command runs once,
the order turning by one from round to round, so that a burst of load from
elsewhere on a shared machine falls on all of them alike; a repeat is --runs
such rounds. For each repeat it prints, per command, the median wall time
(from the spawn to the end of the wait), the median CPU time (user + system,
from the wait's resource usage) and the median count of minor page faults,
and the ratio of each median to the reference's median in the same repeat;
at the end the ratios of all repeats with their spread.

A COMMAND is split into words as a shell would (shlex), runs with standard
input from /dev/null and its output to /dev/null, without a shell, in the
current folder; one that exits with a status other than 0 stops everything.
"""
import argparse
import json
import os
import shlex
import statistics
import sys
import time


def run_once(argv, devnull):
    start = time.perf_counter_ns()
    pid = os.posix_spawnp(argv[0], argv, os.environ,
                          file_actions=[(os.POSIX_SPAWN_DUP2, devnull, 0),
                                        (os.POSIX_SPAWN_DUP2, devnull, 1),
                                        (os.POSIX_SPAWN_DUP2, devnull, 2)])
    _, status, usage = os.wait4(pid, 0)
    wall = (time.perf_counter_ns() - start) / 1e6
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("interleave.py: %s exited with %d" % (shlex.join(argv), os.waitstatus_to_exitcode(status)))
    return wall, (usage.ru_utime + usage.ru_stime) * 1000, usage.ru_minflt


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=100)
    parser.add_argument("--warmup", type=int, default=5)
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--json", help="write every figure here")
    parser.add_argument("commands", nargs="+", metavar="NAME=COMMAND")
    args = parser.parse_args()

    names, argvs = [], []
    for given in args.commands:
        name, sep, command = given.partition("=")
        if not sep or not command:
            parser.error("not NAME=COMMAND: %r" % given)
        names.append(name)
        argvs.append(shlex.split(command))

    devnull = os.open(os.devnull, os.O_RDWR)
    for _ in range(args.warmup):
        for argv in argvs:
            run_once(argv, devnull)

    repeats = []
    for repeat in range(args.repeats):
        samples = {name: [] for name in names}
        for run in range(args.runs):
            for k in range(len(names)):
                i = (run + k) % len(names)
                samples[names[i]].append(run_once(argvs[i], devnull))
        figures = {}
        for name in names:
            walls, cpus, faults = zip(*samples[name])
            figures[name] = {"wall": statistics.median(walls), "cpu": statistics.median(cpus),
                             "faults": statistics.median(faults), "walls": walls}
        reference = figures[names[0]]
        print("repeat %d of %d, %d runs each, load average %.1f:" %
              (repeat + 1, args.repeats, args.runs, os.getloadavg()[0]))
        for name in names:
            f = figures[name]
            f["ratio"] = f["wall"] / reference["wall"]
            print("  %-14s wall %7.2f ms  cpu %6.2f ms  faults %5.0f   x%.2f of %s" %
                  (name, f["wall"], f["cpu"], f["faults"], f["ratio"], names[0]))
        repeats.append(figures)
        sys.stdout.flush()

    print("ratios of the median wall times to %s, %d repeats:" % (names[0], args.repeats))
    for name in names[1:]:
        ratios = [r[name]["ratio"] for r in repeats]
        print("  %-14s %s  (spread %.2f to %.2f)" %
              (name, " ".join("%.2f" % x for x in ratios), min(ratios), max(ratios)))
    if args.json:
        with open(args.json, "w") as out:
            json.dump({"names": names, "repeats": repeats}, out)


if __name__ == "__main__":
    main()
