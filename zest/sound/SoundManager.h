#pragma once

#include "platform/window/Message.h"

#include <string>

namespace Zest
{

class SoundInstance;

// The sound effects of the program, addressed by ids 0 to 255, and their playing instances.
class SoundManager
{
public:
    virtual ~SoundManager() = default;
    // True when sound plays; false in silent mode.
    virtual bool Initialized() = 0;
    // The id already loaded under that name, else the sound loaded into the highest free id;
    // -1 on failure.
    virtual int LoadSoundByName(const std::string& name) = 0;
    // Loads a name without extension from the first source that exists.
    virtual bool LoadSound(unsigned id, const std::string& name) = 0;
    virtual void ReleaseSound(unsigned id) = 0;
    // The effects volume 0 to 1, applied to every instance.
    virtual void SetVolume(double volume) = 0;
    // Base volume and pan of an id, for instances made later.
    virtual bool SetBaseVolume(unsigned id, double volume) = 0;
    virtual bool SetBasePan(unsigned id, int pan) = 0;
    // Null when the id is not loaded or every instance slot is busy.
    virtual SoundInstance* CreateInstance(unsigned id) = 0;
    virtual void ReleaseSounds() = 0;
    virtual void ReleaseChannels() = 0;
    virtual double GetMasterVolume() = 0;
    virtual void SetMasterVolume(double volume) = 0;
    virtual void Idle() = 0;
    virtual void SetCooperativeWindow(platform::WindowHandle window, bool windowed) = 0;
    // Stops every instance; those playing with auto-release are reclaimed later.
    virtual void StopAllSounds() = 0;
    virtual int GetFreeSoundId() = 0;
    virtual int GetNumSounds() = 0;
};

} // namespace Zest
