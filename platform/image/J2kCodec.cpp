/*
 * Decodes JPEG 2000 pictures from memory with OpenJPEG into 32-bit pixels. OpenCustom copies the
 * caller's stream into a byte vector, picks the format from the first bytes and returns a decoder
 * only once its header has been read. The decoder then serves the bytes to OpenJPEG through the
 * Stream callbacks, and Decode turns the separate component planes into packed rows. Its other
 * methods rely on the image that a successful Open leaves behind.
 */
#include "platform/image/J2kCodec.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <openjpeg.h>
#include <vector>

namespace platform
{

namespace
{

// Decoding allocates a buffer per component: refuse pictures beyond this many samples.
constexpr uint64_t MAX_SAMPLES = uint64_t(1) << 28;

// The position stays between 0 and the number of bytes; the callbacks subtract it from the size
// without a further check.
struct MemoryStream
{
    std::vector<uint8_t> bytes;
    size_t pos = 0;
};

OPJ_SIZE_T StreamRead(void* buffer, OPJ_SIZE_T count, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    const size_t n = std::min<size_t>(count, s->bytes.size() - s->pos);
    // OpenJPEG takes -1, not 0, as the end of the stream.
    if (n == 0)
        return static_cast<OPJ_SIZE_T>(-1);
    std::memcpy(buffer, s->bytes.data() + s->pos, n);
    s->pos += n;
    return n;
}

OPJ_OFF_T StreamSkip(OPJ_OFF_T count, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    const OPJ_OFF_T room = static_cast<OPJ_OFF_T>(s->bytes.size() - s->pos);
    // The move is cut at both ends of the data: with 10 bytes and position 8, skipping 5 moves by
    // 2 and returns 2.
    const OPJ_OFF_T n = std::clamp<OPJ_OFF_T>(count, -static_cast<OPJ_OFF_T>(s->pos), room);
    s->pos = static_cast<size_t>(static_cast<OPJ_OFF_T>(s->pos) + n);
    return n;
}

OPJ_BOOL StreamSeek(OPJ_OFF_T offset, void* user)
{
    auto* s = static_cast<MemoryStream*>(user);
    // An offset equal to the size is allowed and leaves nothing to read.
    if (offset < 0 || static_cast<uint64_t>(offset) > s->bytes.size())
        return OPJ_FALSE;
    s->pos = static_cast<size_t>(offset);
    return OPJ_TRUE;
}

// Drops the library's messages; callers learn of failures through return values alone.
void Quiet(const char*, void*) {}

class OpenJpegDecoder final : public J2kDecoder
{
public:
    explicit OpenJpegDecoder(std::vector<uint8_t> bytes, OPJ_CODEC_FORMAT format) : mFormat(format)
    {
        mData.bytes = std::move(bytes);
    }

    ~OpenJpegDecoder() override { Release(); }

    // Reads the header; false when the data is not a readable JPEG 2000 stream.
    bool Open()
    {
        // If a later step fails, whatever was created stays in the members and is freed by the
        // destructor.
        mCodec = opj_create_decompress(mFormat);
        mStream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
        if (!mCodec || !mStream)
            return false;
        opj_set_error_handler(mCodec, Quiet, nullptr);
        opj_set_warning_handler(mCodec, Quiet, nullptr);
        opj_set_info_handler(mCodec, Quiet, nullptr);
        opj_dparameters_t parameters;
        opj_set_default_decoder_parameters(&parameters);
        if (!opj_setup_decoder(mCodec, &parameters))
            return false;
        // The stream keeps a pointer to mData, so this object must not move while it is open. The
        // null free function leaves ownership of mData here.
        opj_stream_set_user_data(mStream, &mData, nullptr);
        opj_stream_set_user_data_length(mStream, mData.bytes.size());
        opj_stream_set_read_function(mStream, StreamRead);
        opj_stream_set_skip_function(mStream, StreamSkip);
        opj_stream_set_seek_function(mStream, StreamSeek);
        // Pictures without components or with an empty area are refused, so the other methods can
        // count on a positive width and height.
        return opj_read_header(mStream, mCodec, &mImage) && mImage && mImage->numcomps > 0 &&
               mImage->x1 > mImage->x0 && mImage->y1 > mImage->y0;
    }

