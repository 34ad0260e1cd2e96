#pragma once

#include "zest/imagefile/Image.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace ImageLib
{

// Reads a greyscale or colour JPEG into opaque 0xFFRRGGBB pixels. Throws ImageFileError.
std::unique_ptr<Image> DecodeJPEG(std::span<const uint8_t> data, const std::string& fileName);

// Writes the picture's colour (alpha dropped) at a libjpeg quality of 0..100.
bool SaveJPEG(const std::string& fileName, const Image& image, int quality);

} // namespace ImageLib
