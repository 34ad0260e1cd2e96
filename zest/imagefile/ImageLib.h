#pragma once

#include "zest/imagefile/Image.h"
#include "zest/imagefile/JpegCodec.h"
#include "zest/imagefile/PngCodec.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace platform
{
class J2kCodec;
}

namespace ImageLib
{

// The colour of alpha-only results (an alpha companion without its main image). One per thread:
// the resource loader sets it around its own requests while other threads load images too.
extern thread_local uint32_t gAlphaComposeColor;

// The extensions tried, in this order, for an image name without one.
inline constexpr std::array<const char*, 6> kImageExtensions{".tga", ".jpg", ".gif", ".png", ".j2k", ".jp2"};

// Loads an image by extension, or tries kImageExtensions in order when the name has none;
// optionally merges the alpha companion ("_name" or "name_").
std::unique_ptr<Image> LoadImageFile(const std::string& fileName, bool lookForAlphaImage);

std::unique_ptr<Image> LoadTGA(const std::string& fileName);
std::unique_ptr<Image> LoadGIF(const std::string& fileName);
std::unique_ptr<Image> LoadPNG(const std::string& fileName);
std::unique_ptr<Image> LoadJPEG(const std::string& fileName);
std::unique_ptr<Image> LoadJ2K(const std::string& fileName);

// Why the last load on this thread failed: the file name and the fault.
const std::string& GetLastError();

// Loads the JPEG 2000 codec; null when it is absent (only those files then fail to load).
platform::J2kCodec* LoadJ2KCodec();
void FreeJ2KCodec();
// Installs a codec in place of the system's (null: none).
void SetJ2KCodec(std::unique_ptr<platform::J2kCodec> codec);

} // namespace ImageLib
