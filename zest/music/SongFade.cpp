/*
 * Each call moves the volume by the step and, past either limit, clamps it and zeroes the step.
 */
#include "zest/music/SongFade.h"

namespace Zest
{

SongFade::Result SongFade::Advance()
{
    if (step == 0)
        return Result::Unchanged;
    volume += step;
    if (volume > cap)
    {
        volume = cap;
        step = 0;
    }
    else if (volume < 0)
    {
        volume = 0;
        step = 0;
        return Result::Ended;
    }
    return Result::Moved;
}

} // namespace Zest