    int GetInfo(int* width, int* height, int* components) override
    {
        *width = static_cast<int>(mImage->x1 - mImage->x0);
        *height = static_cast<int>(mImage->y1 - mImage->y0);
        if (components)
            *components = static_cast<int>(mImage->numcomps);
        return 0;
    }

    int GetResolutionDimensions(int level, int* width, int* height) override
    {
        // Each level halves the size: 1000 at level 3 gives 125. The level is limited to 31
        // because shifting an int by 32 or more is undefined.
        GetInfo(width, height, nullptr);
        *width >>= std::clamp(level, 0, 31);
        *height >>= std::clamp(level, 0, 31);
        return 0;
    }

    int Decode(uint32_t* pixels, size_t bufferSize, const char*, int pitch) override
    {
        int width = 0, height = 0;
        GetInfo(&width, &height, nullptr);
        // Checked before opj_decode, which does the large allocations. The pitch is in bytes and
        // may exceed the row's own width * 4. Three components at 9000 by 9000 make 243 million
        // samples and pass; at 10000 by 10000 they make 300 million and are refused with 1.
        if (pitch < width * 4 || bufferSize < static_cast<size_t>(pitch) * static_cast<size_t>(height) ||
            static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * mImage->numcomps > MAX_SAMPLES)
            return 1;
        if (!opj_decode(mCodec, mStream, mImage) || !opj_end_decompress(mCodec, mStream))
            return 2;
        const uint32_t count = std::min<uint32_t>(mImage->numcomps, 4);
        // Sample divides by dx and dy and reads data, so each component in use is checked once
        // before the loops.
        for (uint32_t c = 0; c < count; ++c)
            if (!mImage->comps[c].data || mImage->comps[c].dx == 0 || mImage->comps[c].dy == 0)
                return 3;
        for (int y = 0; y < height; ++y)
        {
            auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) +
                                                    static_cast<size_t>(y) * pitch);
            for (int x = 0; x < width; ++x)
            {
                // Alpha starts opaque and is replaced only when the picture has a fourth
                // component.
                std::array<uint32_t, 4> v{0, 0, 0, 255};
                for (uint32_t c = 0; c < count; ++c)
                    v[c] = Sample(mImage->comps[c], x, y);
                // Grey is repeated in the three colours, and a second component becomes alpha: 100
                // and 128 give 0x80646464.
                if (count <= 2) // grey, grey and alpha
                    v = {v[0], v[0], v[0], count == 2 ? v[1] : 255};
                row[x] = v[3] << 24 | v[0] << 16 | v[1] << 8 | v[2];
            }
        }
        return 0;
    }

private:
    // One component's value at a picture position, scaled to 8 bits.
    static uint32_t Sample(const opj_image_comp_t& comp, int x, int y)
    {
        // A component may be stored at lower resolution: with dx 2, picture column 5 reads column
        // 2. The limit keeps the last columns inside the component when the division runs past its
        // width.
        const uint32_t cx = std::min<uint32_t>(static_cast<uint32_t>(x) / comp.dx, comp.w ? comp.w - 1 : 0);
        const uint32_t cy = std::min<uint32_t>(static_cast<uint32_t>(y) / comp.dy, comp.h ? comp.h - 1 : 0);
        int64_t v = comp.data[static_cast<size_t>(cy) * comp.w + cx];
        const int prec = static_cast<int>(std::clamp<OPJ_UINT32>(comp.prec, 1, 31));
        // Moves signed values up to start at zero: for 8 bits, -128 to 127 becomes 0 to 255.
        if (comp.sgnd)
            v += int64_t(1) << (prec - 1);
        // Brings the value to 8 bits: a 12-bit 4095 is shifted right by 4 and gives 255. Lower
        // precisions are shifted left instead.
        v = prec > 8 ? v >> (prec - 8) : v << (8 - prec);
        // Decoded values can overshoot their nominal range, and a larger one would spill into the
        // neighbouring colour when packed.
        return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 255));
    }

    void Release()
    {
        if (mImage)
            opj_image_destroy(mImage);
        if (mStream)
            opj_stream_destroy(mStream);
        if (mCodec)
            opj_destroy_codec(mCodec);
        // Cleared so that a second call frees nothing twice.
        mImage = nullptr;
        mStream = nullptr;
        mCodec = nullptr;
    }

    OPJ_CODEC_FORMAT mFormat;
    MemoryStream mData;
    opj_codec_t* mCodec = nullptr;
    opj_stream_t* mStream = nullptr;
    opj_image_t* mImage = nullptr;
};

