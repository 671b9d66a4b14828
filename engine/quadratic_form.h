// Quadratic forms of normal variables: the eigenvalues of a symmetric matrix
// and the upper tail of a weighted sum of independent chi-square variables of
// one degree of freedom.
#pragma once

#include <span>
#include <vector>

namespace quarvel {

// The eigenvalues of the symmetric size x size matrix `a` (row by row), by
// cyclic Jacobi rotations.
std::vector<double> symmetric_eigenvalues(std::vector<double> a, int size);

// P(sum of w_j X_j^2 > x) for independent standard normal X_j and weights
// w_j >= 0: Imhof's inversion of the characteristic function (to an absolute
// error of about 1e-12), and below 1e-9, where that error would matter, the
// Lugannani-Rice saddlepoint approximation (within a few per cent there).
double weighted_chi_square_tail(std::span<const double> weights, double x);

}  // namespace quarvel
