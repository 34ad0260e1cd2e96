#pragma once

#include "zest/widget/Widget.h"

namespace Zest
{

class Image;
class SliderListener;

// A track with a thumb holding a value from 0 to 1: a press on the track moves the thumb there,
// a drag of the thumb reports each new value, and every release reports the value.
class Slider : public Widget
{
public:
    Slider(Image* trackImage, Image* thumbImage, int id, SliderListener* listener);

    void Draw(Graphics* g) override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int clickCode) override;
    void MouseUpAt(int x, int y) override;
    void MouseDrag(int x, int y) override;

    // Clamps to [0, 1] and redraws; the listener is not told.
    virtual void SetValue(double value);
    virtual bool SliderReserved() { return true; }

    // The thumb's top-left corner for the current value.
    int ThumbX() const;
    int ThumbY() const;

    SliderListener* mListener;
    double mVal = 0;
    int32_t mId;
    Image* mTrackImage;
    Image* mThumbImage;
    bool mDragging = false;
    int32_t mRelX = 0;
    int32_t mRelY = 0;
    bool mHorizontal = true;

private:
    int ThumbWidth() const;
    int ThumbHeight() const;
    // Whether the point lies on the thumb along the slider's direction.
    bool OnThumb(int x, int y) const;
    void DrawTrack(Graphics* g);
};

} // namespace Zest
