/*
 * Assembles a tiny WAV file at compile time and writes it to a path on request. The builder
 * appends fields in call order, so the sequence of calls in silent_wav is the layout of the file.
 * The writer sends those bytes in three parts through one handle.
 */
#include "lumo/sound/EmptyWav.h"

#include "platform/files/FileHandle.h"
#include "tavok/diag/ProfileScope.h"
#include "tavok/fs/Folders.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace tavok::lumo
{
namespace
{

// 12 bytes of RIFF header, 8 + 18 of format chunk and 8 + 4 of data chunk; the array has no room
// for another field unless this grows.
constexpr std::size_t wav_size = 50;

class WavBytes
{
public:
    constexpr void text(std::string_view four)
    {
        for (const char c : four)
            bytes_[used_++] = static_cast<uint8_t>(c);
    }
    constexpr void u16(uint16_t value)
    {
        // Low byte first, as RIFF requires: 22050 is 0x5622 and is stored as 0x22, 0x56.
        bytes_[used_++] = static_cast<uint8_t>(value);
        bytes_[used_++] = static_cast<uint8_t>(value >> 8);
    }
    constexpr void u32(uint32_t value)
    {
        u16(static_cast<uint16_t>(value));
        u16(static_cast<uint16_t>(value >> 16));
    }
    constexpr const std::array<uint8_t, wav_size>& bytes() const { return bytes_; }

private:
    std::array<uint8_t, wav_size> bytes_{};
    std::size_t used_ = 0;
};

constexpr std::array<uint8_t, wav_size> silent_wav()
{
    WavBytes wav;
    wav.text("RIFF");
    // The RIFF size counts only what follows this field, here 42 bytes.
    wav.u32(wav_size - 8);
    wav.text("WAVE");
    wav.text("fmt ");
    wav.u32(18);
    wav.u16(1); // PCM
    wav.u16(1); // mono
    wav.u32(22050);
    // Bytes per second: 22050 mono samples of 2 bytes each.
    wav.u32(44100);
    wav.u16(2);
    wav.u16(16);
    wav.u16(18); // the extra-size field
    wav.text("data");
    wav.u32(4);
    wav.u32(0);
    return wav.bytes();
}

constexpr std::array<uint8_t, wav_size> silent_wav_bytes = silent_wav();

} // namespace

bool create_empty_wav(const std::string& path)
{
    ProfileScope scope("create_empty_wav()");
    create_directories(path);
    // create_new makes the open fail on an existing file, so a real sound is not overwritten.
    const platform::FileOpenResult opened =
        platform::open_file(path, platform::FileAccess::write, platform::FileCreation::create_new);
    if (opened.handle < 0)
        return false;
    // The header, the format chunk and the samples.
    bool written = true;
    std::size_t at = 0;
    for (const std::size_t part : {20u, 18u, 12u})
    {
        written =
            written && platform::write_file(opened.handle, silent_wav_bytes.data() + at, part).error == 0;
        at += part;
    }
    // The close stands before the check of written, so the handle is closed after a failed write
    // too.
    return platform::close_file(opened.handle) == 0 && written;
}

} // namespace tavok::lumo
