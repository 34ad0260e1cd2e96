#include "zest/music/MusicDecoder.h"

#include "zest/music/Mp3MusicDecoder.h"
#include "zest/music/OggMusicDecoder.h"
#include "zest/music/PcmMusicDecoder.h"
#include "zest/sound/SoundFileError.h"
#include "zest/sound/WavReader.h"

#include <cstring>

namespace Zest
{
namespace
{

bool StartsWith(const std::vector<uint8_t>& bytes, size_t at, const char* tag)
{
    const size_t length = std::strlen(tag);
    return bytes.size() >= at + length && std::memcmp(bytes.data() + at, tag, length) == 0;
}

} // namespace

std::unique_ptr<MusicDecoder> MusicDecoder::OpenStream(std::vector<uint8_t> bytes, const std::string& name)
{
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE"))
    {
        WavReader::Result wav = WavReader::Parse(bytes, name);
        if (wav.status != WavReader::Status::Loaded || !wav.sound.format.playable())
            throw SoundFileError(name, "not a playable WAV file");
        return std::make_unique<PcmMusicDecoder>(std::move(wav.sound));
    }
    if (StartsWith(bytes, 0, "OggS"))
        return std::make_unique<OggMusicDecoder>(std::move(bytes), name);
    return std::make_unique<Mp3MusicDecoder>(std::move(bytes), name);
}

} // namespace Zest
