#pragma once

#include "platform/audio/SoundBuffer.h"
#include "zest/sound/SoundInstance.h"

#include <cstdint>
#include <memory>

namespace Zest
{

class DSoundManager;

// An instance over its own buffer that shares the sound's samples; without a source buffer
// (silent mode) it accepts every call and plays nothing.
class DSoundInstance final : public SoundInstance
{
public:
    DSoundInstance(DSoundManager& manager, const platform::audio::SoundBuffer* source);
    ~DSoundInstance() override;
    DSoundInstance(const DSoundInstance&) = delete;
    DSoundInstance& operator=(const DSoundInstance&) = delete;

    void Release() override;
    void SetBaseVolume(double volume) override;
    void SetBasePan(int pan) override;
    void AdjustPitch(double steps) override;
    void SetVolume(double volume) override;
    void SetPan(int pan) override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    bool IsPlaying() override;
    bool IsReleased() override;
    double GetVolume() override;

    // Stops like Stop but keeps the auto-release flag, so that the sweep reclaims the instance.
    void StopKeepingAutoRelease();
    // Re-applies the volume after the effects volume changed.
    void ApplyVolume();
    // The own buffer; null for a silent instance.
    const platform::audio::SoundBuffer* Buffer() const { return buffer_.get(); }

private:
    void ApplyPan();

    DSoundManager& manager_;
    std::unique_ptr<platform::audio::SoundBuffer> buffer_;
    bool autoRelease_ = false;
    bool hasPlayed_ = false;
    bool released_ = false;
    int32_t basePan_ = 0;
    double baseVolume_ = 1.0;
    int32_t pan_ = 0;
    double volume_ = 1.0;
    uint32_t defaultFrequency_ = 44100;
};

} // namespace Zest
