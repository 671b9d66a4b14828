#!/usr/bin/env python3
"""Literal reference implementation of Quarvel's eight tests, fast-track run.

Each test is written step by step, the plain way, to produce the report block
the program appends to its report file, so that the program's reports can be
checked line for line.  Standard library only.

Single precision: every variable the program declares float is rounded to
float32 after each assignment (f32).  An operation between two floats is done
in float (computed in double and rounded: for + - * / of floats this gives the
float result exactly, as 53 >= 2 * 24 + 2).  An operation with a double
constant or a double function result (sqrt, exp, log, pow) is done in double,
as C promotes it, and rounded only when stored.

Choices where the text leaves room (kept in one place, see the functions):
- normal: pi is the true value held in a float variable; Z and t are floats;
  Z * t is a float product, the polynomial is evaluated in double.
- Integer divisions written as fractions (n1 / n, (n - L + 3) / 2^(L+2),
  81/86, -4/L) are real divisions, in float where the result is a float.
- Change point: Num from the exact integers, rounded once to double, then float;
  the probability is the two-sided Kolmogorov tail of Num, in double.
- Runs and Linear Complexity chi-square sums: float terms, float accumulation,
  (x - e) * (x - e) / e as in the formulas' order.
- Universal: Sum in double (log2 of each distance), Test = Sum / K.
- The probabilities of the Runs statistic, the number of jumps and the
  Universal statistic come from their exact null laws (null_laws.py).
"""

import argparse
import math
import struct
import sys
import time

import null_laws

TITLE_WIDTH = 56
LINE = "\u2500"
CLOSING = "\n\n\n" + "*" * 80 + "\n\n"


def f32(x):
    """Round a Python float to the nearest float32 value."""
    return struct.unpack("f", struct.pack("f", x))[0]


def bits_of(data):
    """The bit stream of a byte string, most significant bit first."""
    out = []
    for c in data:
        for p in range(7, -1, -1):
            out.append((c >> p) & 1)
    return out


class NonConvergence(Exception):
    pass


# ---------------------------------------------------------------- normal tail

PI = f32(math.pi)


def normal(x):
    """normal(x, Q): returns (the caller's x afterwards, Q)."""
    if abs(x) >= 4.5:
        return x, 0.0
    if x < 0:
        x = -x
    Z = f32(math.exp(f32(f32(-x * x) / 2)) * 1 / math.sqrt(f32(2 * PI)))
    t = f32(1 / (1 + 0.2316419 * x))
    poly = 0.31938153 + t * (-0.356563782 + t * (1.781477937 + t * (-1.821255978 + t * 1.330274429)))
    Q = f32(f32(Z * t) * poly)
    return x, Q


# ------------------------------------------------------- chi-square and gamma

COF = (76.18009173, -86.50532033, 24.01409822, -1.231739516, 0.00120858003, -0.00000536382)
ITMAX = 100
EPS = 3.0e-7


def gammln(xx):
    x = xx - 1.0
    tmp = x + 5.5
    tmp -= (x + 0.5) * math.log(tmp)
    ser = 1.0
    for c in COF:
        x += 1.0
        ser += c / x
    return f32(-tmp + math.log(2.50662827465 * ser))


def gser(a, x):
    gln = gammln(a)
    if x <= 0:
        return 0.0
    ap = a
    s = dl = f32(1.0 / a)
    for _ in range(ITMAX):
        ap = f32(ap + 1)
        dl = f32(f32(dl * x) / ap)
        s = f32(s + dl)
        if abs(dl) < abs(s) * EPS:
            return f32(s * math.exp(-x + a * math.log(x) - gln))
    raise NonConvergence("a too large, ITMAX too small in routine GSER")


