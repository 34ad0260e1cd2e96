// Built with AVX2 enabled; called only when the processor has it. The fills do whole blocks only
// and return how many pixels they did; the blend does the whole row.
#include "zest/graphics/PixelBlend.h"
#include "zest/graphics/PixelRowKernels.h"

namespace Zest::PixelRows
{

#if defined(__AVX2__)

void BlendOverOpaqueAvx2(uint32_t* d, const uint32_t* s, int count)
{
    BlendOverOpaqueRow<Avx2>(d, s, count);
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

// Built without AVX2: the fills leave it all to the narrower kernels.
void BlendOverOpaqueAvx2(uint32_t* d, const uint32_t* s, int count)
{
    for (int i = 0; i < count; ++i)
        d[i] = PixelBlend::OverOpaque(d[i], s[i], s[i] >> 24);
}
int FillAvx2(uint32_t*, int, uint32_t)
{
    return 0;
}
int FillOverOpaqueAvx2(uint32_t*, int, uint32_t, uint32_t)
{
    return 0;
}

#endif

} // namespace Zest::PixelRows
