/*
 * Builds and writes the cache files that WavReader later accepts in place of decoding a sound
 * again. CacheName maps a sound's relative name into the cache folder, FileWriteTime gives the
 * stamp that ties a cache file to its source, and Encode lays out the chunks. Write joins the last
 * two and puts the result on disk through a temporary file.
 */
#include "zest/sound/SoundCache.h"

#include "zest/pak/PakAccess.h"
#include "zest/pak/PakEntry.h"
#include "zest/util/PathUtil.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace Zest
{
namespace
{

// 100-nanosecond intervals between 1601 and 1970.
constexpr uint64_t kUnixEpochFileTime = 116444736000000000ULL;

void Put(std::vector<uint8_t>& out, std::string_view tag)
{
    out.insert(out.end(), tag.begin(), tag.end());
}

void PutLE(std::vector<uint8_t>& out, uint64_t value, int bytes)
{
    // Lowest byte first, whatever the machine's own order: 0x1234 in two bytes becomes 34 12.
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

} // namespace

std::optional<std::string> SoundCache::CacheName(const std::string& cacheFolder, const std::string& name)
{
    // Rooted names and drive letters are refused, and so is any name of one or two characters. The
    // size test comes first, so name[1] exists when it is read.
    if (name.size() <= 2 || name[0] == '\\' || name[0] == '/' || name[1] == ':')
        return std::nullopt;
    const std::string relative = ForwardSlashes(name);
    size_t start = 0;
    while (start <= relative.size())
    {
        // Takes one path component per turn; after the last one, find gives npos and min turns it
        // into the end of the string. Only a component that is exactly ".." is refused: "a/../b"
        // fails at its second part, while "a..b" passes.
        const size_t end = std::min(relative.find('/', start), relative.size());
        if (relative.compare(start, end - start, "..") == 0)
            return std::nullopt;
        start = end + 1;
    }
    return ForwardSlashes(cacheFolder) + "/" + relative + ".wav";
}

uint64_t SoundCache::FileWriteTime(const std::string& name)
{
    // An archive entry has its own time, so a patch archive that replaces the sound makes
    // the cache stale.
    if (const PakFilePtr file = PakFOpen(name, "rb"); file && file->Entry())
        return file->Entry()->fileTime;
    // The error code overload keeps a missing file from throwing; it ends up as time 0.
    std::error_code error;
    const auto time = std::filesystem::last_write_time(ForwardSlashes(name), error);
    if (error)
        return 0;
    // File times count 100 ns steps, so nanoseconds are divided by 100 before the shift to 1601.
    // One second after the start of 1970 gives 116444736010000000.
    const auto since1970 = std::chrono::file_clock::to_sys(time).time_since_epoch();
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since1970).count() /
                                 100) +
           kUnixEpochFileTime;
}

std::vector<uint8_t> SoundCache::Encode(const platform::audio::PcmFormat& format,
                                        std::span<const uint8_t> samples, const std::string& sourceName,
                                        uint64_t sourceTime, uint8_t scramble)
{
    const auto size = static_cast<uint32_t>(samples.size());
    const uint16_t blockAlign = format.block_align();
    const auto nameLength = static_cast<uint16_t>(sourceName.size());
    std::vector<uint8_t> out;
    // Everything but the name and the samples takes 71 bytes: 12 for the RIFF header, 24 for "fmt
    // ", 18 for "dep ", 9 for "xor " and 8 for the "data" header.
    out.reserve(71 + nameLength + size);
    Put(out, "RIFF");
    PutLE(out, size + 36, 4);
    Put(out, "WAVE");
    Put(out, "fmt ");
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);
    PutLE(out, format.channels, 2);
    PutLE(out, format.sample_rate, 4);
    PutLE(out, static_cast<uint64_t>(blockAlign) * format.sample_rate, 4);
    PutLE(out, blockAlign, 2);
    PutLE(out, format.bits, 2);
    Put(out, "dep ");
    // The 10 covers the two length bytes and the eight bytes of the time.
    PutLE(out, nameLength + 10u, 4);
    PutLE(out, nameLength, 2);
    out.insert(out.end(), sourceName.begin(), sourceName.begin() + nameLength);
    PutLE(out, sourceTime, 8);
    // Must come before "data": WavReader returns at the data chunk and unscrambles with the byte
    // it has met by then.
    Put(out, "xor ");
    PutLE(out, 1, 4);
    out.push_back(scramble);
    Put(out, "data");
    PutLE(out, size, 4);
    // XOR undoes itself: with 0x5A, 0x10 is stored as 0x4A, and the same step on reading gives
    // 0x10 back.
    for (const uint8_t byte : samples)
        out.push_back(byte ^ scramble);
    return out;
}

bool SoundCache::Write(const std::string& cacheName, const platform::audio::PcmFormat& format,
                       std::span<const uint8_t> samples, const std::string& sourceName)
{
    const std::vector<uint8_t> bytes =
        Encode(format, samples, sourceName, FileWriteTime(sourceName), kScramble);
    // Written aside and renamed, so a reader never sees half a file.
    const std::string temporary = cacheName + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered bytes may fail to reach the disk only at the close, so its result counts as well.
    // Closing comes first in the test, so it happens even after a short write.
    if (std::fclose(file) != 0 || !written)
    {
        std::remove(temporary.c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, cacheName, error);
    return !error;
}

} // namespace Zest