def gcf(a, x):
    gln = gammln(a)
    gold = 0.0
    fac = 1.0
    b1 = 1.0
    b0 = 0.0
    a0 = 1.0
    a1 = x
    for n in range(1, ITMAX + 1):
        an = f32(float(n))
        ana = f32(an - a)
        a0 = f32(f32(a1 + f32(a0 * ana)) * fac)
        b0 = f32(f32(b1 + f32(b0 * ana)) * fac)
        anf = f32(an * fac)
        a1 = f32(f32(x * a0) + f32(anf * a1))
        b1 = f32(f32(x * b0) + f32(anf * b1))
        if a1 != 0:
            fac = f32(1.0 / a1)
            g = f32(b1 * fac)
            if abs(f32(f32(g - gold) / g)) < EPS:
                return f32(math.exp(-x + a * math.log(x) - gln) * g)
            gold = g
    raise NonConvergence("a too large, ITMAX too small in routine GCF")


def gammq(a, x):
    """chiprob = Q(a, x); arguments narrowed to float on entry."""
    a = f32(a)
    x = f32(x)
    if x < 0 or a <= 0:
        raise NonConvergence("Invalid arguments in routine GAMMQ")
    if x < a + 1:
        return f32(1 - gser(a, x))
    return gcf(a, x)


def chisqr(nu, chi):
    """The chi-square operation: nudiv2 = nu / 2, chidiv2 = chi / 2 (floats)."""
    nudiv2 = f32(f32(nu) / 2)
    chidiv2 = f32(f32(chi) / 2)
    return gammq(nudiv2, chidiv2)


# ---------------------------------------------------------------- report frame


def frame_head(title, stamp, name, bits, double_break=False, bits_label="tested"):
    head = "\n\n" if double_break else "\n"
    return (head + title.ljust(TITLE_WIDTH) + stamp + "\n" + LINE * len(title) +
            "\n\nDatafile tested: %s" % name + "\nNumber of bits %s: %10d" % (bits_label, bits))


def two_sided(x):
    _, q = normal(x)
    q = f32(2 * q)
    return min(q, 1.0)


# ---------------------------------------------------------------- the tests


def frequency(data, n, N, name, stamp):
    s = bits_of(data[:N])
    n1 = sum(s)
    n0 = n - n1
    p = f32(f32(float(n1)) / f32(float(n)))
    z = f32(math.sqrt(n) * 2 * (p - 0.5))
    tail = two_sided(z)
    return (frame_head("FREQUENCY TEST", stamp, name, n) +
            "\n\nNumber of zeros               = %10d" % n0 +
            "\nNumber of ones                = %10d" % n1 +
            "\nProportion of ones in stream  = %10.3f" % p +
            "\n\nTail area probability         = %10.3f" % tail + CLOSING)


def binderiv(data, n, N, name, stamp):
    s = bits_of(data[:N])
    n1 = [0, 0, 0]
    last_str = 0
    last_der = 0
    for idx, bit in enumerate(s):
        if bit:
            n1[0] += 1
        if idx >= 1:
            e = bit ^ last_str
            if e:
                n1[1] += 1
            if idx >= 2 and (e ^ last_der):
                n1[2] += 1
            last_der = e
        last_str = bit
    lines = ""
    labels = ("\n\nString:        ", "\nDerivative 1:  ", "\nDerivative 2:  ")
    for d in range(3):
        pp = f32(f32(float(n1[d])) / f32(float(n - d)))
        z = f32((pp - 0.5) * math.sqrt(4 * (n - d)))
        pz = two_sided(z)
        lines += labels[d] + "%10.3f       %10.3f" % (pp, pz)
    return (frame_head("BINARY DERIVATIVE TEST", stamp, name, n) +
            "\n\n                  Proportion       Tail Area" +
            "\n                   of ONES        Probability" + lines + CLOSING)


