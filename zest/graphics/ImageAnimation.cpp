/*
 * Turns a cel count and optional delays into a finished timetable: how many frames play, which cel
 * each shows and how long the whole takes. Type, frame delay and tables must be set before Compute
 * runs, because it reads them.
 */
#include "zest/graphics/ImageAnimation.h"

#include <algorithm>
#include <cstddef>
#include <limits>

using std::size_t;

namespace Zest
{

void ImageAnimation::SetPerFrameDelay(int frame, int delay)
{
    if (frame < 0)
        return;
    if (static_cast<size_t>(frame) >= mPerFrameDelay.size())
        mPerFrameDelay.resize(static_cast<size_t>(frame) + 1, 0);
    mPerFrameDelay[static_cast<size_t>(frame)] = delay;
}

void ImageAnimation::Compute(int numCels, int beginDelay, int endDelay)
{
    mNumFrames = numCels > 0 ? numCels : 1;
    if (mFrameDelay <= 0)
        mFrameDelay = 1;

    // Plays forwards and back without repeating either end: 4 cels give 0 1 2 3 2 1, so 6 frames.
    // With 2 cels the way back is empty.
    if (mAnimType == ANIM_PINGPONG && mNumFrames > 1)
    {
        const int n = mNumFrames;
        mFrameMap.assign(static_cast<size_t>(2 * n - 2), 0);
        for (int i = 0; i < n; ++i)
            mFrameMap[static_cast<size_t>(i)] = i;
        for (int i = 0; i < n - 2; ++i)
            mFrameMap[static_cast<size_t>(n + i)] = n - 2 - i;
    }
    if (!mFrameMap.empty())
        mNumFrames = static_cast<int>(mFrameMap.size());

    // Comes after the map, which may have changed the last frame's number. With a single frame
    // both delays go to entry 0 and endDelay wins.
    if (beginDelay > 0)
        SetPerFrameDelay(0, beginDelay);
    if (endDelay > 0)
        SetPerFrameDelay(mNumFrames - 1, endDelay);

    // The delays come from data files: a total beyond the int's range stays at its largest
    // value instead of wrapping round to a negative time.
    long long total = 0;
    if (mPerFrameDelay.empty())
        total = static_cast<long long>(mFrameDelay) * mNumFrames;
    else
    {
        mPerFrameDelay.resize(static_cast<size_t>(mNumFrames), 0);
        for (int& delay : mPerFrameDelay)
        {
            if (delay < 1)
                delay = mFrameDelay;
            total = std::min<long long>(total + delay, std::numeric_limits<int>::max());
        }
    }
    mTotalAnimTime = static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));

    if (!mFrameMap.empty())
        mFrameMap.resize(static_cast<size_t>(mNumFrames), 0);
}

} // namespace Zest
