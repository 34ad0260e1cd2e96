#pragma once

#include "zest/graphics/Color.h"
#include "zest/graphics/Rect.h"
#include "zest/widget/Widget.h"

#include <string>

namespace Zest
{

class FlashEventListener;
class Graphics;
class Image;

// The place of a Flash movie in the widget tree. There is no Flash player on this platform:
// the widget draws its background, and a movie it is asked to play ends at once (the listener
// is told at the next update), so that callers waiting for the end go on.
class FlashWidget : public Widget
{
public:
    enum State
    {
        NotPlaying = 0,
        Playing = 1,
        Ended = 2,
    };

    FlashWidget(int id, FlashEventListener* listener);

    void Update() override;
    void Draw(Graphics* g) override;
    virtual void DrawBackground(Graphics* g);

    // Starts the movie; with no player it is reported ended at the next update. True.
    bool PlayMovie(const std::string& fileName);
    void PauseMovie();
    void ResumeMovie();

    int mState = NotPlaying;
    int mId;
    FlashEventListener* mListener;
    int mPauseCount = 0;
    bool mPauseWhenInactive = true;
    bool mPausedForFocus = false;
    Image* mBackgroundImage = nullptr;
    Rect mBackgroundSrcRect;
    Color mBackgroundColor{0, 0, 0, 0};
};

} // namespace Zest
