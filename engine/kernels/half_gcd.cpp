#include "engine/kernels/half_gcd.h"

#include <gf2x.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <deque>
#include <future>
#include <new>
#include <semaphore>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/kernels/carryless.h"

namespace quarvel {

namespace {

static_assert(sizeof(unsigned long) == sizeof(uint64_t), "gf2x works on 64-bit words");

// A polynomial over GF(2): coefficient i at bit i % 64 of word i / 64, with
// no zero word at the top (the zero polynomial has no words).
struct Poly {
    std::vector<uint64_t> w;

    bool zero() const { return w.empty(); }
    int64_t degree() const {
        return w.empty() ? -1
                         : 64 * static_cast<int64_t>(w.size()) - 1 - std::countl_zero(w.back());
    }
    void trim() {
        while (!w.empty() && w.back() == 0) w.pop_back();
    }
    // Coefficients s .. s + 63.
    uint64_t bits_at(int64_t s) const {
        const auto q = static_cast<size_t>(s >> 6);
        const int r = static_cast<int>(s & 63);
        const uint64_t lo = q < w.size() ? w[q] : 0;
        const uint64_t hi = q + 1 < w.size() ? w[q + 1] : 0;
        return r == 0 ? lo : (lo >> r) | (hi << (64 - r));
    }
};

Poly monomial(int64_t e) {
    Poly p;
    p.w.assign(static_cast<size_t>(e / 64 + 1), 0);
    p.w.back() = uint64_t{1} << (e % 64);
    return p;
}

bool is_monomial(const Poly& p) {
    if (p.zero() || std::popcount(p.w.back()) != 1) return false;
    return std::all_of(p.w.begin(), p.w.end() - 1, [](uint64_t x) { return x == 0; });
}

// p quo x^s.
Poly shifted_down(const Poly& p, int64_t s) {
    Poly r;
    const int64_t deg = p.degree();
    if (deg < s) return r;
    r.w.resize(static_cast<size_t>((deg - s) / 64 + 1));
    for (size_t i = 0; i < r.w.size(); ++i) r.w[i] = p.bits_at(s + 64 * static_cast<int64_t>(i));
    r.trim();
    return r;
}

// p += q x^s.
void add_shifted(Poly& p, const Poly& q, int64_t s) {
    if (q.zero()) return;
    const size_t need = static_cast<size_t>((q.degree() + s) / 64 + 1);
    if (p.w.size() < need) p.w.resize(need, 0);
    const auto q0 = static_cast<size_t>(s >> 6);
    const int r = static_cast<int>(s & 63);
    for (size_t i = 0; i < q.w.size(); ++i) {
        p.w[q0 + i] ^= q.w[i] << r;
        if (r && q0 + i + 1 < p.w.size()) p.w[q0 + i + 1] ^= q.w[i] >> (64 - r);
    }
    p.trim();
}

// p mod x^len.
Poly truncated(Poly p, int64_t len) {
    const auto words = static_cast<size_t>((len + 63) / 64);
    if (p.w.size() > words) p.w.resize(words);
    if (len % 64 && p.w.size() == words) p.w.back() &= (uint64_t{1} << (len % 64)) - 1;
    p.trim();
    return p;
}

uint64_t reversed_word(uint64_t x) {
    x = ((x >> 1) & 0x5555555555555555ull) | ((x & 0x5555555555555555ull) << 1);
    x = ((x >> 2) & 0x3333333333333333ull) | ((x & 0x3333333333333333ull) << 2);
    x = ((x >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((x & 0x0F0F0F0F0F0F0F0Full) << 4);
    return __builtin_bswap64(x);
}

// Coefficient i of the result is coefficient len - 1 - i of p, which has
// degree below len.
Poly reversed(const Poly& p, int64_t len) {
    Poly full;
    const auto words = static_cast<size_t>((len + 63) / 64);
    full.w.assign(words, 0);
    for (size_t i = 0; i < p.w.size(); ++i) full.w[words - 1 - i] = reversed_word(p.w[i]);
    // The reversal of all 64 * words coefficients, moved down to len of them.
    return shifted_down(full, 64 * static_cast<int64_t>(words) - len);
}

// p^2: over GF(2) the coefficients spread to the even powers.
Poly square(const Poly& p) {
    const auto spread = [](uint32_t x) {
        uint64_t v = x;
        v = (v | (v << 16)) & 0x0000FFFF0000FFFFull;
        v = (v | (v << 8)) & 0x00FF00FF00FF00FFull;
        v = (v | (v << 4)) & 0x0F0F0F0F0F0F0F0Full;
        v = (v | (v << 2)) & 0x3333333333333333ull;
        v = (v | (v << 1)) & 0x5555555555555555ull;
        return v;
    };
    Poly r;
    r.w.resize(2 * p.w.size());
    for (size_t i = 0; i < p.w.size(); ++i) {
        r.w[2 * i] = spread(static_cast<uint32_t>(p.w[i]));
        r.w[2 * i + 1] = spread(static_cast<uint32_t>(p.w[i] >> 32));
    }
    r.trim();
    return r;
}

// The rows (a b) and (c d) of a product of quotient steps [0 1; 1 q]: with
// (u, v) two consecutive remainders, (a u + b v, c u + d v) are the two after
// the steps.
struct Matrix {
    Poly a, b, c, d;
};

Matrix identity() {
    return {monomial(0), {}, {}, monomial(0)};
}

// What reduce() leaves: the matrix of the quotients and the two remainders
// after them, (a r0 + b r1, c r0 + d r1).
struct Reduction {
    Matrix m;
    Poly u, v;
};

// x * y by gf2x, with a pool of scratch space (nullptr: its own).
Poly multiply(const Poly& x, const Poly& y, gf2x_mul_pool_t pool) {
    Poly r;
    if (x.zero() || y.zero()) return r;
    if (is_monomial(x) || is_monomial(y)) {
        const bool x_single = is_monomial(x);
        add_shifted(r, x_single ? y : x, x_single ? x.degree() : y.degree());
        return r;
    }
    r.w.resize(x.w.size() + y.w.size());
    auto* out = reinterpret_cast<unsigned long*>(r.w.data());
    const auto* xs = reinterpret_cast<const unsigned long*>(x.w.data());
    const auto* ys = reinterpret_cast<const unsigned long*>(y.w.data());
    if (gf2x_mul_r(out, xs, x.w.size(), ys, y.w.size(), pool) < 0) throw std::bad_alloc();
    r.trim();
    return r;
}

// Products with at least this many words in each factor run on threads of
// their own, the longer factor cut into pieces.
constexpr size_t kThreadWords = 1024;

// `work` on a thread of its own, or, when no thread can be had, deferred to
// the caller's get().
template <class Work>
std::future<Poly> on_a_thread(Work work) {
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        return std::async(std::launch::deferred, std::move(work));
    }
}

// While products run on threads, `take` is asked this often.
constexpr auto kPollEvery = std::chrono::milliseconds(50);

int usable_processors() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
    return static_cast<int>(std::thread::hardware_concurrency());
}

// x * y with scratch space of its own, taking turns with the products on
// other threads: no more at a time than the processors this process may run
// on, and at most 8. Nothing when `stop` is set by the time its turn comes.
Poly multiply_in_turn(const Poly& x, const Poly& y, const std::atomic<bool>& stop) {
    static std::counting_semaphore<8> turns(std::clamp(usable_processors(), 1, 8));
    turns.acquire();
    struct Release {
        ~Release() { turns.release(); }
    } release;
    return stop ? Poly{} : multiply(x, y, nullptr);
}

class HalfGcd {
  public:
    HalfGcd(const HalfGcdSizes& sizes, const QuotientDegrees& take) : sizes_(sizes), take_(take) {
        gf2x_mul_pool_init(pool_);
    }
    ~HalfGcd() { gf2x_mul_pool_clear(pool_); }
    HalfGcd(const HalfGcd&) = delete;
    HalfGcd& operator=(const HalfGcd&) = delete;

