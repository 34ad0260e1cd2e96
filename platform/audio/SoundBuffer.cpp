/*
 * Keeps a sound's volume, pan and frequency and passes them to a mixer voice, taken at the first
 * successful play and held until destruction. Setters store the value and reach the mixer only
 * while a voice is held; play hands over whatever was stored before that. Stopping keeps the
 * voice, so a later play goes straight to the mixer.
 */
#include "platform/audio/SoundBuffer.h"

#include "platform/audio/AudioResult.h"

#include <cmath>
#include <utility>

namespace platform::audio
{
namespace
{

// Hundredths of a decibel to a linear factor; the bottom of the range is silence.
float attenuation(int32_t centibels)
{
    // Dividing by 2000 turns hundredths of a decibel into a power of ten for amplitude: -2000
    // gives 10^-1 = 0.1.
    return centibels <= kVolumeMin ? 0.0f : static_cast<float>(std::pow(10.0, centibels / 2000.0));
}

} // namespace

SoundBuffer::SoundBuffer(std::shared_ptr<Mixer> mixer, const PcmFormat& format, std::shared_ptr<PcmData> data)
    : mixer_(std::move(mixer)), format_(format), data_(std::move(data)), frequency_(format.sample_rate)
{
}

SoundBuffer::~SoundBuffer()
{
    if (voice_ >= 0)
        mixer_->release_voice(voice_);
}

std::unique_ptr<SoundBuffer> SoundBuffer::duplicate() const
{
    // The copy starts without a voice, so it takes its own at its first play.
    auto copy = std::make_unique<SoundBuffer>(mixer_, format_, data_);
    copy->volume_ = volume_;
    copy->pan_ = pan_;
    copy->frequency_ = frequency_;
    return copy;
}

float SoundBuffer::left_gain(int32_t volume, int32_t pan)
{
    // Pan only lowers the opposite side: volume -2000 with pan 2000 gives 0.1 * 0.1 = 0.01 here,
    // while right_gain stays at 0.1.
    return attenuation(volume) * (pan > 0 ? attenuation(-pan) : 1.0f);
}

float SoundBuffer::right_gain(int32_t volume, int32_t pan)
{
    return attenuation(volume) * (pan < 0 ? attenuation(pan) : 1.0f);
}

void SoundBuffer::apply_gains()
{
    if (voice_ >= 0)
        mixer_->set_gains(voice_, left_gain(volume_, pan_), right_gain(volume_, pan_));
}

int32_t SoundBuffer::set_gain_setting(int32_t& setting, int32_t value, int32_t low, int32_t high)
{
    if (value < low || value > high)
        return result::invalid_param;
    setting = value;
    apply_gains();
    return result::ok;
}

int32_t SoundBuffer::set_volume(int32_t volume)
{
    return set_gain_setting(volume_, volume, kVolumeMin, kVolumeMax);
}

int32_t SoundBuffer::set_pan(int32_t pan)
{
    return set_gain_setting(pan_, pan, kPanLeft, kPanRight);
}

int32_t SoundBuffer::set_frequency(uint32_t hz)
{
    if (hz < kMinFrequency || hz > kMaxFrequency)
        return result::invalid_param;
    frequency_ = hz;
    if (voice_ >= 0)
        mixer_->set_frequency(voice_, hz);
    return result::ok;
}

int32_t SoundBuffer::play(bool looping)
{
    if (voice_ < 0)
    {
        voice_ = mixer_->acquire_voice(data_, format_);
        // voice_ stays negative here, so the next play asks the mixer again.
        if (voice_ < 0)
            return result::allocated;
        // Settings changed before a voice was held were only stored, so they must reach it before
        // it starts.
        mixer_->set_frequency(voice_, frequency_);
        apply_gains();
    }
    mixer_->play(voice_, looping);
    return result::ok;
}

void SoundBuffer::stop()
{
    if (voice_ >= 0)
        mixer_->stop(voice_);
}

void SoundBuffer::set_position(uint32_t byte)
{
    if (voice_ >= 0)
        mixer_->set_position(voice_, byte);
}

uint32_t SoundBuffer::position() const
{
    return voice_ >= 0 ? mixer_->position(voice_) : 0;
}

bool SoundBuffer::is_playing() const
{
    return voice_ >= 0 && mixer_->is_playing(voice_);
}

} // namespace platform::audio
