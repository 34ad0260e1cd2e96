#pragma once

#include "RecipeFile.h"

#include <string>

namespace datagen
{

// The engine's 128-byte particle settings file of one recipe line:
//   psi PATH [emission=N] [lifetime=S] [life=MIN,MAX] [direction=RAD] [spread=RAD] [speed=MIN,MAX]
//       [gravity=MIN,MAX] [size=START,END] [color_start=R,G,B,A] [color_end=R,G,B,A] [blend=normal|add]
// little-endian: flags (bit 17 normal blending), emission, then floats, the relative flag as four
// bytes; speeds and accelerations per second, colours from 0 to 1. Unnamed fields are 0.
std::string EncodeParticles(const datatools::RecipeFile& recipe, const datatools::RecipeLine& line);

} // namespace datagen