class OpenJpegCodec final : public J2kCodec
{
public:
    bool HasEntryPoint(const std::string& name) const override
    {
        static const char* const names[] = {
            "_J2K_getVersion@0", "_J2K_OpenCustom@8",   "_J2K_OpenFile@4",
            "_J2K_Close@4",      "_J2K_GetInfo@16",     "_J2K_GetResolutionDimensions@16",
            "_J2K_Decode@20",    "_J2K_getLastError@0", "_J2K_getErrorStr@4"};
        // The whole name must match, including the leading underscore and the number after "@".
        return std::find(std::begin(names), std::end(names), name) != std::end(names);
    }

    uint32_t GetVersion() const override
    {
        unsigned major = 0, minor = 0;
        std::sscanf(opj_version(), "%u.%u", &major, &minor);
        // Major goes in the top byte and minor in the next: 3 and 7 give 0x03070000. Both stay 0
        // if the text cannot be parsed.
        return (major & 0xFF) << 24 | (minor & 0xFF) << 16;
    }

    std::unique_ptr<J2kDecoder> OpenCustom(const J2kStream& stream) override
    {
        std::vector<uint8_t> bytes;
        if (stream.seek(stream.user, 0) != 0)
            return nullptr;
        for (;;)
        {
            const size_t old = bytes.size();
            bytes.resize(old + 65536);
            const int got = stream.read(bytes.data() + old, 65536, stream.user);
            // Trims the block to what was read, taking a negative result as nothing. A short read
            // ends the loop: 100000 bytes arrive as 65536 and 34464, while an exact multiple of
            // 65536 needs one more read that returns 0.
            bytes.resize(old + static_cast<size_t>(std::max(got, 0)));
            if (got < 65536)
                break;
        }
        // All the bytes are held in memory by now, so the caller's stream is closed before the
        // format is known and is not needed for decoding.
        stream.close(stream.user);
        static const uint8_t jp2Signature[12] = {0, 0, 0, 12, 'j', 'P', ' ', ' ', 0x0D, 0x0A, 0x87, 0x0A};
        static const uint8_t codestreamStart[2] = {0xFF, 0x4F};
        OPJ_CODEC_FORMAT format;
        // OpenJPEG must be told the format when the codec is created. A JP2 container and a bare
        // codestream start differently; data with neither beginning is refused before a decoder is
        // made.
        if (bytes.size() >= 12 && std::memcmp(bytes.data(), jp2Signature, 12) == 0)
            format = OPJ_CODEC_JP2;
        else if (bytes.size() >= 2 && std::memcmp(bytes.data(), codestreamStart, 2) == 0)
            format = OPJ_CODEC_J2K;
        else
            return nullptr;
        auto decoder = std::make_unique<OpenJpegDecoder>(std::move(bytes), format);
        if (!decoder->Open())
            return nullptr;
        return decoder;
    }
};

} // namespace

std::unique_ptr<J2kCodec> LoadJ2kCodec()
{
    return std::make_unique<OpenJpegCodec>();
}

} // namespace platform
