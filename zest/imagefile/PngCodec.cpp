#include "zest/imagefile/PngCodec.h"

#include "zest/imagefile/ImageFileError.h"

#include <cstdio>
#include <cstring>
#include <png.h>
#include <vector>

namespace ImageLib
{

namespace
{

// Limits for chunks the decoder keeps (libpng's own default, whatever its build says) and for
// how many ancillary chunks it stores.
constexpr png_alloc_size_t kMaxChunkBytes = 8000000;
constexpr png_uint_32 kMaxStoredChunks = 128;
// No deflate stream inflates to more than 1032 times its size: a picture that needs more
// bytes than that cannot be in the file, and is refused before its buffers are made.
constexpr uint64_t kMaxInflateRatio = 1032;

// Everything a libpng call may change lives here, so that nothing a longjmp skips over is lost.
struct PngReadState
{
    std::span<const uint8_t> data;
    size_t pos = 0;
    std::string error;
    std::unique_ptr<Image> image;
    std::vector<png_bytep> rows;
};

void OnPngError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<std::string*>(png_get_error_ptr(png));
    *state = message ? message : "libpng error";
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void ReadFromMemory(png_structp png, png_bytep out, size_t length)
{
    auto* state = static_cast<PngReadState*>(png_get_io_ptr(png));
    if (state->data.size() - state->pos < length)
        png_error(png, "Read Error");
    std::memcpy(out, state->data.data() + state->pos, length);
    state->pos += length;
}

// Sets up the transformations and reads every row; runs under the caller's setjmp.
// Kept out of line so that its strings never share a frame with setjmp.
[[gnu::noinline]] void ReadPng(png_structp png, png_infop info, PngReadState* state)
{
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (!Image::SizeAllowed(width, height))
    {
        state->error = "PNG size " + std::to_string(width) + " x " + std::to_string(height) + " is too large";
        png_longjmp(png, 1);
    }
    const uint64_t pixelBytes =
        uint64_t(width) * height * png_get_channels(png, info) * uint64_t(bitDepth) / 8;
    if (pixelBytes > (state->data.size() - state->pos) * kMaxInflateRatio + 4096)
    {
        state->error =
            "PNG data is too short for " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
        png_longjmp(png, 1);
    }
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4)
    {
        state->error = "PNG rows do not come out as 4 bytes per pixel";
        png_longjmp(png, 1);
    }
    // Every pass reads every row, so every pixel is written: no need to fill them first.
    state->image =
        std::make_unique<Image>(static_cast<int>(width), static_cast<int>(height), Image::Unfilled{});
    state->rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        state->rows[y] =
            reinterpret_cast<png_bytep>(state->image->GetBits() + static_cast<size_t>(y) * width);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, state->rows[y], nullptr);
    png_read_end(png, nullptr);
}

// Each guarded call keeps no locals of its own, so a longjmp back into it loses nothing.
bool ReadGuarded(png_structp png, png_infop info, PngReadState* state)
{
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    ReadPng(png, info, state);
    return true;
}

[[gnu::noinline]] void WritePng(png_structp png, png_infop info, std::FILE* file, const Image* image)
{
    png_init_io(png, file);
    png_color_8 sigBits{8, 8, 8, 8, 8};
    png_set_sBIT(png, info, &sigBits);
    png_set_bgr(png);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image->mWidth), static_cast<png_uint_32>(image->mHeight),
                 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image->mHeight; ++y)
    {
        auto row = reinterpret_cast<png_bytep>(const_cast<uint32_t*>(image->GetBits()) +
                                               static_cast<size_t>(y) * image->mWidth);
        png_write_rows(png, &row, 1);
    }
    png_write_end(png, info);
}

bool WriteGuarded(png_structp png, png_infop info, std::FILE* file, const Image* image)
{
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    WritePng(png, info, file, image);
    return true;
}

struct FileCloser
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

std::unique_ptr<Image> DecodePNG(std::span<const uint8_t> data, const std::string& fileName)
{
    PngReadState state;
    state.data = data;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state.error, OnPngError, OnPngWarning);
    if (!png)
        throw ImageFileError(fileName, "cannot create the PNG reader");
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw ImageFileError(fileName, "cannot create the PNG reader");
    }
    png_set_read_fn(png, &state, ReadFromMemory);
    png_set_user_limits(png, static_cast<png_uint_32>(Image::MAX_PIXELS),
                        static_cast<png_uint_32>(Image::MAX_PIXELS));
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_chunk_cache_max(png, kMaxStoredChunks);
    // Each chunk's CRC already guards the compressed pixels; the stream's own sum is work twice.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    // Texts are never used: skip them, whatever size they claim.
    static constexpr png_byte kTextChunks[] = {'t', 'E', 'X', 't', 0,   'z', 'T', 'X',
                                               't', 0,   'i', 'T', 'X', 't', 0};
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kTextChunks, 3);
    const bool ok = ReadGuarded(png, info, &state);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok)
        throw ImageFileError(fileName, "bad PNG data: " + state.error);
    return std::move(state.image);
}

bool SavePNG(const std::string& fileName, const Image& image)
{
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "wb"));
    if (!file || image.mWidth <= 0 || image.mHeight <= 0 || !image.GetBits())
        return false;
    std::string error;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const bool ok = WriteGuarded(png, info, file.get(), &image);
    png_destroy_write_struct(&png, &info);
    return ok && std::fflush(file.get()) == 0;
}

} // namespace ImageLib
