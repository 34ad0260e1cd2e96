#pragma once

namespace Zest
{

// One playing copy of a loaded sound effect. The sound manager owns it: a caller gives it back
// with Release, or plays it with auto-release and forgets it.
class SoundInstance
{
public:
    virtual ~SoundInstance() = default;
    virtual void Release() = 0;
    virtual void SetBaseVolume(double volume) = 0;
    virtual void SetBasePan(int pan) = 0;
    // Semitone steps from the sound's own rate; fractions allowed.
    virtual void AdjustPitch(double steps) = 0;
    virtual void SetVolume(double volume) = 0;
    virtual void SetPan(int pan) = 0;
    // Starts from the beginning; true when the sound plays.
    virtual bool Play(bool looping, bool autoRelease) = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() = 0;
    // Releases a finished auto-release instance, then tells whether it is released.
    virtual bool IsReleased() = 0;
    virtual double GetVolume() = 0;
};

} // namespace Zest
