#pragma once

#include "zest/blit/BlitSource.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Zest::blit
{

// A stored run cut to what remains of the row; a zero entry of a damaged table counts as 1.
inline int run_length(uint8_t stored, int remaining)
{
    const int run = stored == 0 ? 1 : stored;
    return run < remaining ? run : remaining;
}

// A straight run of an ARGB-bits source goes to the op's span form when it has one.
template <int Step, class Source> constexpr bool contiguous = Step == 1 && std::is_same_v<Source, PixelTable>;

// Walks one row of w source pixels from p by the runs of a run table, writing from d on;
// Step is +1 for straight and −1 for mirrored placement. Every run length is cut to what
// remains of the row, so a walk may start in the middle of a run and never reads past it.
// Op supplies copy_ok (opaque runs may take opaque()), opaque() and partial().
template <int Step, class Source, class Pixel, class Op>
inline void alpha_run_walk(const Source& src, size_t p, const uint8_t* runs, Pixel* d, int w, const Op& op)
{
    int remaining = w;
    while (remaining > 0)
    {
        const int run = run_length(runs[p], remaining);
        const uint32_t a = src.at(p) >> 24;
        if (a == 255 && op.copy_ok)
        {
            if constexpr (contiguous<Step, Source> && requires { op.opaque_span(d, src.values, run); })
                op.opaque_span(d, src.values + p, run);
            else
                for (int i = 0; i < run; ++i)
                    d[i * Step] = op.opaque(src.at(p + i));
        }
        else if (a != 0)
        {
            if constexpr (contiguous<Step, Source> && requires { op.partial_span(d, src.values, run); })
                op.partial_span(d, src.values + p, run);
            else
                for (int i = 0; i < run; ++i)
                    d[i * Step] = op.partial(d[i * Step], src.at(p + i));
        }
        p += run;
        d += run * Step;
        remaining -= run;
    }
}

// The same over the black-or-not runs: black runs are skipped, every other pixel gets op.
template <int Step, class Source, class Pixel, class Op>
inline void additive_run_walk(const Source& src, size_t p, const uint8_t* runs, Pixel* d, int w, const Op& op)
{
    int remaining = w;
    while (remaining > 0)
    {
        const int run = run_length(runs[p], remaining);
        if ((src.at(p) & 0x00FFFFFF) != 0)
        {
            if constexpr (contiguous<Step, Source> && requires { op.span(d, src.values, run); })
                op.span(d, src.values + p, run);
            else
                for (int i = 0; i < run; ++i)
                    d[i * Step] = op(d[i * Step], src.at(p + i));
        }
        p += run;
        d += run * Step;
        remaining -= run;
    }
}

} // namespace Zest::blit
