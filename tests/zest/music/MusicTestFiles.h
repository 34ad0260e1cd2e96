#pragma once

#include "zest/sound/SoundTestFiles.h"

#include <string>
#include <vector>

// Music files built byte by byte.
namespace musictest
{

// A four-channel module of one pattern at one tick per row (64 rows of 20 ms: 1.28 s): a square
// wave note starts on the first two channels at the first row and holds to the end.
inline std::vector<uint8_t> SquareModule()
{
    std::string mod(20, '\0'); // title
    for (int s = 0; s < 31; ++s)
    {
        std::string header(30, '\0');
        if (s == 0)
        {
            header[22] = 0;
            header[23] = 32; // length in words
            header[25] = 64; // volume
            header[27] = 0;  // loop start
            header[29] = 32; // loop length in words
        }
        mod += header;
    }
    mod += '\x01';                 // song length
    mod += '\x7F';                 // restart
    mod += std::string(128, '\0'); // orders: pattern 0
    mod += "M.K.";
    std::string pattern(64 * 4 * 4, '\0');
    const auto note = [&](int channel, int period, int effect, int param)
    {
        char* cell = &pattern[channel * 4];
        cell[0] = static_cast<char>(((1 & 0xF0)) | ((period >> 8) & 0x0F));
        cell[1] = static_cast<char>(period & 0xFF);
        cell[2] = static_cast<char>(((1 & 0x0F) << 4) | effect);
        cell[3] = static_cast<char>(param);
    };
    note(0, 428, 0xF, 1); // speed 1
    note(1, 428, 0, 0);
    mod += pattern;
    for (int i = 0; i < 64; ++i)
        mod += static_cast<char>(i < 32 ? 100 : -100);
    return {mod.begin(), mod.end()};
}

// A 16-bit WAV file of the given samples.
inline std::vector<uint8_t> Wav(uint16_t channels, uint32_t rate, const std::vector<int16_t>& samples)
{
    std::string data;
    for (const int16_t s : samples)
        data += soundtest::LE(static_cast<uint16_t>(s), 2);
    const std::string file =
        soundtest::Riff(soundtest::Fmt(1, channels, rate, 16) + soundtest::Chunk("data", data));
    return {file.begin(), file.end()};
}

} // namespace musictest
