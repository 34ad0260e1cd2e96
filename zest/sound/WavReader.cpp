/*
 * Turns WAV bytes into a DecodedSound by walking the RIFF chunks in file order. The format, the
 * source stamp and the scramble byte are picked up as their chunks appear, and the first "data"
 * chunk ends the walk and returns the sound. A "dep " chunk whose stamp no longer matches its
 * source ends it early as stale. Chunks that describe the samples therefore count only when they
 * come before "data".
 */
#include "zest/sound/WavReader.h"

#include "zest/sound/ByteReader.h"
#include "zest/sound/SoundCache.h"
#include "zest/sound/SoundFileBytes.h"

#include <algorithm>
#include <cstring>

namespace Zest
{
namespace
{

bool Is(std::span<const uint8_t> tag, const char* text)
{
    return std::memcmp(tag.data(), text, 4) == 0;
}

std::string FormatText(const platform::audio::PcmFormat& format)
{
    return std::to_string(format.channels) + " channels, " + std::to_string(format.bits) + " bits, " +
           std::to_string(format.sample_rate) + " Hz";
}

} // namespace

WavReader::Result WavReader::Read(const std::string& fileName)
{
    const auto bytes = SoundFileBytes::Read(fileName);
    // An empty result carries the default status, Missing.
    if (!bytes)
        return {};
    return Parse(*bytes, fileName);
}

WavReader::Result WavReader::Parse(std::span<const uint8_t> bytes, const std::string& fileName)
{
    ByteReader in(bytes, fileName);
    if (bytes.size() < 12 || !Is(in.Bytes(4, "header"), "RIFF"))
        in.Fail("not a RIFF file");
    // The RIFF size is read only to step over it; the bounds come from the bytes really present.
    in.U32LE("header");
    if (!Is(in.Bytes(4, "header"), "WAVE"))
        in.Fail("not a WAVE file");

    Result result;
    // Without a "fmt " chunk the samples are 16-bit mono at 22,050 Hz.
    platform::audio::PcmFormat format{1, 22050, 16};
    uint8_t scramble = 0;
    while (in.Remaining() > 0)
    {
        const auto id = in.Bytes(4, "chunk header");
        const uint32_t size = in.U32LE("chunk header");
        const size_t start = in.Position();
        // Must precede subspan, whose behaviour is undefined when the range leaves the span.
        if (size > in.Remaining())
            in.Fail("chunk \"" + std::string(id.begin(), id.end()) + "\" runs past the end of the file");
        // A separate reader limited to this chunk, so a short chunk cannot take its fields from
        // the next one. The outer reader stays at the chunk's start meanwhile.
        ByteReader chunk(bytes.subspan(start, size), fileName);
        if (Is(id, "fmt "))
        {
            const uint16_t tag = chunk.U16LE("fmt chunk");
            if (tag != 1)
                in.Fail("not PCM (format tag " + std::to_string(tag) + ")");
            format.channels = chunk.U16LE("fmt chunk");
            format.sample_rate = chunk.U32LE("fmt chunk");
            // Byte rate and block alignment are skipped; the frame size is worked out from the
            // format instead.
            chunk.U32LE("fmt chunk");
            chunk.U16LE("fmt chunk");
            format.bits = chunk.U16LE("fmt chunk");
            if (!format.playable())
                in.Fail("unsupported sample format (" + FormatText(format) + ")");
        }
        else if (Is(id, "dep "))
        {
            const uint16_t length = std::min<uint16_t>(chunk.U16LE("dep chunk"), 255);
            const auto name = chunk.Bytes(length, "dep chunk");
            const uint32_t low = chunk.U32LE("dep chunk");
            const uint32_t high = chunk.U32LE("dep chunk");
            const uint64_t now = SoundCache::FileWriteTime(std::string(name.begin(), name.end()));
            // The time is stored as two 32-bit halves, low first. A source that is gone reads as
            // 0, so its cache is stale unless 0 was stored too.
            if (now != (static_cast<uint64_t>(high) << 32 | low))
                return {Status::Stale, {}};
        }
        else if (Is(id, "xor "))
            scramble = chunk.U8("xor chunk");
        else if (Is(id, "data"))
        {
            // With 16-bit stereo a frame is 4 bytes, so a chunk of 10 bytes is refused.
            if (size % format.block_align() != 0)
                in.Fail("data is not a whole number of sample frames");
            result.sound.format = format;
            result.sound.data.assign(bytes.begin() + start, bytes.begin() + start + size);
            if (scramble != 0)
                for (uint8_t& byte : result.sound.data)
                    byte ^= scramble;
            result.status = Status::Loaded;
            return result;
        }
        // Steps over the chunk's body by its declared size, which also passes over chunks of
        // unknown kinds.
        in.Seek(start + size, "chunk");
    }
    in.Fail("no data chunk");
}

} // namespace Zest
