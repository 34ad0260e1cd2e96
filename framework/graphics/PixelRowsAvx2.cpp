// Built with AVX2 enabled; called only when the processor has it. Each does whole blocks only
// and returns how many pixels it did.
#include "framework/graphics/PixelRowKernels.h"

namespace Zest::PixelRows
{

#if defined(__AVX2__)

int BlendOverOpaqueAvx2(uint32_t* d, const uint32_t* s, int count)
{
    return BlendOverOpaqueBlocks<Avx2>(d, s, count);
}

int FillAvx2(uint32_t* d, int count, uint32_t color)
{
    return FillBlocks<Avx2>(d, count, color);
}

int FillOverOpaqueAvx2(uint32_t* d, int count, uint32_t color, uint32_t a)
{
    return FillOverOpaqueBlocks<Avx2>(d, count, color, a);
}

#else

// Built without AVX2: nothing done here, the narrower kernels do it all.
int BlendOverOpaqueAvx2(uint32_t*, const uint32_t*, int) { return 0; }
int FillAvx2(uint32_t*, int, uint32_t) { return 0; }
int FillOverOpaqueAvx2(uint32_t*, int, uint32_t, uint32_t) { return 0; }

#endif

} // namespace Zest::PixelRows
