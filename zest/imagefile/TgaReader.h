#pragma once

#include "zest/imagefile/Image.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace ImageLib
{

// Reads uncompressed 32-bit true-colour TGA data. Throws ImageFileError naming fileName.
std::unique_ptr<Image> DecodeTGA(std::span<const uint8_t> data, const std::string& fileName);

} // namespace ImageLib
