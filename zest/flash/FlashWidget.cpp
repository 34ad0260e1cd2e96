/*
 * Keeps the state of a movie that has no player behind it: PlayMovie marks it playing, and a later
 * Update turns that to ended and may tell the listener. Pauses are counted, so nested pauses need
 * as many resumes. A loss of focus takes one pause of its own, which mPausedForFocus remembers so
 * that it is given back once.
 */
#include "zest/flash/FlashWidget.h"

#include "zest/app/ZestAppBase.h"
#include "zest/flash/FlashEventListener.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

namespace Zest
{

FlashWidget::FlashWidget(int id, FlashEventListener* listener) : mId(id), mListener(listener) {}

bool FlashWidget::PlayMovie(const std::string&)
{
    mState = Playing;
    MarkDirty();
    return true;
}

void FlashWidget::PauseMovie()
{
    ++mPauseCount;
    if (mState != Ended)
        mState = NotPlaying;
}

void FlashWidget::ResumeMovie()
{
    if (--mPauseCount == 0 && mState != Ended)
        mState = Playing;
}

void FlashWidget::Update()
{
    if (mPauseWhenInactive && gApp != nullptr)
    {
        if (!gApp->hasFocus)
        {
            // Update comes again and again while the focus is away; the flag keeps that to a
            // single added pause.
            if (!mPausedForFocus)
            {
                PauseMovie();
                mPausedForFocus = true;
            }
            return;
        }
        if (mPausedForFocus)
        {
            ResumeMovie();
            mPausedForFocus = false;
        }
    }
    // Without a player a movie stops as soon as it plays.
    if (mState == Playing)
    {
        mState = Ended;
        if (mListener != nullptr && mPauseCount == 0)
            mListener->OnFlashMovieEnded(mId);
    }
}

void FlashWidget::Draw(Graphics* g)
{
    DrawBackground(g);
}

void FlashWidget::DrawBackground(Graphics* g)
{
    if (mBackgroundColor.mAlpha != 0)
    {
        g->SetColor(mBackgroundColor);
        g->FillRect(0, 0, mWidth, mHeight);
    }
    if (mBackgroundImage == nullptr)
        return;
    // A source rectangle without width or height stands for the whole picture.
    if (mBackgroundSrcRect.mWidth != 0 && mBackgroundSrcRect.mHeight != 0)
        g->DrawImage(mBackgroundImage, 0, 0, mBackgroundSrcRect);
    else
        g->DrawImage(mBackgroundImage, 0, 0);
}

} // namespace Zest
