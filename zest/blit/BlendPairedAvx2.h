#pragma once

#include <cstdint>

// BlendArgb paired on 32 bits, eight pixels a step, for processors with AVX2.
namespace Zest::blit::avx2
{

// Whole blocks of eight only; returns how many pixels it did (0 without AVX2).
int blend_paired(uint32_t* d, const uint32_t* s, int count);

} // namespace Zest::blit::avx2
