/*
 * Builds a whole WAV file in memory, header fields first and samples after, with Put laying out
 * each number.
 */
#include "WavWriter.h"

namespace sfxgen
{

namespace
{

// Lowest byte first, whatever the host's byte order: 22050 (0x5622) in 4 bytes gives 22 56 00 00.
void Put(std::string& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

std::string WavWriter::Bytes(const std::vector<int16_t>& samples, int channels, int sampleRate)
{
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    std::string out = "RIFF";
    // Counts what follows this field: 4 for "WAVE", 24 for the "fmt " chunk, 8 for the data
    // header.
    Put(out, 36 + dataSize, 4);
    out += "WAVEfmt ";
    Put(out, 16, 4);
    Put(out, 1, 2); // PCM
    Put(out, static_cast<uint32_t>(channels), 2);
    Put(out, static_cast<uint32_t>(sampleRate), 4);
    Put(out, static_cast<uint32_t>(sampleRate * channels * 2), 4);
    Put(out, static_cast<uint32_t>(channels * 2), 2);
    Put(out, 16, 2);
    out += "data";
    Put(out, dataSize, 4);
    for (const int16_t s : samples)
        Put(out, static_cast<uint16_t>(s), 2);
    return out;
}

} // namespace sfxgen
