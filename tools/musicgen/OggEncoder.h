#pragma once

#include <string>
#include <vector>

namespace musicgen
{

// Encodes interleaved float samples (-1..1) as an Ogg Vorbis stream with libvorbisenc. The
// stream's serial number is fixed, so the same samples always give the same bytes.
class OggEncoder
{
public:
    // Throws std::runtime_error when the encoder refuses the format.
    static std::string Encode(const std::vector<float>& samples, int channels, int sampleRate, float quality);
};

} // namespace musicgen
