// Fisher's check of a collection of tail probabilities on screen: L and its
// chi-square tail with 2N degrees of freedom, on the chi-square picture for
// 2N <= 100 and on the normal picture beyond.
#pragma once

#include <cstdint>

#include "assessment/assessment.h"

namespace quarvel {

// The chi-square fields of the assessment `a`: chichi = L, chinu = 2N,
// chiprob its double-precision tail (the one quarvel-batch --assess prints),
// and the picture's placement.
void set_fisher_fields(const Assessment& a);

// The normal picture's texts: str4 = 2L rounded, halves up; str6 = the upper
// tail of the standard normal deviate z with P(Z > z) = chiprob, which is
// chiprob itself.
void set_normal_texts(const Assessment& a);

// The key-help bar and the picture of current_assessment for TestId i.
void partE(int16_t i);
// Paints over the key-help bar and the picture's area.
void clear_chi_or_norm_graph();

}  // namespace quarvel
