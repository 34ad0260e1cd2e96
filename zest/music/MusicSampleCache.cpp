/*
 * Loads a song as decoded samples, keeping a WAV copy so that later loads can skip the Ogg
 * decoding. Load derives the cache name, returns the cached copy if it is fresh and readable, and
 * otherwise decodes the source and writes the copy anew. Sound file faults met on the way are
 * logged rather than thrown, and a song that cannot be decoded gives an empty result.
 */
#include "zest/music/MusicSampleCache.h"

#include "platform/files/AtomicFileReplace.h"
#include "zest/sound/OggReader.h"
#include "zest/sound/SoundCache.h"
#include "zest/sound/SoundFileError.h"
#include "zest/sound/WavReader.h"
#include "zest/util/PathUtil.h"

#include <cstdio>
#include <filesystem>
#include <new>

namespace Zest
{
namespace
{

void PutTag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

// Lowest byte first, as WAV requires: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
void PutLE(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void Log(const std::string& text)
{
    std::fprintf(stderr, "%s\n", text.c_str());
}

} // namespace

std::optional<std::string> MusicSampleCache::CacheName(const std::string& name) const
{
    // An absolute name keeps its folders below the cache folder, without its root.
    std::string relative = ForwardSlashes(name);
    // "C:/music/a" becomes "music/a": the drive goes first, then the leading slashes. A name of
    // slashes alone becomes empty, as the search then gives npos and erase takes everything.
    if (relative.size() >= 2 && relative[1] == ':')
        relative.erase(0, 2);
    relative.erase(0, relative.find_first_not_of('/'));
    return SoundCache::CacheName(folder_, relative);
}

std::vector<uint8_t> MusicSampleCache::Encode(const platform::audio::PcmFormat& format,
                                              std::span<const uint8_t> samples)
{
    const auto size = static_cast<uint32_t>(samples.size());
    std::vector<uint8_t> out;
    out.reserve(44 + samples.size());
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, so it is the 44-byte header less 8,
    // plus the samples: 1000 sample bytes give 1036.
    PutLE(out, size + 36u, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);
    PutLE(out, format.channels, 2);
    PutLE(out, format.sample_rate, 4);
    // Bytes per second: blocks of 4 bytes at 44100 Hz give 176400.
    PutLE(out, static_cast<uint64_t>(format.block_align()) * format.sample_rate, 4);
    PutLE(out, format.block_align(), 2);
    PutLE(out, format.bits, 2);
    PutTag(out, "data");
    PutLE(out, size, 4);
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

// Only a source strictly newer than the cache makes it stale; equal write times count as fresh. An
// empty result sends Load on to the decoder.
std::optional<DecodedSound> MusicSampleCache::ReadFresh(const std::string& cacheName,
                                                        const std::string& sourceName) const
{
    if (!std::filesystem::exists(cacheName))
        return std::nullopt;
    // A source changed since the cache was written makes the cache stale.
    if (SoundCache::FileWriteTime(sourceName) > SoundCache::FileWriteTime(cacheName))
        return std::nullopt;
    try
    {
        WavReader::Result cached = WavReader::Read(cacheName);
        if (cached.status == WavReader::Status::Loaded)
            return std::move(cached.sound);
    }
    catch (const SoundFileError& error)
    {
        // A broken cache file is decoded afresh and written over.
        Log(error.what());
    }
    return std::nullopt;
}

void MusicSampleCache::Write(const std::string& cacheName, const DecodedSound& sound)
{
    const std::vector<uint8_t> bytes = Encode(sound.format, sound.data);
    // A cache that cannot be written only costs the next load a new decode.
    platform::AtomicFileReplace replace(cacheName);
    // Commit only follows a write that reported success, so incomplete data is not committed as
    // the cache file.
    if (replace.write(bytes.data(), bytes.size()))
        replace.commit();
}

std::optional<DecodedSound> MusicSampleCache::Load(const std::string& name) const
{
    const std::string sourceName = name + ".ogg";
    const std::optional<std::string> cacheName = CacheName(name);
    // Without a cache name the song is still decoded, but nothing is looked up or written.
    if (cacheName)
        if (std::optional<DecodedSound> cached = ReadFresh(*cacheName, sourceName))
            return cached;
    try
    {
        std::optional<DecodedSound> sound = OggReader::Read(sourceName);
        if (sound && cacheName)
            Write(*cacheName, *sound);
        return sound;
    }
    catch (const SoundFileError& error)
    {
        Log(error.what());
    }
    catch (const std::bad_alloc&)
    {
        Log(sourceName + ": out of memory");
    }
    return std::nullopt;
}

} // namespace Zest
