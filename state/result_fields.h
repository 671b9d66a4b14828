// The test result fields: the numbers of the last completed run of any test,
// as text for the screens and the archive, and as values for the curves.
#pragma once

#include <cstdint>

namespace quarvel {

struct ResultFields {
    char str0[20] = {};
    char str00[20] = {};
    char str1[20] = {}, str2[20] = {}, str3[20] = {}, str4[20] = {}, str5[20] = {}, str6[20] = {},
         str7[20] = {}, str8[20] = {}, str9[20] = {}, str10[20] = {}, str11[20] = {};
    char des0[20] = {};
    char des1[20] = {}, des2[20] = {}, des3[20] = {}, des4[20] = {}, des5[20] = {}, des6[20] = {},
         des7[20] = {}, des8[20] = {}, des9[20] = {}, des10[20] = {}, des11[20] = {};
    float ta_pr = 0;

    // Chi-square fields.
    float chiprob = 0;
    float chichi = 0;
    int16_t chinu = 0;
    float chidiv2 = 0;
    float nudiv2 = 0;
    int16_t chistart = 0;
    int16_t chiheight = 0;
    int16_t chixaxis = 0;

    int32_t cx_count = 0;
    int32_t avglc = 0;
    float muspecific = 0;
    float omegaspecific = 0;
    float muspecific1 = 0;
    float omegaspecific1 = 0;
    int8_t Fgt9 = 0;
    char timedate[9] = {};
};

// The result fields reached through the current context (context.h).
ResultFields& fields();

}  // namespace quarvel
