#pragma once

namespace vexilo {

// Qt's routines for solid fills (QImage::fill, QPainter::fillRect, so the
// background of every widget painted) use AVX and return with the upper
// halves of the vector registers still in use. Until something clears them,
// every SSE instruction that follows pays for it: on this project's
// reference machine, the picture code run after a paint took two to three
// times as long. Code heavy in SSE that may run after a paint, loading and
// stretching pictures, starts by clearing them. Safe anywhere: no caller
// keeps anything in the upper halves across a call.
inline void clearUpperVectorState() {
#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        __asm__ volatile("vzeroupper");
#endif
}

} // namespace vexilo
