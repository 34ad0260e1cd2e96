/*
 * Turns packed pixels into a PNG file through libpng. The surface overload first converts its
 * pixels into a vector without row padding, then hands that to the vector overload, which does all
 * the file work. libpng reports errors by jumping back to a setjmp point, while failures leave
 * here as exceptions that carry the path.
 */
#include "platform/ddraw/PngCapture.h"

#include "platform/ddraw/MemorySurface.h"

#include <cstdio>
#include <memory>
#include <png.h>
#include <stdexcept>

namespace platform::ddraw
{
namespace
{
struct FileCloser
{
    void operator()(FILE* f) const { std::fclose(f); }
};

std::runtime_error failure(const std::string& path, const char* what)
{
    return std::runtime_error(path + ": " + what);
}
} // namespace

void save_png(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels)
{
    // Checked before the file is opened, because "wb" empties a file already there. Pixels past
    // width × height are ignored.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<size_t>(width) * height)
        throw failure(path, "no picture to write");
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file)
        throw failure(path, "cannot create the file");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info)
    {
        // Also reached with png null, which libpng accepts here.
        png_destroy_write_struct(&png, nullptr);
        throw failure(path, "out of memory");
    }
    // Built before setjmp, since a jump back must not skip the destructor of an object made after
    // it.
    std::vector<png_byte> row(static_cast<size_t>(width) * 3);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        throw failure(path, "write error");
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            const uint32_t p = pixels[static_cast<size_t>(y) * width + x];
            // 0xFF123456 becomes the bytes 0x12, 0x34, 0x56; the alpha byte is dropped.
            row[x * 3] = static_cast<png_byte>(p >> 16);
            row[x * 3 + 1] = static_cast<png_byte>(p >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(p);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // stdio may still hold the last bytes, so a full disk can show up only at this flush.
    if (std::fflush(file.get()) != 0)
        throw failure(path, "write error");
}

void save_png(const std::string& path, const MemorySurface& surface)
{
    const int w = static_cast<int>(surface.width());
    const int h = static_cast<int>(surface.height());
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[static_cast<size_t>(y) * w + x] = surface.pixel_argb(x, y);
    save_png(path, w, h, pixels);
}

} // namespace platform::ddraw
