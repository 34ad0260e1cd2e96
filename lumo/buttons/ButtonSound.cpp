/*
 * Accepts a sound path and returns without playing anything.
 */
#include "lumo/buttons/ButtonSound.h"

namespace tavok::lumo
{

void play_button_sound(const std::string&) {}

} // namespace tavok::lumo
