#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sfxgen
{

// The bytes of a canonical PCM WAV file: "RIFF", "WAVE", a 16-byte "fmt " chunk and "data".
class WavWriter
{
public:
    static std::string Bytes(const std::vector<int16_t>& samples, int channels, int sampleRate);
};

} // namespace sfxgen
