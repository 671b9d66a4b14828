// Korvane's pictures, painted at run time.
#pragma once

#include <QIcon>

namespace korvane {

enum class Picture {
    kOpenText,
    kOpenBinary,
    kSaveText,
    kSaveBinary,
    kExit,
    kContact,
};

// The picture at 32 x 32 pixels, drawn for 1x and 2x screens.
QIcon picture_icon(Picture picture);

}  // namespace korvane
