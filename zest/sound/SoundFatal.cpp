/*
 * Reports a fatal sound error in a message box, then ends the process on the spot.
 */
#include "zest/sound/SoundFatal.h"

#include "platform/shell/MessageBox.h"

#include <cstdio>
#include <cstdlib>

namespace Zest
{

void ExitWithSoundError(const std::string& text, const std::string& caption)
{
    platform::message_box().show({text, caption, platform::MessageButtons::ok});
    // _Exit runs no destructors or exit handlers and need not flush streams, so pending output is
    // pushed out here.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
}

} // namespace Zest
