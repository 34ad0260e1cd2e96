/*
 * Maps a value from 0 to 1 onto the travel of a thumb image, which is the slider's length less the
 * thumb's. A press on the thumb stores where it was grabbed and starts a drag; a press elsewhere
 * sets the value without starting one. MouseDrag tells the listener of changes, and MouseUpAt
 * reports the final value, including one set by a track press. Either image may be null.
 */
#include "zest/widget/Slider.h"

#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"
#include "zest/widget/SliderListener.h"
#include "zest/widget/WidgetHostOf.h"

#include <algorithm>

namespace Zest
{

Slider::Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener)
    : mListener(listener), mId(id), mTrackImage(trackImage), mThumbImage(thumbImage)
{
}

int Slider::ThumbWidth() const
{
    return mThumbImage ? mThumbImage->GetWidth() : 0;
}

int Slider::ThumbHeight() const
{
    return mThumbImage ? mThumbImage->GetHeight() : 0;
}

int Slider::ThumbX() const
{
    // Width 200, thumb 20 and value 0.5 give 90. Across the slider's direction the thumb is
    // centred.
    return mHorizontal ? static_cast<int>((mWidth - ThumbWidth()) * mVal) : (mWidth - ThumbWidth()) / 2;
}

int Slider::ThumbY() const
{
    return mHorizontal ? (mHeight - ThumbHeight()) / 2 : static_cast<int>((mHeight - ThumbHeight()) * mVal);
}

// With no thumb image the size is 0 and no point counts as on it, so no drag can start.
bool Slider::OnThumb(int x, int y) const
{
    if (mHorizontal)
        return x >= ThumbX() && x < ThumbX() + ThumbWidth();
    return y >= ThumbY() && y < ThumbY() + ThumbHeight();
}

void Slider::SetValue(double value)
{
    mVal = std::clamp(value, 0.0, 1.0);
    MarkAreaDirty();
}

void Slider::MouseDown(int x, int y, int)
{
    if (!OnThumb(x, y))
    {
        const int extent = mHorizontal ? mWidth : mHeight;
        // A fraction of the whole length, not of the thumb's travel: a press at 150 of 200 gives
        // 0.75. The test avoids dividing by a zero length.
        if (extent > 0)
            SetValue(static_cast<double>(mHorizontal ? x : y) / extent);
        return;
    }
    SetHostCursor(*this, WidgetCursor_Dragging);
    mDragging = true;
    // The grab offset keeps the thumb from jumping to the pointer. Grabbed at 95 with the thumb at
    // 90 it is 5; dragging to 113 then gives 108 / 180 = 0.6.
    if (mHorizontal)
        mRelX = x - ThumbX();
    else
        mRelY = y - ThumbY();
}

void Slider::MouseDrag(int x, int y)
{
    if (!mDragging)
        return;
    const int travel = mHorizontal ? mWidth - ThumbWidth() : mHeight - ThumbHeight();
    // A thumb that fills the track has nowhere to go.
    if (travel <= 0)
        return;
    const int along = mHorizontal ? x - mRelX : y - mRelY;
    const double value = std::clamp(static_cast<double>(along) / travel, 0.0, 1.0);
    // Movement that leaves the value alone, such as past an end, is not reported.
    if (value == mVal)
        return;
    mVal = value;
    mListener->OnSliderValue(mId, mVal);
    MarkAreaDirty();
}

void Slider::MouseUpAt(int, int)
{
    mDragging = false;
    SetHostCursor(*this, WidgetCursor_Arrow);
    mListener->OnSliderValue(mId, mVal);
}

void Slider::MouseMove(int x, int y)
{
    SetHostCursor(*this, OnThumb(x, y) ? WidgetCursor_Dragging : WidgetCursor_Arrow);
}

void Slider::MouseLeave()
{
    // A drag may carry the pointer outside the slider, so its cursor stays until release.
    if (!mDragging)
        SetHostCursor(*this, WidgetCursor_Arrow);
}

void Slider::DrawTrack(Graphics* g)
{
    const int trackW = mTrackImage->GetWidth();
    const int trackH = mTrackImage->GetHeight();
    if (mHorizontal)
    {
        // The image is cut into thirds: fixed end pieces and a middle piece repeated between them.
        const int c = trackW / 3;
        const int top = (mHeight - trackH) / 2;
        g->DrawImage(mTrackImage, 0, top, Rect(0, 0, c, trackH));
        // An image under 3 pixels long has empty thirds, and the tile count would divide by zero.
        if (c > 0)
        {
            Graphics middle(*g);
            // The clip is set on a copy so that the far end can still be drawn through g.
            middle.IntersectClipRect(c, top, mWidth - 2 * c, trackH);
            // The count is the gap divided by c, rounded up. At width 205 and c 10 it is 19 tiles
            // over a gap of 185, and the clip trims the last.
            for (int i = 0; i < (mWidth - c - 1) / c; ++i)
                middle.DrawImage(mTrackImage, c + i * c, top, Rect(c, 0, c, trackH));
        }
        g->DrawImage(mTrackImage, mWidth - c, top, Rect(2 * c, 0, c, trackH));
        return;
    }
    const int c = trackH / 3;
    g->DrawImage(mTrackImage, 0, 0, Rect(0, 0, trackW, c));
    if (c > 0)
    {
        Graphics middle(*g);
        middle.IntersectClipRect(0, c, trackW, mHeight - 2 * c);
        for (int j = 0; j < (mHeight - c - 1) / c; ++j)
            middle.DrawImage(mTrackImage, 0, c + j * c, Rect(0, c, trackW, c));
    }
    g->DrawImage(mTrackImage, 0, mHeight - c, Rect(0, 2 * c, trackW, c));
}

void Slider::Draw(Graphics* g)
{
    if (mTrackImage)
        DrawTrack(g);
    if (mThumbImage)
        g->DrawImage(mThumbImage, ThumbX(), ThumbY());
}

} // namespace Zest
