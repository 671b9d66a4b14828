/*
 * Answers whether the 512-bit kernel forms may run, from one shared flag that a processor check
 * sets on first use and that can be raised again later only where that check passes.
 */
#include "engine/kernels/wide_vectors.h"

namespace quarvel {

namespace {

bool processor_has_them() {
#if QUARVEL_WIDE_VECTORS
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx512vbmi2") &&
           __builtin_cpu_supports("avx512vpopcntdq");
#else
    return false;
#endif
}

bool& switched_on() {
    static bool on = processor_has_them();
    return on;
}

}  // namespace

bool wide_vectors() {
    return switched_on();
}

void use_wide_vectors(bool on) {
    switched_on() = on && processor_has_them();
}

}  // namespace quarvel
