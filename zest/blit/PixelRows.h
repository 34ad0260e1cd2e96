#pragma once

#include "zest/blit/PixelBlend.h"

#include <cstdint>

// Row kernels of the memory-image drawing paths, vectorised where the processor allows. Each gives
// exactly the result of the per-pixel arithmetic named beside it (PixelBlend.h).
namespace Zest::PixelRows
{

// Every pixel becomes color.
void Fill(uint32_t* d, int count, uint32_t color);
// PixelBlend::OverS of color with alpha a (1..255) over every pixel.
void FillOver(uint32_t* d, int count, uint32_t color, uint32_t a);
// PixelBlend::OverOpaque of each source pixel with its own alpha; every source alpha is 1..254.
void BlendOverOpaque(uint32_t* d, const uint32_t* s, int count);
// PixelBlend::OverP of each source pixel with its own alpha; a pixel under a clear one stays.
void BlendOver(uint32_t* d, const uint32_t* s, int count);
// BlendOver over the rows of an area (pitches in pixels). Each source row's leading clear run is
// stepped over whole: runs holds, for each source pixel, the length of the run of like pixels
// that starts there (the run-length alpha table, same pitch as the source).
void BlendOverRows(uint32_t* d, int dPitch, const uint32_t* s, const uint8_t* runs, int sPitch, int width,
                   int height);
// PixelBlend::Modulated of each source pixel over every pixel.
void ModulateOver(uint32_t* d, const uint32_t* s, int count, const PixelBlend::Modulation& m);
// Saturating add of each source colour (its alpha ignored); the destination alpha stays.
void Add(uint32_t* d, const uint32_t* s, int count);
// Saturating add of each source colour weighted by its alpha (channel x alpha >> 8).
void AddWeighted(uint32_t* d, const uint32_t* s, int count);

} // namespace Zest::PixelRows
