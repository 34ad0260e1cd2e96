#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::ddraw
{

class MemorySurface;

// Writes 0xFFRRGGBB rows (width × height) as an 8-bit RGB PNG file, for looking at a
// frame. Throws std::runtime_error naming the file when it cannot be written.
void save_png(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels);
// The same for a surface's pixels, converted through its masks.
void save_png(const std::string& path, const MemorySurface& surface);

} // namespace platform::ddraw
