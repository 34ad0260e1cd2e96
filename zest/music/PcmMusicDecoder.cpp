/*
 * Hands out samples from memory as 16-bit, from one frame position that Read advances and Seek
 * sets; it never passes frames_, so Read returns 0 at the end.
 */
#include "zest/music/PcmMusicDecoder.h"

#include <algorithm>
#include <cstring>

namespace Zest
{

PcmMusicDecoder::PcmMusicDecoder(DecodedSound sound)
    : sound_(std::move(sound)), frames_(sound_.data.size() / sound_.format.block_align())
{
}

uint32_t PcmMusicDecoder::Read(int16_t* out, uint32_t frames)
{
    const auto count = static_cast<uint32_t>(std::min<uint64_t>(frames, frames_ - position_));
    const uint32_t samples = count * sound_.format.channels;
    const uint8_t* from = sound_.data.data() + position_ * sound_.format.block_align();
    // Unsigned 8-bit samples centre on 128: 128 becomes 0, 0 becomes -32768 and 255 becomes 32512.
    if (sound_.format.bits == 16)
        std::memcpy(out, from, samples * 2u);
    else
        for (uint32_t i = 0; i < samples; ++i)
            out[i] = static_cast<int16_t>((from[i] - 128) * 256);
    position_ += count;
    return count;
}

bool PcmMusicDecoder::Seek(uint64_t frame)
{
    if (frame > frames_)
        return false;
    position_ = frame;
    return true;
}

} // namespace Zest