def kolmogorov_tail(num):
    """Two-sided tail 2 sum (-1)^(k-1) e^(-k^2 num), summed until a term no
    longer changes the sum, in [0, 1]; 0 from 87.49 on, 1 up to 0.05."""
    if num >= 87.49:
        return 0.0
    if num <= 0.05:
        return 1.0
    total = 0.0
    k = 1
    while True:
        term = 2 * math.exp(-k * k * num)
        if k % 2 == 0:
            term = -term
        if total + term == total:
            break
        total += term
        k += 1
    return min(1.0, max(0.0, total))


def changept(data, n, N, name, stamp):
    s = bits_of(data[:N])
    n1 = sum(s)
    t = t1 = 0
    mx = 0
    change = 0
    ones = 0
    for bit in s:
        t += 1
        t1 += bit
        u = abs(n * t1 - t * n1)
        if u > mx:
            mx, change, ones = u, t, t1
    if mx == 0:
        # Constant stream: probability 0, no change point, proportions of the stream.
        prob = 0.0
        change = ones = 0
        pl = pr = f32(f32(float(n1)) / f32(float(n)))
    else:
        num = f32((2 * mx * mx) / (n1 * n * (n - n1)))
        prob = f32(kolmogorov_tail(num))
        pl = f32(f32(float(ones)) / f32(float(change)))
        pr = f32(f32(float(n1 - ones)) / f32(float(n - change)))
    return (frame_head("CHANGE POINT TEST", stamp, name, n) +
            "\n\nTotal ones                          = %10d" % n1 +
            "\nPosition of CHANGE in stream        = %10d" % change +
            "\nNumber of ONES to Change point      = %10d" % ones +
            "\nProportion of ONES before CHANGE    = %10.3f" % pl +
            "\nProportion of ONES after CHANGE     = %10.3f" % pr +
            "\n\nSignificance Probability            = %10.3f" % prob + CLOSING)


def poker(data, n, N, m, name, stamp):
    if n < 8:
        n, N = 8, 1
    k = 2 ** m
    s = bits_of(data[:N])
    freq = [0] * k
    hands = len(s) // m
    for h in range(hands):
        v = 0
        for bit in s[h * m:(h + 1) * m]:
            v = 2 * v + bit
        freq[v] += 1
    ff = float(sum(c * c for c in freq))
    F = sum(freq)
    chi = f32(k * ff / F - F)
    prob = chisqr(float(k - 1), chi)
    return (frame_head("POKER TEST", stamp, name, n) +
            "\nSize of hand tested:   %10d" % m + "\n" +
            "\n\nChi-Squared Value for Poker Test  = %10.0f" % chi +
            "\n\nDegrees of freedom                = %10.0f" % (k - 1) +
            "\nSignificance probability          = %10.3f" % prob + CLOSING)


def runs(data, n, N, name, stamp):
    if n < 48:
        n, N = 48, 6
    top = 20
    ex = [0.0] * 21
    for L in range(1, 21):
        if L == 20:
            # Top category of the longest streams: runs of length 20 or more.
            ex[L] = f32(f32(float(n - L + 2)) / 2 ** (L + 1))
            top = 20
            break
        ex[L] = f32(f32(float(n - L + 3)) / 2 ** (L + 2))
        if ex[L] < 5:
            ex[L] = f32(f32(float(n - L + 2)) / 2 ** (L + 1))
            top = L
            break
    run_l = [[0] * 21, [0] * 21]
    s = bits_of(data[:N])
    total = 1
    first = s[0]
    length = 1
    for second in s[1:]:
        if second != first:
            total += 1
            run_l[first][min(length, top)] += 1
            length = 1
        else:
            length += 1
        first = second
    run_l[s[-1]][min(length, top)] += 1
    start = s[0]
    run = [0, 0]
    run[start] = (total + 1) // 2
    run[1 - start] = total - run[start]
    chi = 0.0
    for b in (0, 1):
        for L in range(1, top + 1):
            diff = f32(run_l[b][L] - ex[L])
            chi = f32(chi + f32(f32(diff * diff) / ex[L]))
    degs = 2 * (top - 1)
    prob = f32(null_laws.runs_probability(n, ex[1:top + 1], chi))
    return (frame_head("RUNS TEST", stamp, name, n) +
            "\n\nNumber of runs               = %10d" % total +
            "\nRuns of Ones                 = %10d" % run[1] +
            "\nChi-Squared statistic        = %10.3f" % chi +
            "\n\nDegrees of Freedom           = %10d" % degs +
            "\nSignificance probability     = %10.3f" % prob + CLOSING)


