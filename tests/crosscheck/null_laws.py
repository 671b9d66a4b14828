"""The null laws behind three probabilities, written out plainly for the
literal tests: the exact spread of the Universal statistic, the distribution
of the Pearson statistic over run counts, and the exact law of the number of
jumps of a random stream's linear complexity profile.  Standard library only.
"""

import math


# ---------------------------------------------------------------- Universal

def universal_variance_factor(L, K):
    """K Var(Test) / Var(log2 A) for i.i.d. uniform L-bit blocks.

    P(A = i) = p q^(i-1); for k >= 1 the pair (A_n, A_(n+k)) is dependent only
    through A_(n+k) = k + d, d >= 1, with P(A_n = i, A_(n+k) = k + d) = q^k g(i, d),
    g = p^2 r^(i-1) q^(d-i-1) for i < d, p^2 r^(d-1) q^(i-d-1) for i > d, 0 for
    i = d (r = 1 - 2p).  c_k = Cov = q^k sum_d log2(k + d) u(d) with
    u(d) = sum_i g(i, d) log2 i - E P(A = d); Var(sum of K) = K (V + 2 sum c_k)
    - 2 sum k c_k.
    """
    p = 2.0 ** -L
    q, r = 1 - p, 1 - 2 * p
    D = 64 * 2 ** L
    f = [0.0] + [math.log2(i) for i in range(1, D + 2)]
    prob = [0.0] + [p * q ** (i - 1) for i in range(1, D + 1)]
    mean = sum(prob[i] * f[i] for i in range(1, D + 1))
    var = sum(prob[i] * f[i] ** 2 for i in range(1, D + 1)) - mean ** 2
    above = [0.0] * (D + 1)     # sum over i > d of q^(i-d-1) f(i)
    later = [0.0] * (D + 1)     # sum over k >= 1 of q^k f(d + k)
    weighted = [0.0] * (D + 1)  # sum over k >= 1 of k q^k f(d + k)
    for d in range(D - 1, 0, -1):
        above[d] = f[d + 1] + q * above[d + 1]
        later[d] = q * (f[d + 1] + later[d + 1])
        weighted[d] = q * (f[d + 1] + weighted[d + 1] + later[d + 1])
    below = 0.0
    s1 = s2 = 0.0
    for d in range(1, D):
        h = p * p * (below + r ** (d - 1) * above[d])
        u = h - mean * prob[d]
        s1 += u * later[d]
        s2 += u * weighted[d]
        below = q * below + r ** (d - 1) * f[d]
    return 1 + 2 * (s1 - s2 / K) / var


# ---------------------------------------------------------------- Runs

def _event(n, top, b, L, s):
    """The bits fixed by 'a run of b of length L (top: at least L) starts at s'."""
    if s + L > n:
        return None
    fixed = {}
    if s > 0:
        fixed[s - 1] = 1 - b
    for i in range(s, s + L):
        fixed[i] = b
    if L < top and s + L < n:
        fixed[s + L] = 1 - b
    return fixed


def _covariance_by_events(n, top):
    cells = [(b, L) for b in (0, 1) for L in range(1, top + 1)]
    events = {c: [e for e in (_event(n, top, c[0], c[1], s) for s in range(n)) if e]
              for c in cells}
    size = len(cells)
    cov = [[0.0] * size for _ in range(size)]
    for i, c in enumerate(cells):
        for one in events[c]:
            lo, hi = min(one), max(one)
            p1 = 2.0 ** -len(one)
            for j, d in enumerate(cells):
                for other in events[d]:
                    if max(other) < lo or min(other) > hi:
                        continue
                    shared = set(one) & set(other)
                    if any(one[k] != other[k] for k in shared):
                        both = 0.0
                    else:
                        both = 2.0 ** -(len(one) + len(other) - len(shared))
                    cov[i][j] += both - p1 * 2.0 ** -len(other)
    return cov


_COV = {}


def run_count_covariance(n, top):
    base = 4 * top + 16
    if n <= base + 1:
        return _covariance_by_events(n, top)
    if top not in _COV:
        _COV[top] = (_covariance_by_events(base, top), _covariance_by_events(base + 1, top))
    a, b = _COV[top]
    return [[a[i][j] + (n - base) * (b[i][j] - a[i][j]) for j in range(len(a))]
            for i in range(len(a))]


def _eigenvalues(a):
    """Cyclic Jacobi on a symmetric matrix (list of rows, copied)."""
    a = [row[:] for row in a]
    size = len(a)
    for _ in range(100):
        off = sum(a[i][j] ** 2 for i in range(size) for j in range(size) if i != j)
        if off <= 1e-30 * sum(a[i][j] ** 2 for i in range(size) for j in range(size)):
            break
        for p in range(size):
            for q in range(p + 1, size):
                if a[p][q] == 0:
                    continue
                theta = (a[q][q] - a[p][p]) / (2 * a[p][q])
                t = math.copysign(1.0, theta) / (abs(theta) + math.sqrt(theta * theta + 1))
                c = 1 / math.sqrt(t * t + 1)
                s = t * c
                for k in range(size):
                    kp, kq = a[k][p], a[k][q]
                    a[k][p], a[k][q] = c * kp - s * kq, s * kp + c * kq
                for k in range(size):
                    pk, qk = a[p][k], a[q][k]
                    a[p][k], a[q][k] = c * pk - s * qk, s * pk + c * qk
    return [a[i][i] for i in range(size)]


