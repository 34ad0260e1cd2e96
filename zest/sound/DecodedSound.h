#pragma once

#include "platform/audio/Mixer.h"
#include "platform/audio/PcmFormat.h"

namespace Zest
{

// One sound file decoded in full: its PCM layout and bytes.
struct DecodedSound
{
    platform::audio::PcmFormat format;
    platform::audio::PcmData data;
};

} // namespace Zest