def complexity_bits(bits, filesize, least):
    """n from numberbuffer as the complexity tests derive it, in whole bytes."""
    n = bits
    if n == 0:
        n = 8 * filesize
    if n < least:
        n = least
    if n > 8 * filesize:
        n = 8 * filesize
    N = n // 8
    return 8 * N, N


# Longer streams use the substring-search form of the parse, checked against the
# literal one by compare.py --self-check.
LITERAL_PARSE_BITS = 8000


def sequence_count(s):
    """The phrase count of the literal parse; s holds the bits s_1 ... s_n."""
    n = len(s)
    x = [0] + list(s)  # 1-based
    count = 0
    d = 0
    j = 1
    k = 1
    kz = 0
    while not (j > n or d > n):
        j = j + k
        k = 1
        iii = 1
        ki = 0
        kt = 1
        kz = 0
        count += 1
        a = x[j] if j <= n else x[n]
        while True:
            b = x[iii + k - 1]
            if a == b:
                if j + k > n:
                    kz = 1
                    k = max(k, kt) + 1
                else:
                    a = x[j + k]
                    k += 1
                    ki = 0
            else:
                iii += 1
                kt = max(kt, k)
                ki = 1
                if j <= n:
                    a = x[j]
            d = j + k - 1
            if ki == 1:
                k = 1
            if not (iii != j and d <= n):
                break
        if kz != 1:
            k = max(k, kt)
            d = j + k - 1
    if kz == 1:
        count += 1
    return count


def sequence_count_fast(s):
    """The same count, each phrase's longest earlier copy found by substring search."""
    n = len(s)
    t = bytes(s)
    count = 0
    j = 2
    while True:
        count += 1
        if j > n:
            return count + 1 if s[n - 1] == s[0] else count
        rest = n - j + 1
        length = 0
        while length < rest and t.find(t[j - 1:j + length], 0, j - 1 + length) >= 0:
            length += 1
        if length == rest:
            return count + 1
        j += length + 1


def averagelc(n):
    avg = 1
    j = 1
    for i in range(1, n + 1):
        k = j + (j.bit_length() - 1) + 1
        if i == k:
            avg += 1
            j = i
    return avg


def seqcompx(data, bits, filesize, name, stamp):
    n, N = complexity_bits(bits, filesize, 100)
    s = bits_of(data[:N])
    count = sequence_count(s) if n <= LITERAL_PARSE_BITS else sequence_count_fast(s)
    sig_no = f32(n * math.log(2) / math.log(n))
    return (frame_head("SEQUENCE COMPLEXITY TEST", stamp, name, n, bits_label="test") +
            "\n\nSequence Complexity for stream             = %10d" % count +
            "\nThreshold value for sequence complexity    = %12.1f" % sig_no +
            "\nExpected value for sequence complexity     = %10d" % averagelc(n) + CLOSING)


def lc_profile_list(gp):
    """L_1 ... L_n by the steps as written, one list entry per coefficient."""
    n = len(gp)
    gx = [0] * (n + 2)
    hx = [0] * (n + 2)
    gx[0] = 1
    hx[1] = 1
    gorder, horder, m = 0, 1, 0
    b = gp[0]
    prof = []
    for j in range(1, n + 1):
        temp = gx[:]
        t = gorder
        if b == 1:
            gorder = max(gorder, horder)
            for i in range(horder + 1):
                gx[i] ^= hx[i]
        if b == 1 and m >= 0:
            hx = [0] * (n + 2)
            for i in range(t + 1):
                hx[i + 1] = temp[i]
            horder = t + 1
            m = -m
        else:
            hx = [0] + hx[:-1]
            horder += 1
            m += 1
        hx[0] = 0
        if j < n:
            b = 0
            for i in range(j + 1):
                b ^= gx[i] & gp[j - i]
        prof.append(math.floor(j / 2 - m / 2 + 0.5))
    return prof


