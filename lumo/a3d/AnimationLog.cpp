/*
 * Defines the one channel object that the header declares extern.
 */
#include "lumo/a3d/AnimationLog.h"

namespace tavok::lumo::a3d
{

LogChannel animation_log("animationA3d", log_error_bit);

} // namespace tavok::lumo::a3d
