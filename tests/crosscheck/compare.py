#!/usr/bin/env python3
"""Runs quarvel-batch on generated data files and compares its report blocks,
line by line, with those of literal_tests.py.

    compare.py QUARVEL_BATCH [--set moderate|full] [--keep DIR] [--self-check]

Prints every differing line with the file, the parameters and both lines, and
exits with status 0 only when every report matches.
"""

import argparse
import difflib
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import literal_tests as lt  # noqa: E402

CLOCK = 1000000000  # Sun Sep  9 01:46:40 2001 UTC

# The smallest files the command-line tool runs each test on.
RUNS_MINIMUM = 6
COMPLEXITY_MINIMUM = 96


def universal_minimum(L):
    return 1010 * 2 ** L * L // 8


# ---------------------------------------------------------------- data files


def pack(bits):
    bits = list(bits)
    bits += [0] * (-len(bits) % 8)
    out = bytearray()
    for i in range(0, len(bits), 8):
        v = 0
        for b in bits[i:i + 8]:
            v = 2 * v + b
        out.append(v)
    return bytes(out)


def lfsr(degree, taps, count, seed=1):
    """Fibonacci LFSR over GF(2): s[t + degree] = XOR of s[t + tap] for tap in taps."""
    state = [(seed >> i) & 1 for i in range(degree)]
    out = []
    for _ in range(count):
        out.append(state[0])
        fb = 0
        for tap in taps:
            fb ^= state[tap]
        state = state[1:] + [fb]
    return out


def biased(rng, count, p):
    return [1 if rng.random() < p else 0 for _ in range(count)]


def data_files(which):
    """(label, bytes) pairs; the moderate set is a subset of the full one."""
    rng = random.Random(20240601)
    files = []

    def rand(size):
        return bytes(rng.getrandbits(8) for _ in range(size))

    random_sizes = [1, 2, 5, 6, 7, 11, 12, 13, 95, 96, 97, 100, 125, 126, 249, 251, 999, 1000,
                    1001, 1003, 2500, 3029, 3030, 3031, 4001, 5000]
    if which == "full":
        random_sizes += [8079, 8080, 8081, 10007, 20200, 25000, 48480, 60001]
    for size in random_sizes:
        files.append(("random%d" % size, rand(size)))
    for size in (6, 96, 3030) + ((3031, 20200) if which == "full" else ()):
        files.append(("zeros%d" % size, b"\x00" * size))
        files.append(("ones%d" % size, b"\xff" * size))
    for size in (6, 97, 3030):
        files.append(("alt55_%d" % size, b"\x55" * size))
        files.append(("altAA_%d" % size, b"\xaa" * size))
    files.append(("halves", b"\x00" * 500 + b"\xff" * 500))
    files.append(("lastone", b"\x00" * 99 + b"\x01"))
    files.append(("firstone", b"\x80" + b"\x00" * 99))
    for p in (0.3, 0.45, 0.55, 0.9):
        files.append(("biased%g" % p, pack(biased(rng, 8 * 3100, p))))
    files.append(("period7bits", pack(([1, 1, 0, 1, 0, 0, 1] * 4000)[:8 * 3100])))
    files.append(("period3bytes", b"\x17\xc3\x5a" * 1100))
    files.append(("lfsr10", pack(lfsr(10, (0, 3), 8 * 3030))))
    files.append(("lfsr17", pack(lfsr(17, (0, 3), 8 * 4000, seed=0x1ACE1))))
    files.append(("lfsr31", pack(lfsr(31, (0, 3), 8 * 3030, seed=0x2545F491))))
    files.append(("counter", bytes(i & 0xFF for i in range(3030))))
    if which == "full":
        files.append(("random131072", rand(131072)))
        files.append(("lfsr23_long", pack(lfsr(23, (0, 5), 8 * 120000, seed=0x3FFFF))))
        files.append(("random1400000", rand(1400000)))
    return files


# ---------------------------------------------------------------- parameter sets

ALL_TESTS = lt.TEST_NAMES
QUADRATIC = ("sequence", "linear")
# The quadratic tests are checked on at most this many bits.
QUADRATIC_LIMIT = 40000
LINEAR_LIMIT = 12_000_000


def allowed(test, size, block):
    if test == "runs":
        return size >= RUNS_MINIMUM
    if test in QUADRATIC:
        return size >= COMPLEXITY_MINIMUM
    if test == "universal":
        return size >= universal_minimum(block)
    return size >= 1


def largest_block(size):
    best = 0
    for L in range(3, 11):
        if size >= universal_minimum(L):
            best = L
    return best


def parameter_sets(label, size, which):
    """(bits or None, hand, block, tests) for one file."""
    sets = []
    whole = 8 * size
    top = largest_block(size)
    blocks = list(range(3, top + 1)) or [3]
    if which == "moderate":
        blocks = sorted({blocks[0], blocks[-1]})
    hands = list(range(2, 9))
    bit_choices = [None]
    for b in (8, 16, 47, 48, 96, 100, 801, 1003, 8000, 24240):
        if b <= whole:
            bit_choices.append(b)
    if which == "moderate" and not label.startswith("random"):
        bit_choices = [None] + [b for b in bit_choices[1:] if b in (8, 100)]
    for i, bits in enumerate(bit_choices):
        n = whole if bits is None else bits // 8 * 8
        tests = [t for t in ALL_TESTS
                 if t != "universal" and allowed(t, size, 3)
                 and not (t in QUADRATIC and max(n, 100) > QUADRATIC_LIMIT)
                 and not (n > LINEAR_LIMIT)]
        if which == "moderate" and n > 60000:
            tests = [t for t in tests if t not in QUADRATIC]
        hand_list = hands if i == 0 else [hands[(i + len(label)) % len(hands)]]
        for j, hand in enumerate(hand_list):
            chosen = tests if j == 0 else ["poker"]
            if chosen:
                sets.append((bits, hand, blocks[0], chosen))
    for L in blocks:
        if allowed("universal", size, L):
            sets.append((None, 8, L, ["universal"]))
    return sets