def lc_profile(gp):
    """The same steps with the polynomials as integers (bit i = coefficient i)."""
    n = len(gp)
    rev = 0
    for p, bit in enumerate(gp):
        if bit:
            rev |= 1 << (n - 1 - p)
    gx, hx = 1, 2
    gorder, horder, m = 0, 1, 0
    b = gp[0]
    prof = []
    for j in range(1, n + 1):
        temp = gx
        t = gorder
        if b == 1:
            gorder = max(gorder, horder)
            gx ^= hx
        if b == 1 and m >= 0:
            hx = temp << 1
            horder = t + 1
            m = -m
        else:
            hx <<= 1
            horder += 1
            m += 1
        if j < n:
            b = (gx & (rev >> (n - 1 - j))).bit_count() & 1
        prof.append((j - m + 1) // 2)
    return prof


def lincompx(data, bits, filesize, name, stamp):
    n, N = complexity_bits(bits, filesize, 96)
    gp = bits_of(data[:N])
    nss = len(gp)
    prof = lc_profile(gp)
    F = 0
    freq = [0] * 21
    irold = 1
    for j, ir in enumerate(prof, start=1):
        if j > 1 and ir > irold:
            jump = min(ir - irold, 20)
            F += 1
            freq[jump] += 1
        irold = ir
    ir = prof[-1]
    z = f32((ir - n // 2) * math.sqrt(81 / 86))
    zz = z
    _, pr = normal(z)
    if zz > 0:
        pr = f32(1 - pr)
    out = (frame_head("LINEAR COMPLEXITY TEST", stamp, name, nss, double_break=True).replace(
        LINE * 22, LINE * 24) +
        "\n\nLinear Complexity of stream                     = %10d" % ir +
        "\nStandardised value of linear complexity         = %10.3f" % abs(z) +
        "\n\nSignificance probability of Linear Complexity   = %10.3f" % pr)
    jumps = ""
    if F > 9:
        S = f32(float(F))
        count = 0
        while True:
            S = f32(S / 2)
            count += 1
            if S < 5:
                break
        for h in range(count + 1, 21):
            freq[count] += freq[h]
        chi = 0.0
        for h in range(1, count + 1):
            e = f32(F * f32(2.0 ** -(h if h < count else count - 1)))
            num = f32(freq[h] - e)
            chi = f32(chi + f32(f32(num * num) / e))
        degf = count - 1
        prob = chisqr(float(degf), chi)
        jumps = ("\n\n\nLINEAR COMPLEXITY PROFILE-JUMPS SIZE" + "\n" + LINE * 36 +
                 "\n\nChi statistic             = %10.3f" % chi +
                 "\n\nDegrees of freedom        = %10d" % degf +
                 "\n\nTail area probability     = %10.3f" % prob)
    mu = float(nss // 4)
    sigma = math.sqrt(float(nss // 8))
    zj = f32((F - mu) / sigma)
    prj = f32(null_laws.jump_count_probability(nss, F))
    out += ("\n\n\nLINEAR COMPLEXITY PROFILE - NUMBER OF JUMPS" + "\n" + LINE * 43 +
            "\n\nNumber of jumps                             = %10d" % F +
            "\n\nStandardised value of number of jumps       = %10.3f" % abs(zj) +
            "\n\nSignificance probability of number of jumps = %10.3f" % prj)
    return out + jumps + CLOSING


UNIVERSAL_TABLE = {
    1: (0.7326495, 0.68977), 2: (1.5374383, 1.33774), 3: (2.4016068, 1.90133),
    4: (3.3112247, 2.35774), 5: (4.2534266, 2.70455), 6: (5.2177052, 2.95403),
    7: (6.1962504, 3.12539), 8: (7.1836658, 3.23866), 9: (8.1764250, 3.31120),
    10: (9.1723242, 3.35646), 11: (10.170033, 3.38409), 12: (11.168765, 3.40065),
    13: (12.168070, 3.41043), 14: (13.167692, 3.41614), 15: (14.167488, 3.41943),
    16: (15.167378, 3.42130),
}


def universal(data, L, filesize, name, stamp):
    Q = 10 * 2 ** L
    K = (8 * filesize) // L - Q
    s = bits_of(data[:((Q + K) * L + 7) // 8])
    tab = [0] * 8192
    values = []
    for blk in range(Q + K):
        v = 0
        for bit in s[blk * L:(blk + 1) * L]:
            v = 2 * v + bit
        values.append(v)
    for blk in range(Q):
        tab[values[blk]] = blk
    total = 0.0
    for blk in range(Q, Q + K):
        v = values[blk]
        total += math.log2(blk - tab[v])
        tab[v] = blk
    exp_v, vari = (f32(x) for x in UNIVERSAL_TABLE[L])
    test = f32(total / K)
    spread = f32(math.sqrt(null_laws.universal_variance_factor(L, K) * vari / K))
    z = f32(f32(test - exp_v) / spread)
    prob = two_sided(z)
    n = L * (Q + K)
    return (frame_head("UNIVERSAL TEST", stamp, name, n) +
            "\n\nBlock Length               = %10d" % L +
            "\nInitialization Blocks      = %10d" % Q +
            "\nTesting Blocks             = %10d" % K +
            "\nUniversal Test Statistic   = %10.3f" % test +
            "\n\nTail area probability      = %10.3f" % prob + CLOSING)


# ---------------------------------------------------------------- a whole run

TEST_NAMES = ("frequency", "derivative", "changepoint", "poker", "runs", "sequence", "linear",
              "universal")


def stamp_text(clock):
    return time.asctime(time.gmtime(clock))


def report(test, data, name, bits, hand, block, clock):
    """The report block of one fast-track run: n = bits, N = n / 8."""
    stamp = stamp_text(clock)
    size = len(data)
    n, N = bits, bits // 8
    if test == "frequency":
        return frequency(data, n, N, name, stamp)
    if test == "derivative":
        return binderiv(data, n, N, name, stamp)
    if test == "changepoint":
        return changept(data, n, N, name, stamp)
    if test == "poker":
        return poker(data, n, N, hand, name, stamp)
    if test == "runs":
        return runs(data, n, N, name, stamp)
    if test == "sequence":
        return seqcompx(data, bits, size, name, stamp)
    if test == "linear":
        return lincompx(data, bits, size, name, stamp)
    if test == "universal":
        return universal(data, block, size, name, stamp)
    raise ValueError("unknown test " + test)


def main():
    ap = argparse.ArgumentParser(description="Report blocks of the eight tests, fast-track run.")
    ap.add_argument("--tests", default=",".join(TEST_NAMES))
    ap.add_argument("--bits", type=int, help="bits per test (default: the whole file)")
    ap.add_argument("--hand", type=int, default=8)
    ap.add_argument("--block", type=int, default=3)
    ap.add_argument("--clock", type=int, default=0, help="time stamp, epoch seconds, UTC")
    ap.add_argument("file")
    args = ap.parse_args()
    with open(args.file, "rb") as fh:
        data = fh.read()
    bits = args.bits if args.bits is not None else 8 * len(data)
    bits = bits // 8 * 8
    try:
        for test in args.tests.split(","):
            sys.stdout.write(report(test, data, args.file, bits, args.hand, args.block,
                                    args.clock))
    except NonConvergence as e:
        sys.stderr.write("literal_tests: %s\n" % e)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
