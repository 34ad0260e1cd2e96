#pragma once

#include <string>

namespace Zest
{

// Shows an error box and ends the process with a failure status.
[[noreturn]] void ExitWithSoundError(const std::string& text, const std::string& caption);

} // namespace Zest