# ---------------------------------------------------------------- running


def run_batch(batch, path, bits, hand, block, tests, report):
    if os.path.exists(report):
        os.remove(report)
    cmd = [batch, "--report", report, "--hand", str(hand), "--block", str(block), "--tests",
           ",".join(tests)]
    if bits is not None:
        cmd += ["--bits", str(bits)]
    cmd.append(path)
    env = dict(os.environ, QUARVEL_CLOCK=str(CLOCK), TZ="UTC")
    proc = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          stdin=subprocess.DEVNULL, timeout=600)
    text = ""
    if os.path.exists(report):
        with open(report, "rb") as fh:
            text = fh.read().decode("utf-8", errors="replace")
    return proc.returncode, proc.stderr.decode(errors="replace"), text, cmd


def expected_text(data, path, bits, hand, block, tests):
    n = 8 * len(data) if bits is None else bits // 8 * 8
    out = []
    notes = []
    for t in tests:
        try:
            out.append(lt.report(t, data, path, n, hand, block, CLOCK))
        except lt.NonConvergence as e:
            notes.append("%s: %s" % (t, e))
    return "".join(out), notes


def describe(label, bits, hand, block, tests):
    return "%s bits=%s hand=%d block=%d tests=%s" % (label, "whole" if bits is None else bits,
                                                      hand, block, ",".join(tests))


def compare_lines(expected, actual, where):
    """Prints every differing line; returns the number of differences."""
    e_lines = expected.split("\n")
    a_lines = actual.split("\n")
    diffs = 0
    if len(e_lines) == len(a_lines):
        for i, (e, a) in enumerate(zip(e_lines, a_lines)):
            if e != a:
                diffs += 1
                print("DIFF %s line %d\n  literal: %r\n  batch:   %r" % (where, i + 1, e, a))
        return diffs
    print("DIFF %s: %d lines expected, %d written" % (where, len(e_lines), len(a_lines)))
    for line in difflib.unified_diff(e_lines, a_lines, "literal", "batch", lineterm="", n=1):
        print("  " + line)
    return 1


def self_check():
    """The fast forms of the parse and of the profile against the literal ones."""
    rng = random.Random(7)
    for n in list(range(1, 48)) + [96, 257, 1000, 3000]:
        for kind in range(5):
            if kind == 0:
                s = [rng.getrandbits(1) for _ in range(n)]
            elif kind == 1:
                s = biased(rng, n, 0.1)
            elif kind == 2:
                s = ([rng.getrandbits(1) for _ in range(rng.randint(1, 9))] * n)[:n]
            elif kind == 3:
                s = lfsr(7, (0, 1), n)
            else:
                s = [i % 2 for i in range(n)]
            if lt.sequence_count(s) != lt.sequence_count_fast(s):
                print("SELF-CHECK parse differs on", s)
                return 1
            if n <= 1000 and lt.lc_profile(s) != lt.lc_profile_list(s):
                print("SELF-CHECK profile differs on", s)
                return 1
    print("self-check: the fast parse and profile agree with the literal forms")
    return 0


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("batch", help="path of quarvel-batch")
    ap.add_argument("--set", choices=("moderate", "full"), default="moderate")
    ap.add_argument("--keep", help="write the data files and reports into this folder")
    ap.add_argument("--self-check", action="store_true",
                    help="also check the fast parse and profile against the literal ones")
    ap.add_argument("--only", help="only files whose label contains this text")
    args = ap.parse_args()

    status = self_check() if args.self_check else 0
    work = args.keep or tempfile.mkdtemp(prefix="quarvel-crosscheck-")
    os.makedirs(work, exist_ok=True)
    runs = differing = 0
    try:
        for label, data in data_files(args.set):
            if args.only and args.only not in label:
                continue
            path = os.path.join(work, label + ".bin")
            with open(path, "wb") as fh:
                fh.write(data)
            report = os.path.join(work, label + ".report")
            for bits, hand, block, tests in parameter_sets(label, len(data), args.set):
                where = describe(label, bits, hand, block, tests)
                runs += 1
                rc, err, actual, cmd = run_batch(args.batch, path, bits, hand, block, tests,
                                                 report)
                expected, notes = expected_text(data, path, bits, hand, block, tests)
                for note in notes:
                    print("NOTE %s: literal run stopped: %s" % (where, note))
                if rc != 0:
                    print("FAIL %s: quarvel-batch exit %d: %s" % (where, rc, err.strip()))
                    differing += 1
                    continue
                if compare_lines(expected, actual, where):
                    differing += 1
                    print("  command: TZ=UTC QUARVEL_CLOCK=%d %s" % (CLOCK, " ".join(cmd)))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)
    print("%d runs compared, %d with differences" % (runs, differing))
    return 1 if differing or status else 0


if __name__ == "__main__":
    sys.exit(main())
