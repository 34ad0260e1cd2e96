/*
 * Plays one sound through a duplicated buffer and tracks when the instance may be reclaimed.
 * Volume and pan each combine a base value with the caller's own, and a change to either part
 * sends the combined result to the buffer again. Release and auto-release only mark the instance;
 * the manager destroys it once IsReleased returns true.
 */
#include "zest/sound/DSoundInstance.h"

#include "platform/audio/AudioResult.h"
#include "zest/sound/DSoundManager.h"
#include "zest/sound/SoundFatal.h"

#include <algorithm>
#include <cmath>

namespace Zest
{
namespace
{

namespace result = platform::audio::result;

// The twelfth root of two: twelve steps up double the frequency, so 22050 Hz becomes about 44100
// Hz.
constexpr double kSemitone = 1.0594630943592953;

const char* DuplicateErrorName(int32_t code)
{
    switch (code)
    {
    case result::allocated:
        return "DSERR_ALLOCATED";
    case result::invalid_call:
        return "DSERR_INVALIDCALL";
    case result::invalid_param:
        return "DSERR_INVALIDPARAM";
    case result::out_of_memory:
        return "DSERR_OUTOFMEMORY";
    case result::uninitialized:
        return "DSERR_UNINITIALIZED";
    default:
        return nullptr;
    }
}

} // namespace

DSoundInstance::DSoundInstance(DSoundManager& manager, const platform::audio::SoundBuffer* source)
    : manager_(manager)
{
    if (source)
    {
        const int32_t code = manager_.DuplicateSoundBuffer(*source, buffer_);
        if (code != result::ok)
        {
            const char* name = DuplicateErrorName(code);
            ExitWithSoundError(name ? name : "The sound buffer cannot be duplicated.", "Hey");
        }
        // Kept as the reference for AdjustPitch, so that repeated calls do not add up.
        defaultFrequency_ = buffer_->frequency();
    }
    ApplyVolume();
}

DSoundInstance::~DSoundInstance() = default;

void DSoundInstance::Release()
{
    Stop();
    released_ = true;
}

void DSoundInstance::ApplyVolume()
{
    if (buffer_)
        buffer_->set_volume(DSoundManager::VolumeToDB(baseVolume_ * volume_ * manager_.EffectsVolume()));
}

void DSoundInstance::ApplyPan()
{
    // Summed wide: the buffer refuses a pan out of range, but the sum must not overflow.
    const int64_t pan = static_cast<int64_t>(basePan_) + pan_;
    if (buffer_)
        buffer_->set_pan(static_cast<int32_t>(std::clamp<int64_t>(pan, INT32_MIN, INT32_MAX)));
}

void DSoundInstance::SetBaseVolume(double volume)
{
    baseVolume_ = volume;
    ApplyVolume();
}

void DSoundInstance::SetBasePan(int pan)
{
    basePan_ = pan;
    ApplyPan();
}

void DSoundInstance::AdjustPitch(double steps)
{
    // NaN would pass through the clamp, and converting it to an integer is undefined.
    if (!buffer_ || std::isnan(steps))
        return;
    const double frequency = std::clamp(defaultFrequency_ * std::pow(kSemitone, steps), 100.0, 100000.0);
    buffer_->set_frequency(static_cast<uint32_t>(frequency));
}

void DSoundInstance::SetVolume(double volume)
{
    volume_ = volume;
    ApplyVolume();
}

void DSoundInstance::SetPan(int pan)
{
    pan_ = pan;
    ApplyPan();
}

bool DSoundInstance::Play(bool looping, bool autoRelease)
{
    // Rewinds a sound that is still playing. It also clears the auto-release flag, so the new flag
    // has to be set after it.
    Stop();
    hasPlayed_ = true;
    autoRelease_ = autoRelease;
    if (!buffer_)
        return false;
    return buffer_->play(looping) == result::ok;
}

void DSoundInstance::Stop()
{
    if (!buffer_)
        return;
    // Stopping by hand gives up auto-release: the instance then stays until Release or another
    // Play.
    buffer_->stop();
    buffer_->set_position(0);
    autoRelease_ = false;
}

void DSoundInstance::StopKeepingAutoRelease()
{
    const bool keep = autoRelease_;
    Stop();
    autoRelease_ = keep;
}

bool DSoundInstance::IsPlaying()
{
    return hasPlayed_ && buffer_ && buffer_->is_playing();
}

bool DSoundInstance::IsReleased()
{
    // The query itself releases an auto-release instance that has finished. One that has not been
    // played yet is kept, and a silent one counts as finished right after Play.
    if (!released_ && autoRelease_ && hasPlayed_ && !IsPlaying())
        Release();
    return released_;
}

double DSoundInstance::GetVolume()
{
    return volume_;
}

} // namespace Zest
