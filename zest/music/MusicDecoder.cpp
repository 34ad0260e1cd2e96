#include "zest/music/MusicDecoder.h"

#include "zest/music/Mp3MusicDecoder.h"
#include "zest/music/OggMusicDecoder.h"
#include "zest/music/PcmMusicDecoder.h"
#include "zest/sound/SoundFileError.h"
#include "zest/sound/WavReader.h"
#include "zest/util/PathUtil.h"
#include "zest/util/StringUtil.h"

#include <cstring>

namespace Zest
{
namespace
{

// The lower-cased ".suffix" of the name's file part; empty without one.
std::string ExtensionOf(const std::string& name)
{
    const std::string file = GetFileName(name);
    const size_t dot = file.rfind('.');
    return dot == std::string::npos ? std::string() : StringToLower(file.substr(dot));
}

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
    // A file named as Ogg Vorbis or WAV that lacks that start is such a file damaged, unless it
    // begins as MPEG audio does (a tag or a frame): then it is only misnamed.
    const bool mpegStart =
        StartsWith(bytes, 0, "ID3") || (bytes.size() >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0);
    const std::string extension = ExtensionOf(name);
    if (extension == ".ogg" && !mpegStart)
        throw SoundFileError(name, "not an Ogg Vorbis stream (it does not begin with an Ogg page)");
    if (extension == ".wav" && !mpegStart)
        throw SoundFileError(name, "not a WAV file (it does not begin with a RIFF WAVE header)");
    return std::make_unique<Mp3MusicDecoder>(std::move(bytes), name);
}

} // namespace Zest
