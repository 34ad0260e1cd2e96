/*
 * Turns the bytes of an AU file into PCM samples. Read fetches the file and hands it to Parse,
 * which walks the big-endian header, holds its numbers against the bytes that are there and then
 * converts the samples, with MuLawSample taking mu-law codes one at a time. Faults leave through
 * ByteReader::Fail, so a bad file yields an exception and no partial sound.
 */
#include "zest/sound/AuReader.h"

#include "zest/sound/ByteReader.h"
#include "zest/sound/SoundFileBytes.h"

#include <cstring>

namespace Zest
{
namespace
{

constexpr uint32_t kUnknownSize = 0xFFFFFFFF;
constexpr uint32_t kMuLaw = 1;
constexpr uint32_t kLinear8 = 2;

} // namespace

int16_t AuReader::MuLawSample(uint8_t code)
{
    // Segments of 16 codes, each twice as coarse as the one above it.
    const int v = code | 0x80;
    const int segment = (0xFF - v) >> 4;
    const int top = 0xFF - 16 * segment;
    // Each base carries on where the finer segment ends: 0xF0 gives 15 * 2 = 30, scaled to 120,
    // and the next code, 0xEF, gives 0x20, scaled to 128.
    static constexpr int kBases[8] = {0, 0x20, 0x60, 0xE0, 0x1E0, 0x3E0, 0x7E0, 0xFE0};
    const int magnitude = (top - v) * (2 << segment) + kBases[segment];
    return static_cast<int16_t>((code >= 0x80 ? 1 : -1) * magnitude * 4);
}

std::optional<DecodedSound> AuReader::Read(const std::string& fileName)
{
    const auto bytes = SoundFileBytes::Read(fileName);
    if (!bytes)
        return std::nullopt;
    return Parse(*bytes, fileName);
}

DecodedSound AuReader::Parse(std::span<const uint8_t> bytes, const std::string& fileName)
{
    ByteReader in(bytes, fileName);
    if (bytes.size() < 4 || std::memcmp(bytes.data(), ".snd", 4) != 0)
        in.Fail("not an AU file");
    in.Skip(4, "header");
    const uint32_t offset = in.U32BE("header");
    uint32_t size = in.U32BE("header");
    const uint32_t encoding = in.U32BE("header");
    const uint32_t rate = in.U32BE("header");
    const uint32_t channels = in.U32BE("header");
    in.Seek(offset, "data offset");
    // Resolved after the seek, so that an undeclared size covers the bytes from the data offset
    // on.
    if (size == kUnknownSize)
        size = static_cast<uint32_t>(in.Remaining());
    if (size > in.Remaining())
        in.Fail("data size " + std::to_string(size) + " runs past the end of the file");
    if (encoding != kMuLaw && encoding != kLinear8)
        in.Fail("unsupported encoding " + std::to_string(encoding));

    DecodedSound sound;
    sound.format.channels = static_cast<uint16_t>(channels);
    sound.format.sample_rate = rate;
    sound.format.bits = encoding == kMuLaw ? 16 : 8;
    // Tests the full 32-bit count, since the cast above would turn 65537 channels into 1.
    if (channels > 2 || !sound.format.playable())
        in.Fail("unsupported sample format (" + std::to_string(channels) + " channels, " +
                std::to_string(rate) + " Hz)");
    if (size % channels != 0)
        in.Fail("data is not a whole number of sample frames");
    const auto samples = in.Bytes(size, "data");
    if (encoding == kMuLaw)
    {
        // Widened before doubling, as twice a 32-bit size may not fit in 32 bits.
        sound.data.resize(static_cast<size_t>(size) * 2);
        for (size_t i = 0; i < size; ++i)
        {
            const auto value = static_cast<uint16_t>(MuLawSample(samples[i]));
            sound.data[2 * i] = static_cast<uint8_t>(value & 0xFF);
            sound.data[2 * i + 1] = static_cast<uint8_t>(value >> 8);
        }
    }
    else
    {
        // AU's 8-bit samples are signed; 8-bit PCM is unsigned.
        sound.data.resize(size);
        for (size_t i = 0; i < size; ++i)
            sound.data[i] = samples[i] ^ 0x80;
    }
    return sound;
}

} // namespace Zest