    // The quotients of (r0, r1) within budget k and what they leave; the
    // matrix only when asked for.
    Reduction reduce(const Poly& r0, const Poly& r1, int64_t k, bool matrix = true);
    void emit(int64_t degree);
    // Hands the degrees emitted so far to `take`; when polling, even none.
    void flush(bool poll = false);
    bool stopped() const { return stopped_; }
    int64_t total_degree() const { return total_degree_; }

  private:
    Poly product(const Poly& x, const Poly& y);
    using Factors = std::pair<const Poly*, const Poly*>;
    // The products of the pairs, the large ones in pieces side by side on
    // threads while this one polls `take`.
    template <size_t N>
    std::array<Poly, N> products(const std::array<Factors, N>& factors);
    Reduction base(const Poly& r0, const Poly& r1, int64_t k);
    std::pair<Poly, Poly> lift(const Reduction& top, const Poly& r0, const Poly& r1, int64_t s);
    Poly quotient(const Poly& u, const Poly& v);
    Poly inverse(const Poly& f, int64_t len);
    Matrix times(const Matrix& s, const Matrix& r);
    Matrix after_quotient(const Matrix& r, const Poly& q);
    std::pair<Poly, Poly> apply(const Matrix& m, const Poly& u, const Poly& v);

    const HalfGcdSizes& sizes_;
    const QuotientDegrees& take_;
    gf2x_mul_pool_t pool_;
    std::vector<int32_t> pending_;
    int64_t total_degree_ = 0;
    std::atomic<bool> stopped_ = false;
};

void HalfGcd::emit(int64_t degree) {
    pending_.push_back(static_cast<int32_t>(degree));
    total_degree_ += degree;
}

void HalfGcd::flush(bool poll) {
    if ((poll || !pending_.empty()) && !stopped_ && !take_(pending_)) stopped_ = true;
    pending_.clear();
}

Poly HalfGcd::product(const Poly& x, const Poly& y) {
    return products<1>({{{&x, &y}}})[0];
}

// A large product's longer factor is cut into up to four pieces no shorter
// than the other factor. Once stopped, the pieces not yet begun are skipped
// and the products are left unfinished.
template <size_t N>
std::array<Poly, N> HalfGcd::products(const std::array<Factors, N>& factors) {
    struct Piece {
        size_t product;
        int64_t shift;  // in bits
        std::future<Poly> result;
    };
    std::deque<Poly> cut;  // the pieces of the longer factors, while they are multiplied
    std::vector<Piece> pieces;
    for (size_t i = 0; i < N; ++i) {
        const auto [x, y] = factors[i];
        const Poly& shorter = x->w.size() <= y->w.size() ? *x : *y;
        const Poly& longer = &shorter == x ? *y : *x;
        if (shorter.w.size() < kThreadWords) continue;
        const size_t size = longer.w.size();
        const size_t count = std::min<size_t>(4, size / shorter.w.size());
        const size_t words = (size + count - 1) / count;
        for (size_t start = 0; start < size; start += words) {
            const Poly* part = &longer;
            if (count > 1) {
                part = &cut.emplace_back();
                cut.back().w.assign(
                    longer.w.begin() + static_cast<std::ptrdiff_t>(start),
                    longer.w.begin() + static_cast<std::ptrdiff_t>(std::min(size, start + words)));
                cut.back().trim();
            }
            pieces.push_back(
                {i, 64 * static_cast<int64_t>(start), on_a_thread([this, &shorter, part] {
                     return multiply_in_turn(shorter, *part, stopped_);
                 })});
        }
    }
    std::array<Poly, N> out;
    for (size_t i = 0; i < N; ++i) {
        const auto [x, y] = factors[i];
        if (std::min(x->w.size(), y->w.size()) < kThreadWords) out[i] = multiply(*x, *y, pool_);
    }
    for (Piece& piece : pieces) {
        while (piece.result.wait_for(kPollEvery) == std::future_status::timeout) flush(true);
        add_shifted(out[piece.product], piece.result.get(), piece.shift);
        flush(true);
    }
    return out;
}

Matrix HalfGcd::times(const Matrix& s, const Matrix& r) {
    auto p = products<8>({{{&s.a, &r.a},
                           {&s.b, &r.c},
                           {&s.a, &r.b},
                           {&s.b, &r.d},
                           {&s.c, &r.a},
                           {&s.d, &r.c},
                           {&s.c, &r.b},
                           {&s.d, &r.d}}});
    for (size_t i = 0; i < 8; i += 2) add_shifted(p[i], p[i + 1], 0);
    return {std::move(p[0]), std::move(p[2]), std::move(p[4]), std::move(p[6])};
}

Matrix HalfGcd::after_quotient(const Matrix& r, const Poly& q) {
    Matrix m{r.c, r.d, r.a, r.b};
    add_shifted(m.c, product(q, r.c), 0);
    add_shifted(m.d, product(q, r.d), 0);
    return m;
}

std::pair<Poly, Poly> HalfGcd::apply(const Matrix& m, const Poly& u, const Poly& v) {
    auto p = products<4>({{{&m.a, &u}, {&m.b, &v}, {&m.c, &u}, {&m.d, &v}}});
    add_shifted(p[0], p[1], 0);
    add_shifted(p[2], p[3], 0);
    return {std::move(p[0]), std::move(p[2])};
}

// 1 / f mod x^len, f(0) = 1, by Newton's iteration g <- f g^2 (the same as
// g (2 - f g) over GF(2)).
Poly HalfGcd::inverse(const Poly& f, int64_t len) {
    Poly g = monomial(0);
    for (int64_t have = 1; have < len;) {
        have = std::min(2 * have, len);
        g = truncated(product(truncated(f, have), square(g)), have);
    }
    return g;
}

// u quo v, deg u >= deg v. The quotient depends only on the top 2 deg(q) + 1
// coefficients of u and the top deg(q) + 1 of v.
Poly HalfGcd::quotient(const Poly& u, const Poly& v) {
    const int64_t dq = u.degree() - v.degree();
    const int64_t s = std::max<int64_t>(v.degree() - dq, 0);
    Poly top_u = shifted_down(u, s);
    const Poly top_v = shifted_down(v, s);
    const int64_t dv = top_v.degree();
    if (dq < sizes_.newton) {
        Poly q;
        q.w.assign(static_cast<size_t>(dq / 64 + 1), 0);
        for (int64_t du = top_u.degree(); du >= dv; du = top_u.degree()) {
            q.w[static_cast<size_t>((du - dv) / 64)] |= uint64_t{1} << ((du - dv) % 64);
            add_shifted(top_u, top_v, du - dv);
        }
        q.trim();
        return q;
    }
    const Poly inv = inverse(reversed(top_v, dv + 1), dq + 1);
    const Poly rev_q = truncated(product(reversed(top_u, top_u.degree() + 1), inv), dq + 1);
    return reversed(rev_q, dq + 1);
}

// The quotients of (r0, r1), deg r0 > deg r1, whose degrees add up to at
// most k (all of them that the top 2k + 1 coefficients of r0 determine),
// emitted in order, with their product matrix and the two remainders after
// them. The fast extended Euclidean algorithm: the first half of the budget
// from the top half of the coefficients, one quotient step, then the rest of
// the budget likewise. The remainders of the top half, moved up, differ from
// the whole remainders only by the matrix applied to the bottom half.
Reduction HalfGcd::reduce(const Poly& r0, const Poly& r1, int64_t k, bool matrix) {
    const int64_t n0 = r0.degree();
    if (r1.zero() || k < n0 - r1.degree()) return {identity(), r0, r1};
    if (k <= sizes_.base) return base(r0, r1, k);
    const int64_t d = (k + 1) / 2;
    const int64_t s = std::max<int64_t>(n0 - 2 * d, 0);
    Reduction first = reduce(shifted_down(r0, s), shifted_down(r1, s), d - 1);
    if (stopped_) return first;
    auto [u, v] = lift(first, r0, r1, s);
    if (stopped_) return first;
    if (v.zero() || k < n0 - v.degree()) return {std::move(first.m), std::move(u), std::move(v)};
    const Poly q = quotient(u, v);
    add_shifted(u, product(q, v), 0);  // the next remainder
    if (stopped_) return first;
    emit(q.degree());
    const int64_t nj = v.degree();
    const int64_t rest = k - (n0 - nj);
    const int64_t s2 = std::max<int64_t>(nj - 2 * rest, 0);
    const Reduction second = reduce(shifted_down(v, s2), shifted_down(u, s2), rest);
    if (stopped_) return first;
    auto [p, w] = lift(second, v, u, s2);
    return {matrix ? times(second.m, after_quotient(first.m, q)) : Matrix{}, std::move(p),
            std::move(w)};
}

// The remainders of (r0, r1) from those of (r0 quo x^s, r1 quo x^s).
std::pair<Poly, Poly> HalfGcd::lift(const Reduction& top, const Poly& r0, const Poly& r1,
                                    int64_t s) {
    auto pair = apply(top.m, truncated(r0, s), truncated(r1, s));
    add_shifted(pair.first, top.u, s);
    add_shifted(pair.second, top.v, s);
    return pair;
}

// reduce() for small budgets: quotient steps on 127 top coefficients in two
// words, each run of them applied to the whole remainders and matrix with
// carry-less word products; quotients of degree 64 or more by division.
Reduction HalfGcd::base(const Poly& r0, const Poly& r1, int64_t k) {
    constexpr int64_t kChunk = 63;  // keeps the chunk's matrix below degree 64
    // The remainders and the matrix rows, each with room for the carry word
    // of a chunk's products.
    const size_t rwords = r0.w.size() + 1;
    const auto mwords = static_cast<size_t>(k / 64 + 2);
    std::vector<uint64_t> x(r0.w), y(r1.w);
    x.resize(rwords, 0);
    y.resize(rwords, 0);
    std::vector<uint64_t> ma(mwords, 0), mb(mwords, 0), mc(mwords, 0), md(mwords, 0);
    ma[0] = md[0] = 1;
    const auto as_poly = [](const std::vector<uint64_t>& p) {
        Poly view;
        view.w = p;
        view.trim();
        return view;
    };
    Poly px = as_poly(x), py = as_poly(y);
    int64_t spent = 0;
    while (!py.zero()) {
        const int64_t step = px.degree() - py.degree();
        if (spent + step > k) break;
        if (step > kChunk) {
            // One quotient of high degree, with polynomial products.
            const Poly q = quotient(px, py);
            add_shifted(px, product(q, py), 0);
            std::swap(px, py);
            Matrix m{as_poly(ma), as_poly(mb), as_poly(mc), as_poly(md)};
            m = after_quotient(m, q);
            if (stopped_) break;
            for (auto [from, to] : {std::pair{&m.a, &ma}, {&m.b, &mb}, {&m.c, &mc}, {&m.d, &md}}) {
                std::fill(to->begin(), to->end(), 0);
                std::copy(from->w.begin(), from->w.end(), to->begin());
            }
            std::fill(x.begin(), x.end(), 0);
            std::fill(y.begin(), y.end(), 0);
            std::copy(px.w.begin(), px.w.end(), x.begin());
            std::copy(py.w.begin(), py.w.end(), y.begin());
            emit(step);
            spent += step;
            continue;
        }
        // The quotients of the top coefficients within the chunk's budget.
        const int64_t budget = std::min(kChunk, k - spent);
        const int64_t s = std::max<int64_t>(px.degree() - 2 * budget, 0);
        unsigned __int128 u =
            (static_cast<unsigned __int128>(px.bits_at(s + 64)) << 64) | px.bits_at(s);
        unsigned __int128 v =
            (static_cast<unsigned __int128>(py.bits_at(s + 64)) << 64) | py.bits_at(s);
        const auto degree128 = [](unsigned __int128 z) {
            const auto hi = static_cast<uint64_t>(z >> 64);
            return hi ? 127 - std::countl_zero(hi)
                      : 63 - std::countl_zero(static_cast<uint64_t>(z));
        };
        uint64_t a = 1, b = 0, c = 0, d = 1;
        int64_t chunk_spent = 0;
        while (v != 0) {
            const int dv = degree128(v);
            const int64_t dq = degree128(u) - dv;
            if (chunk_spent + dq > budget) break;
            uint64_t q = 0;
            for (int du = degree128(u); u != 0 && du >= dv; du = u ? degree128(u) : -1) {
                q |= uint64_t{1} << (du - dv);
                u ^= v << (du - dv);
            }
            std::swap(u, v);
            // Rows (a b), (c d) become (c d), (a + q c, b + q d).
            uint64_t qc = 0, qd = 0;
            for (uint64_t bits = q; bits; bits &= bits - 1) {
                const int t = std::countr_zero(bits);
                qc ^= c << t;
                qd ^= d << t;
            }
            const uint64_t na = c, nb = d;
            c = a ^ qc;
            d = b ^ qd;
            a = na;
            b = nb;
            emit(dq);
            chunk_spent += dq;
        }
        const auto used = static_cast<int64_t>(px.w.size());
        carryless::combine(x.data(), y.data(), used, a, b, c, d);
        const auto mused = static_cast<int64_t>((spent + 64) / 64);
        carryless::combine(ma.data(), mc.data(), mused, a, b, c, d);
        carryless::combine(mb.data(), md.data(), mused, a, b, c, d);
        spent += chunk_spent;
        px = as_poly(x);
        py = as_poly(y);
    }
    flush();
    return {{as_poly(ma), as_poly(mb), as_poly(mc), as_poly(md)}, std::move(px), std::move(py)};
}

}  // namespace

bool partial_quotient_degrees(const uint8_t* bytes, int32_t nbits, const QuotientDegrees& take,
                              const HalfGcdSizes& sizes) {
    if (nbits <= 0) return true;
    const int64_t n = nbits;
    // The stream as a polynomial: s_i at x^(n - 1 - i).
    Poly forward;
    forward.w.assign(static_cast<size_t>((n + 63) / 64), 0);
    for (int64_t i = 0; i < (n + 7) / 8; ++i) {
        uint64_t byte = reversed_word(bytes[i]) >> 56;  // s_(8i) at bit 0
        if (8 * i + 8 > n) byte &= (uint64_t{1} << (n - 8 * i)) - 1;
        forward.w[static_cast<size_t>(i / 8)] |= byte << (8 * (i % 8));
    }
    forward.trim();
    const Poly stream = reversed(forward, n);
    if (stream.zero()) return true;

    HalfGcd gcd(sizes, take);
    const Poly top = monomial(n);
    const Poly next = gcd.reduce(top, stream, n / 2, false).v;
    if (gcd.stopped()) return false;
    // The quotients so far have degrees adding up to at most n / 2; the next
    // one counts when its bit, D_h + D_(h+1), is within the stream.
    if (!next.zero()) {
        const int64_t spent = gcd.total_degree();
        const int64_t step = (n - spent) - next.degree();
        if (2 * spent + step <= n) gcd.emit(step);
    }
    gcd.flush();
    return !gcd.stopped();
}

int64_t partial_quotients_memory(int32_t nbits) {
    // Measured: the largest resident set grows by about 4.8 bytes a bit, with
    // the products and their pieces side by side on threads; this leaves a
    // margin.
    return 6 * int64_t{std::max(nbits, 0)} + (int64_t{4} << 20);
}

}  // namespace quarvel
