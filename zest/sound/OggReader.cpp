/*
 * Decodes an Ogg Vorbis file into one PCM buffer. Three callbacks let the Tremor decoder read,
 * seek and tell through the pak layer, and a small owner class clears the decoder state on every
 * way out. Read checks the format and total length first, sizes the buffer once from them, then
 * fills it until every expected byte has arrived. A stream that breaks off, is damaged or changes
 * format is refused as a whole.
 */
#include "zest/sound/OggReader.h"

#include "zest/pak/PakAccess.h"
#include "zest/sound/SoundFileError.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <tremor/ivorbisfile.h>

namespace Zest
{
namespace
{

size_t ReadCallback(void* buffer, size_t size, size_t count, void* source)
{
    // The arguments follow fread, as vorbisfile expects: the result is a count of items, not of
    // bytes.
    return PakFRead(buffer, size, count, static_cast<PakFile*>(source));
}

int SeekCallback(void* source, ogg_int64_t offset, int origin)
{
    // The pak layer seeks by 32-bit offsets: anything further is refused, never cut short.
    if (!source || offset < INT32_MIN || offset > INT32_MAX)
        return -1;
    return PakFSeek(static_cast<PakFile*>(source), static_cast<int32_t>(offset), origin);
}

long TellCallback(void* source)
{
    return PakFTell(static_cast<PakFile*>(source));
}

// Owns the decoder state; the file itself is owned by the caller.
class Decoder
{
public:
    Decoder(PakFile* file, const std::string& fileName)
    {
        // The close callback is null, so ov_clear leaves the file open for the PakFilePtr that
        // owns it.
        const ov_callbacks callbacks{ReadCallback, SeekCallback, nullptr, TellCallback};
        const int opened = ov_open_callbacks(file, &vorbis_, nullptr, 0, callbacks);
        if (opened < 0)
            throw SoundFileError(fileName,
                                 "not a readable Ogg Vorbis stream (error " + std::to_string(opened) + ")");
    }
    ~Decoder() { ov_clear(&vorbis_); }
    // A copy would share the decoder's internal pointers, and both destructors would clear them.
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;

    OggVorbis_File* operator->() { return &vorbis_; }
    OggVorbis_File* get() { return &vorbis_; }

private:
    OggVorbis_File vorbis_{};
};

} // namespace

std::optional<DecodedSound> OggReader::Read(const std::string& fileName)
{
    const PakFilePtr file = PakFOpen(fileName, "rb");
    if (!file)
        return std::nullopt;
    // Declared after the file, so it is destroyed first and the decoder never outlives its source.
    Decoder decoder(file.get(), fileName);
    const vorbis_info* info = ov_info(decoder.get(), -1);
    if (!info)
        throw SoundFileError(fileName, "has no stream information");

    DecodedSound sound;
    // Clamped before narrowing: a plain cast would turn 65,537 channels into 1 and let a bad count
    // pass as mono.
    sound.format.channels = static_cast<uint16_t>(std::clamp(info->channels, 0, 0xFFFF));
    sound.format.sample_rate = static_cast<uint32_t>(std::max<long>(info->rate, 0));
    sound.format.bits = 16;
    if (!sound.format.playable())
        throw SoundFileError(fileName, "unsupported sample format (" + std::to_string(info->channels) +
                                           " channels, " + std::to_string(info->rate) + " Hz)");
    // With -1 the total covers all the logical streams chained in the file; it is negative when
    // the source cannot seek.
    const ogg_int64_t frames = ov_pcm_total(decoder.get(), -1);
    if (frames < 0)
        throw SoundFileError(fileName, "its length cannot be told");
    // Counted in 64 bits: a long stream must not wrap into a short buffer.
    const uint64_t size = static_cast<uint64_t>(frames) * sound.format.block_align();
    if (size > platform::audio::kMaxBufferBytes)
        throw SoundFileError(fileName, "too long for a sound effect (" + std::to_string(frames) + " frames)");
    sound.data.resize(static_cast<size_t>(size));

    size_t done = 0;
    // One ov_read call usually returns far less than was asked for, so the loop goes on until the
    // buffer is full.
    while (done < sound.data.size())
    {
        int stream = 0;
        const int ask = static_cast<int>(std::min<size_t>(sound.data.size() - done, INT_MAX));
        const long got =
            ov_read(decoder.get(), reinterpret_cast<char*>(sound.data.data() + done), ask, &stream);
        // Tremor also reports a gap in the data as a negative code, so a single hole refuses the
        // file.
        if (got < 0)
            throw SoundFileError(fileName, "damaged stream (decoder error " + std::to_string(got) + ")");
        if (got == 0)
            throw SoundFileError(fileName, "stream ends early");
        // Chained streams may each have their own format. The index set by ov_read picks the one
        // these bytes came from, because the buffer can carry only one format.
        const vorbis_info* now = ov_info(decoder.get(), stream);
        if (!now || now->channels != info->channels || now->rate != info->rate)
            throw SoundFileError(fileName, "sample format changes inside the stream");
        done += static_cast<size_t>(got);
    }
    return sound;
}

} // namespace Zest
