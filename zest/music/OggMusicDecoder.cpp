/*
 * Decodes an Ogg Vorbis song held in memory into interleaved 16-bit samples with the Tremor
 * library. The constructor opens the stream and fixes rate and channel count, after which Read and
 * Seek share one position inside vorbis_. The library fetches its bytes through the three
 * callbacks, which work on cursor_, so cursor_ must keep its address as long as the stream is
 * open.
 */
#include "zest/music/OggMusicDecoder.h"

#include "zest/sound/SoundFileError.h"

#include <tremor/ivorbisfile.h>

namespace Zest
{
namespace
{

size_t ReadBytes(void* buffer, size_t size, size_t count, void* source)
{
    return size == 0 ? 0 : static_cast<ByteCursor*>(source)->Read(buffer, size * count) / size;
}

int SeekBytes(void* source, ogg_int64_t offset, int origin)
{
    return static_cast<ByteCursor*>(source)->Seek(offset, origin) ? 0 : -1;
}

long TellBytes(void* source)
{
    return static_cast<long>(static_cast<ByteCursor*>(source)->Tell());
}

} // namespace

OggMusicDecoder::OggMusicDecoder(std::vector<uint8_t> bytes, const std::string& name)
    : cursor_(std::move(bytes)), vorbis_(std::make_unique<OggVorbis_File>())
{
    // No close callback is given, since cursor_ is a member and goes with the decoder.
    const ov_callbacks callbacks{ReadBytes, SeekBytes, nullptr, TellBytes};
    const int opened = ov_open_callbacks(&cursor_, vorbis_.get(), nullptr, 0, callbacks);
    if (opened < 0)
    {
        vorbis_.reset();
        throw SoundFileError(name, "not a readable Ogg Vorbis stream (error " + std::to_string(opened) + ")");
    }
    const vorbis_info* info = ov_info(vorbis_.get(), -1);
    if (!info || info->channels < 1 || info->channels > 2 || info->rate < 1000 || info->rate > 200000)
    {
        // A throwing constructor skips the destructor, so the opened stream is released here.
        ov_clear(vorbis_.get());
        vorbis_.reset();
        throw SoundFileError(name, "unsupported sample format");
    }
    rate_ = static_cast<uint32_t>(info->rate);
    channels_ = static_cast<uint16_t>(info->channels);
}

OggMusicDecoder::~OggMusicDecoder()
{
    if (vorbis_)
        ov_clear(vorbis_.get());
}

uint32_t OggMusicDecoder::Read(int16_t* out, uint32_t frames)
{
    uint32_t done = 0;
    int holes = 0;
    while (done < frames)
    {
        int stream = 0;
        // ov_read counts in bytes: 100 stereo frames ask for 400, and it may return fewer, hence
        // the loop.
        const int ask = static_cast<int>((frames - done) * channels_ * 2u);
        const long got =
            ov_read(vorbis_.get(), reinterpret_cast<char*>(out + done * channels_), ask, &stream);
        // A gap in the pages: the decoder picks up after it, unless the stream is all gaps.
        if (got == OV_HOLE && ++holes < 64)
            continue;
        if (got <= 0)
            break;
        // A chained stream that changes its format cannot go on in this one.
        const vorbis_info* now = ov_info(vorbis_.get(), stream);
        // The block just read is not counted, so the caller gets the frames before the change.
        if (!now || now->channels != channels_ || static_cast<uint32_t>(now->rate) != rate_)
            break;
        done += static_cast<uint32_t>(got) / (channels_ * 2u);
    }
    return done;
}

bool OggMusicDecoder::Seek(uint64_t frame)
{
    return ov_pcm_seek(vorbis_.get(), static_cast<ogg_int64_t>(frame)) == 0;
}

} // namespace Zest
