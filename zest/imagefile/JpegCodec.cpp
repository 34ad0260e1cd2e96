/*
 * Reads and writes JPEG pictures through libjpeg, whose fatal errors must not return to the
 * library. OnJpegFatal therefore jumps back to ReadGuarded or WriteGuarded, which report false,
 * and the public functions then destroy the libjpeg object on success and failure alike. Objects
 * with destructors that have to survive such a jump are owned by DecodeJPEG and SaveJPEG, outside
 * the guarded calls. DecodeJPEG turns failures into ImageFileError, while SaveJPEG returns false.
 */
#include "zest/imagefile/JpegCodec.h"

#include "zest/imagefile/ImageFileError.h"

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <vector>

namespace ImageLib
{

namespace
{

// libjpeg's error manager with its fatal exit turned into a jump back to the caller.
struct JpegErrors
{
    // Has to stay the first member: libjpeg holds a pointer to it, which OnJpegFatal casts back to
    // the whole struct.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnJpegFatal(j_common_ptr info)
{
    // The text is formatted before the jump, while the library's error details are still at hand.
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Replaces the default output to stderr. Warnings are still counted in num_warnings, which
// DecodeJPEG reads.
void OnJpegMessage(j_common_ptr) {}

void InstallErrors(jpeg_error_mgr* manager)
{
    // Fills in every handler, so the two replacements have to come after it.
    jpeg_std_error(manager);
    manager->error_exit = OnJpegFatal;
    manager->output_message = OnJpegMessage;
}

// Everything changed under setjmp lives here.
struct JpegReadState
{
    // Set for pictures refused by ReadJpeg itself, which returns normally; libjpeg's own faults
    // arrive in JpegErrors::message.
    std::string error;
    std::unique_ptr<Image> image;
    std::vector<uint8_t> row;
};

// Kept out of line so that its strings never share a frame with setjmp.
[[gnu::noinline]] void ReadJpeg(jpeg_decompress_struct* info, std::span<const uint8_t> data,
                                JpegReadState* state)
{
    jpeg_mem_src(info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(info, TRUE);
    // The size is known from the header alone, so an oversized picture is refused before any pixel
    // memory is reserved.
    if (!Image::SizeAllowed(info->image_width, info->image_height))
    {
        state->error = "JPEG size " + std::to_string(info->image_width) + " x " +
                       std::to_string(info->image_height) + " is too large";
        return;
    }
    if (info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK)
    {
        state->error = "CMYK JPEG is not read";
        return;
    }
    // A colour picture is converted by the library straight into the image's rows (blue, green,
    // red, alpha in memory is 0xAARRGGBB on this byte order), with no copy and no loop of ours.
    const bool direct = std::endian::native == std::endian::little &&
                        (info->jpeg_color_space == JCS_YCbCr || info->jpeg_color_space == JCS_RGB);
    if (direct)
        info->out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(info);
    const int components = info->output_components;
    // Without direct conversion the loops below can unpack only grey (1) or three-colour (3) rows.
    if (direct ? components != 4 : (components != 1 && components != 3))
    {
        state->error = "JPEG decodes to " + std::to_string(components) + " components";
        return;
    }
    const int width = static_cast<int>(info->output_width);
    // The loops below write every row (a cut stream's missing rows come out grey).
    state->image = std::make_unique<Image>(width, static_cast<int>(info->output_height), Image::Unfilled{});
    state->row.resize(direct ? 0 : static_cast<size_t>(width) * static_cast<size_t>(components));
    // jpeg_read_scanlines advances output_scanline, so the loop needs no counter of its own, and
    // out has to be worked out before the call.
    while (info->output_scanline < info->output_height)
    {
        uint32_t* out = state->image->GetBits() + static_cast<size_t>(info->output_scanline) * width;
        if (direct)
        {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(out);
            jpeg_read_scanlines(info, &row, 1);
            continue;
        }
        JSAMPROW row = state->row.data();
        jpeg_read_scanlines(info, &row, 1);
        const uint8_t* p = state->row.data();
        // Multiplying by 0x010101 copies the grey level into all three colours: 0x80 gives
        // 0xFF808080.
        if (components == 1)
            for (int x = 0; x < width; ++x)
                out[x] = 0xFF000000 | 0x010101u * p[x];
        else
            for (int x = 0; x < width; ++x, p += 3)
                out[x] =
                    0xFF000000 | static_cast<uint32_t>(p[0]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[2];
    }
    jpeg_finish_decompress(info);
}

// Each guarded call keeps no locals of its own, so a longjmp back into it loses nothing.
bool ReadGuarded(JpegErrors* errors, jpeg_decompress_struct* info, std::span<const uint8_t> data,
                 JpegReadState* state)
{
    // setjmp gives 0 when first called and 1 when OnJpegFatal jumps back. The jump is valid only
    // while this function is still running, so all the libjpeg reading is called from here.
    if (setjmp(errors->jump) != 0)
        return false;
    jpeg_create_decompress(info);
    ReadJpeg(info, data, state);
    return true;
}

[[gnu::noinline]] void WriteJpeg(jpeg_compress_struct* info, std::FILE* file, const Image* image, int quality,
                                 uint8_t* row)
{
    jpeg_create_compress(info);
    info->image_width = static_cast<JDIMENSION>(image->mWidth);
    info->image_height = static_cast<JDIMENSION>(image->mHeight);
    // jpeg_set_defaults chooses its settings from the input colour space, so these fields come
    // before it, and the coding and quality choices after it, or it would overwrite them.
    info->input_components = 3;
    info->in_color_space = JCS_RGB;
    jpeg_set_defaults(info);
    info->optimize_coding = TRUE;
    jpeg_set_quality(info, quality, TRUE);
    jpeg_stdio_dest(info, file);
    jpeg_start_compress(info, TRUE);
    for (int y = 0; y < image->mHeight; ++y)
    {
        const uint32_t* in = image->GetBits() + static_cast<size_t>(y) * image->mWidth;
        for (int x = 0; x < image->mWidth; ++x)
        {
            // Packs 0xAARRGGBB into red, green, blue bytes and drops the alpha: 0x80112233 becomes
            // 11, 22, 33.
            row[static_cast<size_t>(x) * 3] = static_cast<uint8_t>(in[x] >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(in[x] >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>(in[x]);
        }
        jpeg_write_scanlines(info, &row, 1);
    }
    jpeg_finish_compress(info);
}

bool WriteGuarded(JpegErrors* errors, jpeg_compress_struct* info, std::FILE* file, const Image* image,
                  int quality, uint8_t* row)
{
    if (setjmp(errors->jump) != 0)
        return false;
    WriteJpeg(info, file, image, quality, row);
    return true;
}

struct FileCloser
{
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

std::unique_ptr<Image> DecodeJPEG(std::span<const uint8_t> data, const std::string& fileName)
{
    if (data.empty())
        throw ImageFileError(fileName, "empty JPEG file");
    // Zeroed at the start, so that destroying it is valid even if its creation fails.
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    JpegReadState state;
    InstallErrors(&errors.manager);
    info.err = &errors.manager;
    const bool failed = !ReadGuarded(&errors, &info, data, &state);
    if (failed)
        state.error = errors.message;
    jpeg_destroy_decompress(&info);
    // Any partly filled image is still owned by state and is released as the exception leaves.
    if (failed || !state.error.empty())
        throw ImageFileError(fileName, "bad JPEG data: " + state.error);
    // libjpeg warns of a stream that ends early or of damaged data, and fills in the rest.
    state.image->mIncomplete = errors.manager.num_warnings > 0;
    // A member is not moved implicitly on return, and a unique_ptr cannot be copied.
    return std::move(state.image);
}

bool SaveJPEG(const std::string& fileName, const Image& image, int quality)
{
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "wb"));
    if (!file || image.mWidth <= 0 || image.mHeight <= 0 || !image.GetBits())
        return false;
    jpeg_compress_struct info{};
    JpegErrors errors{};
    InstallErrors(&errors.manager);
    info.err = &errors.manager;
    // Allocated here so that a jump out of WriteJpeg does not skip the vector's destructor.
    std::vector<uint8_t> row(static_cast<size_t>(image.mWidth) * 3);
    const bool ok = WriteGuarded(&errors, &info, file.get(), &image, quality, row.data());
    jpeg_destroy_compress(&info);
    // Flushing brings out write errors still hidden in the stdio buffer, since the result of the
    // later fclose is not looked at.
    return ok && std::fflush(file.get()) == 0;
}

} // namespace ImageLib
