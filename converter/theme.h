// Korvane's colour schemes.
#pragma once

#include <QColor>
#include <QPalette>

namespace korvane {

// A dark scheme for the whole program (Qt's Fusion style with dark colours).
void use_dark_theme();

// The contrast ratio of two colours, 1 (none) to 21 (black on white), as accessibility
// guidelines measure it.
double contrast_ratio(const QColor& a, const QColor& b);

}  // namespace korvane
