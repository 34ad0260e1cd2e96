/*
 * Holds a scroll value and converts it to and from the thumb's pixel position. The range setters
 * and SetValue pass through ClampValue, which pulls the value into range and switches the bar and
 * its arrows on or off. A press on the track pages once and sets mUpdateMode, which Update reads
 * to go on paging until the thumb meets the pointer or the button is released. The arrows report
 * back through OnButtonDownId and OnButtonHeld. The listener is called without a null check, so
 * one must be given before the value changes.
 */
#include "zest/widget/ScrollbarWidget.h"

#include "zest/graphics/Graphics.h"
#include "zest/widget/ScrollListener.h"
#include "zest/widget/ScrollbuttonWidget.h"

namespace Zest
{
namespace
{

const Color kTrack(232, 232, 232);
const Color kTrackHeld(48, 48, 48);

// Updates a held track waits before it pages again, and the count it restarts from.
constexpr int kTrackRepeatAt = 25;
constexpr int kTrackRepeatFrom = 20;
// Updates an arrow is held before it repeats, once per update from then on.
constexpr int kArrowRepeatAfter = 24;

} // namespace

// The ids 0 and 1 given to the arrows are what StepArrow later uses to tell the direction. The bar
// starts disabled because a maximum and page size of 0 leave nothing to scroll.
ScrollbarWidget::ScrollbarWidget(int id, ScrollListener* listener)
    : mUpButton(std::make_unique<ScrollbuttonWidget>(0, this, 0)),
      mDownButton(std::make_unique<ScrollbuttonWidget>(1, this, 0)), mId(id), mScrollListener(listener)
{
    SetDisabled(true);
    mUpButton->SetDisabled(true);
    mDownButton->SetDisabled(true);
    AddWidget(mUpButton.get());
    AddWidget(mDownButton.get());
}

ScrollbarWidget::~ScrollbarWidget()
{
    // The unique_ptr members own the arrows and the container was given raw pointers, so the
    // arrows are taken out before the members are destroyed.
    RemoveWidget(mUpButton.get());
    RemoveWidget(mDownButton.get());
}

// Turning this on hides the bar at once, whatever its range; the next ClampValue shows it again if
// there is something to scroll. Turning it off leaves the visibility as it stands.
void ScrollbarWidget::SetInvisIfNoScroll(bool invisible)
{
    mInvisIfNoScroll = invisible;
    if (!invisible)
        return;
    SetVisible(false);
    mUpButton->SetVisible(false);
    mDownButton->SetVisible(false);
}

void ScrollbarWidget::SetMaxValue(double maximum)
{
    mMaxValue = maximum;
    // A smaller maximum can pull the value down: with page 20 and value 70, going from 100 to 50
    // gives 30, and ClampValue tells the listener.
    ClampValue();
    MarkDirty();
}

void ScrollbarWidget::SetPageSize(double pageSize)
{
    mPageSize = pageSize;
    ClampValue();
    MarkDirty();
}

void ScrollbarWidget::SetValue(double value)
{
    mValue = value;
    ClampValue();
    // Reported on each call, even if the value is the same as before.
    mScrollListener->OnScroll(mId, mValue);
    MarkDirty();
}

// Does not lay the arrows out again, so set the direction before calling ResizeScrollbar.
void ScrollbarWidget::SetHorizontal(bool horizontal)
{
    mHorizontal = horizontal;
    mUpButton->mHorizontal = horizontal;
    mDownButton->mHorizontal = horizontal;
}

void ScrollbarWidget::ResizeScrollbar(int x, int y, int width, int height)
{
    Resize(x, y, width, height);
    if (mHorizontal)
    {
        // Arrow positions are relative to the bar. A 200 by 16 horizontal bar puts 16-pixel
        // squares at 0 and 184, which leaves a track of 168.
        mUpButton->Resize(0, 0, height, height);
        mDownButton->Resize(width - height, 0, height, height);
    }
    else
    {
        mUpButton->Resize(0, 0, width, width);
        mDownButton->Resize(0, height - width, width, width);
    }
}

bool ScrollbarWidget::AtBottom()
{
    // One unit of slack: with maximum 100 and page 20 this holds from 79 on. It also holds when
    // the whole content fits the page.
    return mMaxValue - mPageSize - mValue <= 1;
}

void ScrollbarWidget::ScrollToEnd()
{
    mValue = mMaxValue - mPageSize;
    ClampValue();
    SetValue(mValue);
}

void ScrollbarWidget::ClampValue()
{
    const double old = mValue;
    // The upper limit is applied first. When the page is larger than the maximum that limit is
    // negative, and the test against 0 then brings the value back to 0.
    if (mMaxValue - mPageSize < mValue)
        mValue = mMaxValue - mPageSize;
    if (mValue < 0)
        mValue = 0;
    const bool canScroll = mMaxValue > mPageSize;
    SetDisabled(!canScroll);
    mUpButton->SetDisabled(!canScroll);
    mDownButton->SetDisabled(!canScroll);
    if (mInvisIfNoScroll)
    {
        SetVisible(canScroll);
        mDownButton->SetVisible(canScroll);
        mUpButton->SetVisible(canScroll);
    }
    // Told only on a real change, so range updates that leave the value alone stay silent.
    if (mValue != old)
        mScrollListener->OnScroll(mId, mValue);
}

int ScrollbarWidget::GetTrackSize()
{
    return (mHorizontal ? mWidth : mHeight) - 2 * mUpButton->mWidth;
}

int ScrollbarWidget::GetThumbSize()
{
    // Content smaller than the page has no thumb. The test for 0 after it keeps the division below
    // from dividing by zero.
    if (mMaxValue < mPageSize)
        return 0;
    if (mMaxValue == 0)
        return 8;
    // The thumb takes the page's share of the track, rounded, but at least 8 pixels so it can
    // still be grabbed. Track 168, page 20 and maximum 100 give 33.6, so 34.
    const int size = static_cast<int>(GetTrackSize() * mPageSize / mMaxValue + 0.5);
    return size < 8 ? 8 : size;
}

int ScrollbarWidget::GetThumbPosition()
{
    // Without this the divisor below would be zero or negative.
    if (mMaxValue <= mPageSize)
        return mUpButton->mWidth;
    // The value's share of the free travel, moved past the first arrow. With track 168, thumb 34,
    // range 80 and value 40 this is 67 + 16 = 83.
    return static_cast<int>((GetTrackSize() - GetThumbSize()) * mValue / (mMaxValue - mPageSize) + 0.5) +
           mUpButton->mWidth;
}

void ScrollbarWidget::SetThumbPosition(int position)
{
    const int travel = GetTrackSize() - GetThumbSize();
    // A thumb that fills the track cannot be moved.
    if (travel <= 0)
        return;
    // The inverse of GetThumbPosition: 83 becomes 67 * 80 / 134 = 40. Positions beyond the ends
    // are clamped by SetValue.
    SetValue(static_cast<double>(position - mUpButton->mWidth) * (mMaxValue - mPageSize) / travel);
}

int ScrollbarWidget::ThumbCompare(int x, int y)
{
    const int c = mHorizontal ? x : y;
    const int position = GetThumbPosition();
    if (c < position)
        return -1;
    return c >= position + GetThumbSize() ? 1 : 0;
}

void ScrollbarWidget::MouseDownButton(int x, int y, int, int)
{
    if (!mDisabled)
    {
        switch (ThumbCompare(x, y))
        {
        case -1:
            // The first page happens on the press itself; clearing the counter gives the full wait
            // before Update repeats it.
            SetValue(mValue - mPageSize);
            mUpdateMode = 1;
            mUpdateAcc = 0;
            break;
        case 0:
            mPressedOnThumb = true;
            // Kept so that a drag moves the thumb by the pointer's distance from the press: thumb
            // at 83, pressed at 90 and dragged to 100 gives 93.
            mMouseDownThumbPos = GetThumbPosition();
            mMouseDownX = x;
            mMouseDownY = y;
            break;
        default:
            SetValue(mValue + mPageSize);
            mUpdateMode = 2;
            mUpdateAcc = 0;
            break;
        }
    }
    // Update compares this point with the thumb while paging, and MouseDrag keeps it current.
    mLastMouseX = x;
    mLastMouseY = y;
}

void ScrollbarWidget::MouseDrag(int x, int y)
{
    if (mPressedOnThumb)
        SetThumbPosition(mHorizontal ? x + mMouseDownThumbPos - mMouseDownX
                                     : y + mMouseDownThumbPos - mMouseDownY);
    mLastMouseX = x;
    mLastMouseY = y;
}

void ScrollbarWidget::MouseUpButton(int, int, int, int)
{
    mUpdateMode = 0;
    mPressedOnThumb = false;
    // Repaints the side of the track that was drawn in the held colour.
    MarkDirty();
}

void ScrollbarWidget::Update()
{
    Widget::Update();
    if (mUpdateMode == 0)
        return;
    const int towards = mUpdateMode == 1 ? -1 : 1;
    // Paging ends once the thumb reaches or passes the pointer, and does not resume until another
    // press.
    if (ThumbCompare(mLastMouseX, mLastMouseY) != towards)
    {
        mUpdateMode = 0;
        MarkDirty();
        return;
    }
    if (++mUpdateAcc >= kTrackRepeatAt)
    {
        SetValue(mValue + towards * mPageSize);
        // Restarting from 20 rather than 0 makes the first repeat come after 25 updates and later
        // ones after 5.
        mUpdateAcc = kTrackRepeatFrom;
    }
}

void ScrollbarWidget::StepArrow(int buttonId)
{
    // An arrow moves the value by one unit, whatever the page size.
    SetValue(buttonId == 0 ? mValue - 1 : mValue + 1);
}

void ScrollbarWidget::OnButtonDownId(int id)
{
    mButtonAcc = 0;
    StepArrow(id);
}

void ScrollbarWidget::OnButtonHeld(int id)
{
    if (++mButtonAcc > kArrowRepeatAfter)
    {
        StepArrow(id);
        // Held at the limit so that the next call passes it again: the 25th held call steps, and
        // so does each one after it.
        mButtonAcc = kArrowRepeatAfter;
    }
}

void ScrollbarWidget::DrawThumb(Graphics* g, int x, int y, int w, int h)
{
    const auto fill = [g](const Color& color, int fx, int fy, int fw, int fh)
    {
        g->SetColor(color);
        g->FillRect(fx, fy, fw, fh);
    };
    // The face goes first and the edges over it; the later shadow lines also cover the far ends of
    // the light ones.
    fill(Color(212, 212, 212), x, y, w, h);
    fill(Color(255, 255, 255), x + 1, y + 1, w - 2, 1);
    fill(Color(255, 255, 255), x + 1, y + 1, 1, h - 2);
    fill(Color(0, 0, 0), x, y + h - 1, w, 1);
    fill(Color(0, 0, 0), x + w - 1, y, 1, h);
    fill(Color(132, 132, 132), x + 1, y + h - 2, w - 2, 1);
    fill(Color(132, 132, 132), x + w - 2, y + 1, 1, h - 2);
}

void ScrollbarWidget::Draw(Graphics* g)
{
    const int t = GetThumbSize();
    const int p = GetThumbPosition();
    // Rectangles along the bar: (start, length) become x and width or y and height.
    const auto span = [this](int start, int length)
    { return mHorizontal ? Rect(start, 0, length, mHeight) : Rect(0, start, mWidth, length); };
    const int length = mHorizontal ? mWidth : mHeight;
    // The track is painted as two pieces, before and after the thumb, so that just the side being
    // paged turns dark. With no thumb the pieces meet and fill the bar.
    g->SetColor(mUpdateMode == 1 ? kTrackHeld : kTrack);
    g->FillRect(span(0, p));
    if (t > 0)
    {
        const Rect thumb = span(p, t);
        DrawThumb(g, thumb.mX, thumb.mY, thumb.mWidth, thumb.mHeight);
    }
    g->SetColor(mUpdateMode == 2 ? kTrackHeld : kTrack);
    g->FillRect(span(p + t, length - p - t));
}

} // namespace Zest
