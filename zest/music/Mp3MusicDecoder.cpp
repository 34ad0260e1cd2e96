/*
 * Decodes an MPEG audio file held in memory into 16-bit samples, pulled block by block. The
 * constructor opens a libmpg123 handle over the byte cursor, settles the rate and channel count,
 * and throws when any of that fails, so Read and Seek work on an opened stream. The library
 * fetches its input through two callbacks that are given the cursor's address, which is why the
 * cursor must stay in place as long as the handle lives.
 */
#include "zest/music/Mp3MusicDecoder.h"

#include "zest/sound/SoundFileError.h"

#include <mpg123.h>

namespace Zest
{
namespace
{

mpg123_ssize_t ReadBytes(void* source, void* buffer, size_t size)
{
    return static_cast<mpg123_ssize_t>(static_cast<ByteCursor*>(source)->Read(buffer, size));
}

// libmpg123 expects a seek to return the new absolute position, as lseek does, and a negative
// value on failure.
off_t SeekBytes(void* source, off_t offset, int origin)
{
    auto* cursor = static_cast<ByteCursor*>(source);
    return cursor->Seek(offset, origin) ? static_cast<off_t>(cursor->Tell()) : -1;
}

} // namespace

Mp3MusicDecoder::Mp3MusicDecoder(std::vector<uint8_t> bytes, const std::string& name)
    : cursor_(std::move(bytes))
{
    int error = MPG123_OK;
    handle_ = mpg123_new(nullptr, &error);
    if (!handle_)
        throw SoundFileError(name, "the MP3 decoder cannot start");
    // The destructor does not run for an object whose constructor throws, so the handle is freed
    // here before the throw.
    const auto fail = [&](const std::string& fault)
    {
        mpg123_delete(handle_);
        handle_ = nullptr;
        throw SoundFileError(name, fault);
    };
    mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    // Only 16-bit output, at whatever rate and channel count the file has.
    mpg123_format_none(handle_);
    const long* rates = nullptr;
    size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle_, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    if (mpg123_replace_reader_handle(handle_, ReadBytes, SeekBytes, nullptr) != MPG123_OK ||
        mpg123_open_handle(handle_, &cursor_) != MPG123_OK)
        fail("cannot be opened as MPEG audio");
    long rate = 0;
    int channels = 0;
    int encoding = 0;
    if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK)
        fail("not an MPEG audio stream (" + std::string(mpg123_strerror(handle_)) + ")");
    if (channels < 1 || channels > 2 || encoding != MPG123_ENC_SIGNED_16)
        fail("unsupported sample format");
    // The format is kept: a stream that changes it ends there.
    mpg123_format_none(handle_);
    mpg123_format(handle_, rate, channels, encoding);
    rate_ = static_cast<uint32_t>(rate);
    channels_ = static_cast<uint16_t>(channels);
}

Mp3MusicDecoder::~Mp3MusicDecoder()
{
    if (handle_)
    {
        mpg123_close(handle_);
        mpg123_delete(handle_);
    }
}

uint32_t Mp3MusicDecoder::Read(int16_t* out, uint32_t frames)
{
    // mpg123_read counts bytes: 512 stereo frames are 2048 of them. Bytes delivered along with an
    // end or error result still count towards the returned frames.
    const size_t frameBytes = channels_ * 2u;
    size_t done = 0;
    while (done < frames * frameBytes)
    {
        size_t got = 0;
        const int result = mpg123_read(handle_, reinterpret_cast<unsigned char*>(out) + done,
                                       frames * frameBytes - done, &got);
        done += got;
        if (result != MPG123_OK || got == 0)
            break;
    }
    return static_cast<uint32_t>(done / frameBytes);
}

bool Mp3MusicDecoder::Seek(uint64_t frame)
{
    return mpg123_seek(handle_, static_cast<off_t>(frame), SEEK_SET) >= 0;
}

} // namespace Zest
