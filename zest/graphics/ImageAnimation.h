#pragma once

#include <vector>

namespace Zest
{

// How an image's cels animate; the graphics core only keeps and copies it.
class ImageAnimation
{
public:
    enum Type
    {
        ANIM_NONE = 0,
        ANIM_ONCE = 1,
        ANIM_PINGPONG = 2,
        ANIM_LOOP = 3
    };

    // Grows the delay table as needed (new entries 0) and sets one frame's delay.
    void SetPerFrameDelay(int frame, int delay);
    // Settles frame count, frame map and delays for n cels; see the resource loader.
    void Compute(int numCels, int beginDelay, int endDelay);

    int mAnimType = ANIM_NONE;
    int mFrameDelay = 1;
    int mNumFrames = 1;
    std::vector<int> mPerFrameDelay;
    std::vector<int> mFrameMap;
    int mTotalAnimTime = 0;
};

} // namespace Zest
