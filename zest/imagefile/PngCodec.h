#pragma once

#include "zest/imagefile/Image.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace ImageLib
{

// Reads any PNG into 0xAARRGGBB: palettes and low-bit grey expanded, transparency to alpha,
// 16-bit channels reduced to 8, interlaced files de-interlaced. Throws ImageFileError.
std::unique_ptr<Image> DecodePNG(std::span<const uint8_t> data, const std::string& fileName);

// Writes an 8-bit RGBA PNG; false when the file cannot be written.
bool SavePNG(const std::string& fileName, const Image& image);

} // namespace ImageLib
