#pragma once

namespace Zest
{

// A song's volume with its fade: the step is added once per update until the volume passes the
// cap or zero.
struct SongFade
{
    double volume = 0;
    double step = 0;
    double cap = 1.0;
    bool stopOnFade = false;

    enum class Result
    {
        Unchanged, // no fade under way
        Moved,
        Ended, // faded out below zero: stop the song when stopOnFade is set
    };
    Result Advance();
};

} // namespace Zest
