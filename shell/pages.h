// The three pages of the page loop: the intro page (100), the first half of
// the data-file page (101: the information screens and the prompt for the
// names) and the main page (102). Each returns with keyhit and
// finishedprogram telling the page loop where to go.
#pragma once

#include <cstdint>

namespace quarvel {

void scrintro(int16_t num);

// Information screen `code` (0-6) of the display file into the current
// viewport; with timedelay 0 it also waits for a key into keyhit.
void display(int8_t code);

// The credit and copyright lines of the intro page.
struct Credits {
    const char* group[2];
    const char* school;
    const char* university;
    const char* grant;
    const char* copyright;
};
extern const Credits kCredits;

}  // namespace quarvel
