#pragma once

#include "zest/sound/DecodedSound.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Zest
{

// The music and sample library the sound code calls, answered by a backend of ours.
class FModLibrary
{
public:
    virtual ~FModLibrary() = default;

    // Whether the library offers the entry point of that decorated name.
    virtual bool HasEntryPoint(const std::string& name) const = 0;

    virtual void SetBufferSize(int milliseconds) = 0;
    virtual void SetHWND(void* window) = 0;
    virtual bool Init(int mixRate, int maxChannels, unsigned flags) = 0;
    virtual void Close() = 0;
    // A sample file decoded in full; nothing when it does not load.
    virtual std::optional<DecodedSound> LoadSample(const std::string& fileName) = 0;
};

// Makes the library; null when it is missing.
using FModLoader = std::function<std::unique_ptr<FModLibrary>()>;

// Our own backend: every entry point present.
class BuiltInFMod final : public FModLibrary
{
public:
    bool HasEntryPoint(const std::string&) const override { return true; }
    void SetBufferSize(int) override {}
    void SetHWND(void*) override {}
    bool Init(int, int, unsigned) override { return true; }
    void Close() override {}
    // An MP3 file decoded whole to 16-bit PCM; nothing when the file does not open, a
    // SoundFileError naming it when it is no MPEG audio it can play.
    std::optional<DecodedSound> LoadSample(const std::string& fileName) override;
};

} // namespace Zest
