#pragma once

#include "tavok/log/LogChannel.h"

namespace tavok::lumo::a3d
{

// "animationA3d": missing textures and damaged animation files.
extern LogChannel animation_log;

} // namespace tavok::lumo::a3d