def _saddlepoint_tail(w, x):
    largest = max(w)
    lo, hi = 0.0, 0.5 / largest
    for _ in range(200):
        mid = (lo + hi) / 2
        if sum(v / (1 - 2 * mid * v) for v in w) < x:
            lo = mid
        else:
            hi = mid
    s = (lo + hi) / 2
    K = -0.5 * sum(math.log1p(-2 * s * v) for v in w)
    second = sum(2 * v * v / (1 - 2 * s * v) ** 2 for v in w)
    r = math.sqrt(max(0.0, 2 * (s * x - K)))
    v = s * math.sqrt(second)
    phi = math.exp(-r * r / 2) / math.sqrt(2 * math.pi)
    return 0.5 * math.erfc(r / math.sqrt(2)) + phi * (1 / v - 1 / r)


def _imhof_tail(w, x):
    """Imhof's integral by Gauss-Legendre panels, a quarter period long, up to
    where the rest (by parts twice) is below 1e-10, plus that rest's leading
    terms."""
    total = sum(w)
    atan, log1p = math.atan, math.log1p

    def integrand(u):
        t, lr = -x * u / 2, 0.0
        for v in w:
            vu = v * u
            t += 0.5 * atan(vu)
            lr += log1p(vu * vu)
        return math.sin(t) / (u * math.exp(0.25 * lr))

    def theta(u):
        return sum(0.5 * atan(v * u) for v in w) - x * u / 2

    def slope(u):
        return sum(0.5 * v / (1 + v * v * u * u) for v in w) - x / 2

    def b(u):
        return 1 / (u * math.exp(sum(0.25 * log1p(v * v * u * u) for v in w)) * slope(u))

    def c(u):
        h = u * 1e-4
        return (b(u + h) - b(u - h)) / (2 * h) / slope(u)

    nodes = (0.1834346424956498, 0.5255324099163290, 0.7966664774136267, 0.9602898564975363)
    weights = (0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763)
    panel = math.pi / (total + x)
    half = panel / 2
    integral = 0.0
    i = 0
    while True:
        u = i * panel
        if u > 0 and slope(u) < 0 and abs(c(u)) < 1e-10:
            break
        centre = u + half
        for nd, wt in zip(nodes, weights):
            integral += wt * half * (integrand(centre - half * nd) + integrand(centre + half * nd))
        i += 1
    integral += b(u) * math.cos(theta(u)) - c(u) * math.sin(theta(u))
    return 0.5 + integral / math.pi


def weighted_chi_square_tail(weights, x):
    largest = max(weights)
    w = [v for v in weights if v > 1e-12 * largest]
    if x <= 0:
        return 1.0
    if x > sum(w):
        far = _saddlepoint_tail(w, x)
        if far < 1e-9:
            return max(0.0, far)
    return min(1.0, max(0.0, _imhof_tail(w, x)))


def runs_probability(n, expected, chi):
    """P(Pearson statistic > chi): the counts taken as normal with their exact
    covariance, so the statistic is sum lambda_j chi2(1), lambda_j the
    eigenvalues of D^(-1/2) Sigma D^(-1/2) (expected[L - 1], L = 1 .. top)."""
    top = len(expected)
    cov = run_count_covariance(n, top)
    size = 2 * top
    m = [[cov[i][j] / math.sqrt(expected[i % top] * expected[j % top]) for j in range(size)]
         for i in range(size)]
    return weighted_chi_square_tail(_eigenvalues(m), chi)


# ---------------------------------------------------------------- jumps

EXACT_JUMP_BITS = 2048
_JUMPS = {}


def jump_count_distribution(n):
    """P(F = f), f = 0 ... n / 2 + 1: cycles of 2h bits, P(h) = 2^-h, the
    cycle from bit t raising L_(t+h); L_1's rise (t = 0, h = 1) is not
    counted.  Cycles longer than 96 bits (together below 2^-48) are left
    out."""
    if n in _JUMPS:
        return _JUMPS[n]
    size = n // 2 + 2
    renewal = {0: [1.0] + [0.0] * (size - 1)}
    result = [0.0] * size
    for t in range(0, n + 1, 2):
        here = renewal.get(t, [0.0] * size)
        for h in range(1, min(48, t // 2) + 1):
            start = t - 2 * h
            w = 2.0 ** -h
            src = renewal[start]
            if start == 0 and h == 1:
                here = [a + w * b for a, b in zip(here, src)]
            else:
                here = [here[0]] + [a + w * b for a, b in zip(here[1:], src)]
        renewal[t] = here
        rest = n - t
        inside, outside = 2.0 ** -(rest // 2) - 2.0 ** -rest, 2.0 ** -rest
        result = ([result[0] + outside * here[0]] +
                  [r + outside * a + inside * b for r, a, b in zip(result[1:], here[1:], here)])
        renewal.pop(t - 96, None)
    _JUMPS[n] = result
    return result


def jump_count_probability(n, F):
    if n <= EXACT_JUMP_BITS:
        law = jump_count_distribution(n)
        below = sum(law[:F])
        at = law[F] if F < len(law) else 0.0
    else:
        mean = n / 4 - (1 / 6 if n % 2 == 0 else 1 / 12)
        var = n / 8 - (17 / 36 if n % 2 == 0 else 3 / 8)
        below = 0.5 * math.erfc((mean - F) / math.sqrt(2 * var))
        at = 0.0
    above = max(0.0, 1 - below - at)
    return min(1.0, 2 * (min(below, above) + at / 2))
