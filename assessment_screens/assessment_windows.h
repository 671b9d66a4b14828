// The windows of the repeated-tests assessment: the header with the cipher
// and the test, the data size and N, the counts and proportions, the comments
// on the sample size and on the proportions, and the verdict of Fisher's
// check. Each has its clearing operation.
#pragma once

#include <cstdint>

#include "assessment/assessment.h"
#include "ui/window.h"

namespace quarvel {

// The figures of the collection on screen: counts, proportions and Fisher's
// combination. The assessment keeps them after it returns.
extern Assessment current_assessment;

// The sample-size comment that the counts call for: 0 ("20", "0.05"),
// 1 ("100", "0.01"), 2 ("1000", "0.001"), or -1 for none.
int16_t sample_size_comment(const Assessment& a);
// The proportion comment: 0, 1 or 2 for the first level whose share is above
// it (5 %, 1 %, 0.1 %), 3 when every share is within its level.
int16_t proportion_comment(const Assessment& a);

// The header: cipher (the retrieval) or the fast track, and the test, in
// firstimage. `fflag` as for dorepeatedtestsassessment.
void doheader(int8_t fflag);
void clearheader();

// The data size, the Poker or Universal parameter and N of TestId i, with the
// key-help bar.
void display_N_and_n(int16_t i, int8_t fflag);
void clear_display_N_and_n(int16_t i);
// Lines of message file 44 on the key-help bar: Esc and Alt-X; and, where
// the comments wait for the space bar, Space as well.
constexpr int kLeaveKeysLine = 8;
constexpr int kCommentKeysLine = 14;

// An outlined empty bar in grey with line `line` of message file `file`
// centred on it at y (size 1, vertical justification `vertical`).
void draw_key_bar(const Rect& bar, int8_t file, int line, int y, int vertical);
// The key-help bar on the bottom line: line 8 of message file 44 (Esc and
// Alt-X) or another of its lines.
void draw_key_help_bar(int line = kLeaveKeysLine);

void display_counts_and_proportions_f(int16_t i);
void clear_display_counts_and_proport();

// The sample-size comment `number` (secondimage).
void displaycomment0(int16_t number, int16_t i);
void cleardisplaycomment0();
// The proportion comment `number` on TestId i's results (thirdimage).
void displaycomment1(int16_t number, int16_t i);
void cleardisplaycomment1();
// The verdict from chiprob (secondimage).
void displaycomment2();
void cleardisplaycomment2();

// The note, in the counts window's place, that there are no results.
void display_no_results();

// Paints `area` with the assessment's background cross-hatch.
void paint_assessment_area(const Rect& area);

}  // namespace quarvel
