#pragma once

#include "zest/widget/ButtonListener.h"
#include "zest/widget/Widget.h"

#include <memory>

namespace Zest
{

class ScrollbuttonWidget;
class ScrollListener;

// A vertical or horizontal scroll bar: arrow buttons at both ends, a track that pages while held
// and a thumb that drags. Its value stays in [0, maximum - page size]; every change is told to the
// listener.
class ScrollbarWidget : public Widget, public ButtonListener
{
public:
    ScrollbarWidget(int id, ScrollListener* listener);
    ~ScrollbarWidget() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void MouseDownButton(int x, int y, int button, int clickCount) override;
    void MouseUpButton(int x, int y, int button, int clickCount) override;
    void MouseDrag(int x, int y) override;
    void OnButtonDownId(int id) override;
    void OnButtonHeld(int id) override;

    virtual void SetInvisIfNoScroll(bool invisible);
    virtual void SetMaxValue(double maximum);
    virtual void SetPageSize(double pageSize);
    virtual void SetValue(double value);
    virtual void SetHorizontal(bool horizontal);
    // Resizes the bar and puts the arrow buttons at its ends as squares.
    virtual void ResizeScrollbar(int x, int y, int width, int height);
    virtual bool AtBottom();
    virtual void ScrollToEnd();
    virtual void DrawThumb(Graphics* g, int x, int y, int width, int height);
    virtual int GetTrackSize();
    virtual int GetThumbSize();
    virtual int GetThumbPosition();
    virtual void ClampValue();
    virtual void SetThumbPosition(int position);
    // -1 before the thumb, 1 at or after its end, 0 on it.
    virtual int ThumbCompare(int x, int y);

    std::unique_ptr<ScrollbuttonWidget> mUpButton;
    std::unique_ptr<ScrollbuttonWidget> mDownButton;
    bool mInvisIfNoScroll = false;
    int32_t mId;
    double mValue = 0;
    double mMaxValue = 0;
    double mPageSize = 0;
    bool mHorizontal = false;
    bool mPressedOnThumb = false;
    int32_t mMouseDownThumbPos = 0;
    int32_t mMouseDownX = 0;
    int32_t mMouseDownY = 0;
    int32_t mUpdateMode = 0;
    int32_t mUpdateAcc = 0;
    int32_t mButtonAcc = 0;
    int32_t mLastMouseX = 0;
    int32_t mLastMouseY = 0;
    ScrollListener* mScrollListener;

private:
    // One arrow step: up (or left) for button 0, down (or right) for the other.
    void StepArrow(int buttonId);
};

} // namespace Zest
