// The program-wide state record: settings, flow flags, file names and
// handles, screen texts and the fields other subsystems share.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "state/display_settings.h"

#ifndef QUARVEL_DISPLAYSCREENS
#define QUARVEL_DISPLAYSCREENS 1
#endif
#ifndef QUARVEL_TIMEDELAY
#define QUARVEL_TIMEDELAY 1
#endif
#ifndef QUARVEL_INCLUDE_OUR_NOTES
#define QUARVEL_INCLUDE_OUR_NOTES 0
#endif
#ifndef QUARVEL_BITSINBYTE
#define QUARVEL_BITSINBYTE 8
#endif

namespace quarvel {

// A screen-save slot: the saved rectangle as getimage wrote it; empty when free.
using ImageSlot = std::vector<unsigned char>;

// A time of day as the time window records it.
struct TimeOfDay {
    uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
};

struct ProgramState {
    // Layout and colours, chosen when the program starts (display_settings.h).
    int8_t vgascreen = display_start().vgascreen;
    int8_t prettycolors = display_start().prettycolors;
    // Behaviour settings, fixed when the program is built.
    int8_t displayscreens = QUARVEL_DISPLAYSCREENS;
    int8_t timedelay = QUARVEL_TIMEDELAY;
    int8_t INCLUDE_OUR_NOTES = QUARVEL_INCLUDE_OUR_NOTES;
    int8_t BitsInByte = QUARVEL_BITSINBYTE;

    // Flow flags and keys.
    int8_t finishedprogram = 0;
    int8_t returntomenu = 0;
    int8_t menurepeat = 0;
    int8_t keyhit = 0;
    int8_t F10 = 0;
    int8_t left = 0;
    int8_t right = 0;
    int8_t up = 0;
    int8_t down = 0;

    // Data file, report file and file handles.
    char inbuffer[34] = {};
    char* inputfilename = nullptr;
    char outbuffer[13] = {};
    char* outputfilename = nullptr;
    char oldinbuffer[34] = {};
    char oldoutbuffer[13] = {};
    char input_selection_criteria[34] = {};
    std::FILE* infile = nullptr;
    std::FILE* outfile = nullptr;
    // The archive file or cipher-name list being read or written.
    std::FILE* resultsfile = nullptr;
    int32_t filesize = 0;
    int8_t fileexistence = 0;
    int8_t openoutfilefail = 0;
    int8_t desmissing = 0;
    int8_t destest = 0;

    // Screen texts and scratch fields.
    int8_t messagefilename = 0;
    char message[16][111] = {};
    char name[25] = {};
    char numberbuffer[13] = {};
    ImageSlot firstimage, secondimage, thirdimage, fourthimage, fifthimage, sixthimage,
        seventhimage, eighthimage, ninthimage, tenthimage, eleventhimage;

    // Test parameters.
    int32_t N = 0;
    int32_t n = 0;
    int16_t m = 0;
    int16_t blocksize = 0;
    uint8_t mask[8] = {};
    int32_t LT = 8191;
    int32_t LLT = 8191;

    // Timing of the last run: calendar times in seconds and times of day at
    // its start and end, and the seconds it took.
    int32_t time00 = 0, time11 = 0;
    TimeOfDay time0, time1;
    double tused = 0;

    // List-chooser selections.
    int8_t current_testname_selection = 0;
    int8_t current_bitsize_selection = 0;
    int16_t current_ciphername_selection = 0;
    int8_t current_poker_handsize_selection = 6;
    int8_t current_universal_blocksize_sele = 0;
    int8_t current_handorblocksize_selectio = 0;
    int32_t current_bitsize = 0;
    int16_t current_handorblocksize = 0;
    // What the chooser committed: the chosen test's and cipher's names.
    char resultstestname[26] = {};
    char pastresultsfilename[26] = {};
    // The bit sizes and the hand or block sizes of saved results, as decimal
    // texts, items 0 ... last_item_*; the past-results retrieval fills them.
    std::vector<std::string> bitsize;
    int16_t last_item_bitsize = 0;
    std::vector<std::string> handorblocksize;
    int16_t last_item_handorblocksize = 0;
    // The past-results retrieval has drawn its test window, its size window.
    int8_t repeat0 = 0;
    int8_t repeat1 = 0;

    // Fast track and repeated-tests assessment.
    int16_t last_testresult_number = 0;
    int32_t smallestfilesize = 0;
    int8_t filetoosmallforuniversal = 0;
    int8_t filetoosmallforcomplexities = 0;
    int8_t yesno[9] = {};
    int32_t bits[8] = {};
    std::vector<std::string> testfilename;
    std::vector<float> fr, bn, cp, pk, rn, lc, un;
    std::vector<int32_t> sc;
    // The current results array of the repeated-tests assessment: the
    // probabilities being judged, entries 0 ... last_testresult_number.
    std::vector<float> rs;

    // File list of the data-file chooser.
    std::vector<std::string> llisting;
    int16_t nnumber_of_files = 0;
    int16_t iitem_length = 34;
};

struct ResultFields;

// The program state reached through the current context (context.h).
ProgramState& state();

// Puts the current context's program state and test result fields back to
// their start values, closing the files it holds open. Tests use it; the
// program itself never resets.
void reset_state();

}  // namespace quarvel
