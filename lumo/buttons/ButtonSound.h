#pragma once

#include <string>

namespace tavok::lumo
{

// Plays a button's state sound once, not looped. The one place where buttons reach the
// engine's sound functions; silent until those exist.
void play_button_sound(const std::string& path);

} // namespace tavok::lumo
