// Built with AVX2 enabled; called only when the processor has it.
#include "framework/graphics/PixelRowKernels.h"

namespace Zest::PixelRows
{

int BlendOverOpaqueAvx2(uint32_t* d, const uint32_t* s, int count)
{
#if defined(__AVX2__)
    return BlendOverOpaqueBlocks<Avx2>(d, s, count);
#else
    (void)d;
    (void)s;
    (void)count;
    return 0;
#endif
}

} // namespace Zest::PixelRows
