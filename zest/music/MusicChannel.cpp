/*
 * Feeds one song to the mixer in stereo at the output rate. The mixer's read pulls through
 * Produce, which takes decoder frames directly when the rates match and otherwise interpolates
 * between two source frames; at the song's end, read rewinds to the loop start or stops. The
 * control methods and read share one lock, and the private helpers expect it to be held already,
 * since the mutex is not recursive. A jump in the source must also drop the buffered frames, or
 * old samples would sound first.
 */
#include "zest/music/MusicChannel.h"

#include "platform/audio/PcmFormat.h"

#include <algorithm>

namespace Zest
{

// The step is the number of source frames per output frame in 32.32 fixed point: a source at half
// the output rate gets 2^31, half a frame.
MusicChannel::MusicChannel(std::unique_ptr<MusicDecoder> decoder, uint64_t loopStart)
    : decoder_(std::move(decoder)), loopStart_(loopStart),
      step_((static_cast<uint64_t>(decoder_->Rate()) << 32) / platform::audio::kOutputRate)
{
    // Decoders set up their synthesis at the first read: done here, so that the audio thread's
    // first mix of the song costs no more than the others.
    decoder_->Read(raw_.data(), kBlock);
    decoder_->Seek(0);
}

uint32_t MusicChannel::ReadSource(int16_t* out, uint32_t frames)
{
    // The buffers hold kBlock frames, so larger requests are cut; callers ask again, and only 0
    // means the end.
    frames = std::min(frames, kBlock);
    if (decoder_->Channels() == 2)
        return decoder_->Read(out, frames);
    const uint32_t got = decoder_->Read(raw_.data(), frames);
    for (uint32_t i = 0; i < got; ++i)
        out[2 * i] = out[2 * i + 1] = raw_[i];
    return got;
}

bool MusicChannel::NextSourceFrame(int16_t* frame)
{
    if (pendingIndex_ == pendingCount_)
    {
        pendingCount_ = ReadSource(pending_.data(), kBlock);
        pendingIndex_ = 0;
        if (pendingCount_ == 0)
            return false;
    }
    frame[0] = pending_[2 * pendingIndex_];
    frame[1] = pending_[2 * pendingIndex_ + 1];
    ++pendingIndex_;
    return true;
}

uint32_t MusicChannel::Produce(int16_t* out, uint32_t frames)
{
    if (decoder_->Rate() == platform::audio::kOutputRate)
    {
        uint32_t done = 0;
        while (done < frames)
        {
            const uint32_t got = ReadSource(out + 2 * done, frames - done);
            if (got == 0)
                break;
            done += got;
        }
        return done;
    }
    if (!primed_)
    {
        if (!NextSourceFrame(current_.data()) || !NextSourceFrame(next_.data()))
            return 0;
        primed_ = true;
        phase_ = 0;
    }
    for (uint32_t k = 0; k < frames; ++k)
    {
        // A source faster than the output can pass more than one frame per step, hence a loop.
        while (phase_ >= (uint64_t{1} << 32))
        {
            phase_ -= uint64_t{1} << 32;
            current_ = next_;
            if (!NextSourceFrame(next_.data()))
            {
                primed_ = false;
                return k;
            }
        }
        // Halfway (2^31) between 100 and 200 this gives 100 + (100 * 2^31 >> 32) = 150. The
        // product needs 64 bits.
        const auto fraction = static_cast<int64_t>(phase_);
        for (int c = 0; c < 2; ++c)
            out[2 * k + c] = static_cast<int16_t>(current_[c] + ((next_[c] - current_[c]) * fraction >> 32));
        phase_ += step_;
    }
    return frames;
}

void MusicChannel::Rewind(uint64_t frame)
{
    // A place the song does not have ends it, rather than playing on from somewhere else.
    ended_ = !decoder_->Seek(frame);
    if (ended_)
        state_ = MusicState::Stopped;
    primed_ = false;
    pendingCount_ = pendingIndex_ = 0;
}

uint32_t MusicChannel::read(int16_t* out, uint32_t frames)
{
    const std::lock_guard guard(lock_);
    if (state_ != MusicState::Playing)
        return 0;
    uint32_t done = 0;
    bool rewound = false;
    // With 1024 frames asked, 300 left and a loop of 500, the passes give 300, 500 and 224.
    while (done < frames)
    {
        const uint32_t got = Produce(out + 2 * done, frames - done);
        done += got;
        if (done == frames)
            break;
        // A loop that gives nothing right after rewinding would spin: it ends instead.
        if (!looping_ || (rewound && got == 0))
        {
            ended_ = true;
            break;
        }
        Rewind(loopStart_);
        if (ended_)
            break;
        rewound = true;
    }
    if (ended_)
        state_ = MusicState::Stopped;
    return done;
}

void MusicChannel::Play(bool restart)
{
    const std::lock_guard guard(lock_);
    if (restart || ended_)
        Rewind(0);
    if (!ended_)
        state_ = MusicState::Playing;
}

void MusicChannel::Stop()
{
    const std::lock_guard guard(lock_);
    state_ = MusicState::Stopped;
}

void MusicChannel::Pause()
{
    const std::lock_guard guard(lock_);
    if (state_ == MusicState::Playing)
        state_ = MusicState::Paused;
}

MusicState MusicChannel::State() const
{
    const std::lock_guard guard(lock_);
    return state_;
}

void MusicChannel::SetLooping(bool looping)
{
    const std::lock_guard guard(lock_);
    looping_ = looping;
}

void MusicChannel::SetPosition(uint64_t byte)
{
    const std::lock_guard guard(lock_);
    // A frame is 2 bytes in mono and 4 in stereo; a byte inside a frame rounds down to its start.
    Rewind(byte / (decoder_->Channels() * 2u));
}

bool MusicChannel::SetOrder(int order)
{
    const std::lock_guard guard(lock_);
    // A refused order leaves the place and the buffered frames as they were.
    if (!decoder_->SeekOrder(order))
        return false;
    ended_ = false;
    primed_ = false;
    pendingCount_ = pendingIndex_ = 0;
    return true;
}

void MusicChannel::SetAmplify(int amount)
{
    const std::lock_guard guard(lock_);
    decoder_->SetAmplify(amount);
}

} // namespace Zest
