/*
 * Acts as the root of a widget tree: it turns the program's input, update and draw calls into
 * calls on single widgets. Mouse input is resolved by a top-down hit test and then kept with the
 * pressed widget until its buttons are released, while keys go to the focus widget. UpdateFrame
 * and DrawScreen build the modal flags and then walk the tree, and between them they count changes
 * to tell an announced change from others. Pointers to the hovered, pressed, focused, modal and
 * popup widgets are not owned, so a widget leaving the tree must be cleared from them. They are
 * mostly reset before a callback runs, because callbacks can lead back into the manager.
 */
#include "zest/widget/WidgetManager.h"

#include "zest/display/DDImage.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/widget/WidgetHost.h"

#include <algorithm>

namespace Zest
{
namespace
{

// Used both as a key code in KeyUp and as a character in KeyChar.
constexpr int kTabKey = 9;
constexpr int kControlKey = 17;

// A surface image is locked for the whole draw, so that its pixels are written in place.
bool LockScreenSurface(MemoryImage* image)
{
    // The cast gives null for a null image or one of another type, so the result is false and no
    // unlock follows.
    auto* surface = dynamic_cast<DDImage*>(image);
    return surface && surface->LockSurface();
}

void UnlockScreenSurface(MemoryImage* image)
{
    // Valid only after LockScreenSurface returned true, which proves the type.
    static_cast<DDImage*>(image)->UnlockSurface();
}

} // namespace

WidgetManager::WidgetManager(WidgetHost* host) : mHost(host)
{
    // The root belongs to itself: AddWidget hands this pointer on to children, and marks use it to
    // ask the root whether they must wait.
    mWidgetManager = this;
}

WidgetManager::~WidgetManager() = default;

// Negative codes share bit 2, code 3 has bit 4, and other codes, 2 as well as 1, share bit 1.
// SendButtonReleases maps the bits back and must agree.
uint32_t WidgetManager::ButtonBit(int clickCode)
{
    if (clickCode < 0)
        return 2;
    return clickCode == 3 ? 4 : 1;
}

void WidgetManager::ClearOverWidget()
{
    Widget* over = mOverWidget;
    // Cleared before the callback, so a hover refresh caused by it does not leave the same widget
    // twice.
    mOverWidget = nullptr;
    if (over)
        LeaveWidget(over);
}

void WidgetManager::ClearPressedWidget()
{
    // Both the widget and its buttons are forgotten first and the releases sent after, so a
    // callback finds no press under way and a later real release is not delivered a second time.
    Widget* pressed = mLastDownWidget;
    mLastDownWidget = nullptr;
    const uint32_t buttons = mDownButtons;
    mDownButtons = 0;
    if (pressed)
        SendButtonReleases(pressed, buttons);
}

// Ends each role the widget has in the manager, with the callbacks that belong to it. The focus is
// cleared before LostFocus, so the widget no longer counts as focused there.
void WidgetManager::DisableWidget(Widget* widget)
{
    if (mOverWidget == widget)
        ClearOverWidget();
    if (mLastDownWidget == widget)
        ClearPressedWidget();
    if (mFocusWidget == widget)
    {
        mFocusWidget = nullptr;
        widget->LostFocus();
    }
    if (mModalWidget == widget)
        mModalWidget = nullptr;
}

// Only the links to earlier widgets are cleared. The records stay in place, so PopModalRoot can
// still unwind them in order.
void WidgetManager::ForgetInModalRecords(Widget* widget)
{
    for (ModalRecord& record : mModalRecords)
    {
        if (record.mPrevModalWidget == widget)
            record.mPrevModalWidget = nullptr;
        if (record.mPrevFocusWidget == widget)
            record.mPrevFocusWidget = nullptr;
    }
}

bool WidgetManager::PutOffMarkWhileDrawing(WidgetContainer* widget)
{
    if (!mDrawingScreen)
        return false;
    // DrawScreen replays the list after drawing. A widget may be in it more than once;
    // ForgetPutOffMark erases each of its entries.
    mMarkedWhileDrawing.push_back(widget);
    return true;
}

void WidgetManager::ForgetWidget(Widget* widget)
{
    ForgetInModalRecords(widget);
    ForgetPutOffMark(widget);
}

void WidgetManager::ForgetPutOffMark(WidgetContainer* widget)
{
    std::erase(mMarkedWhileDrawing, widget);
}

void WidgetManager::ForgetPopupWidget(WidgetContainer* widget)
{
    if (mPopupWidget == widget)
        mPopupWidget = nullptr;
}

bool WidgetManager::BeginCountedMark()
{
    // Already inside a counted mark: the caller gets false and so does not call EndCountedMark,
    // which would end the outer mark too early.
    if (mMarkingDirty)
        return false;
    ++mChangesMarked;
    mMarkingDirty = true;
    return true;
}

void WidgetManager::EndCountedMark()
{
    mMarkingDirty = false;
}

void WidgetManager::SetFocus(Widget* widget)
{
    if (widget == mFocusWidget)
        return;
    if (mFocusWidget)
        mFocusWidget->LostFocus();
    // A widget outside this manager clears the focus instead of taking it. While the program
    // itself lacks focus, the widget is only recorded, and GotFocus tells it later.
    if (widget && widget->mWidgetManager == this)
    {
        mFocusWidget = widget;
        if (mHasFocus)
            widget->GotFocus();
    }
    else
        mFocusWidget = nullptr;
}

uint32_t WidgetManager::CurrentWidgetFlags() const
{
    return mHasFocus ? mWidgetFlags : mLostFocusFlagsMod.Apply(mWidgetFlags);
}

void WidgetManager::ComputeModalFlags(ModalFlagState* state)
{
    // Without a modal widget the upper word holds from the start. Otherwise the walk, which runs
    // from the bottom, uses the lower word until it meets the modal widget.
    state->pastModal = mModalWidget == nullptr;
    state->aboveFlags = CurrentWidgetFlags();
    state->belowFlags = mBelowModalFlagsMod.Apply(state->aboveFlags);
}

bool WidgetManager::UpdateFrame()
{
    ModalFlagState state;
    ComputeModalFlags(&state);
    ++mUpdateCnt;
    // Makes UpdateAll skip Update for the manager itself, which would otherwise raise mUpdateCnt a
    // second time.
    mLastWMUpdateCount = static_cast<uint32_t>(mUpdateCnt);
    // A change expected at this update may come one late: the pace's steps are rounded.
    const bool expectedNow =
        mChangeExpected && mUpdateCnt >= mExpectedChangeUpdate && mUpdateCnt <= mExpectedChangeUpdate + 1;
    // The counter moved since the last update or draw recorded it, so something changed outside an
    // update.
    if (mChangesMarked != mChangesAfterUpdate)
        mUnexpectedChange = true;
    UpdateAll(&state);
    // The expected change is one widget's: a second one changing at the same update may be
    // something that changes at every update.
    const int32_t changes = mChangesMarked - mChangesAfterUpdate;
    mChangesAfterUpdate = mChangesMarked;
    if (changes > 0)
        (expectedNow && changes == 1 ? mExpectedChangeMade : mUnexpectedChange) = true;
    return mDirty;
}

// Keeps the earliest change still ahead. At update 100 with one pending at 105, a call with 10 is
// ignored and a call with 2 moves it to 102. Negative values count as 0.
void WidgetManager::ExpectChangeAfter(int32_t updates)
{
    const int32_t at = mUpdateCnt + std::max<int32_t>(updates, 0);
    // A change due at this update is being made now: the next one may be later.
    if (UpdatesUntilExpectedChange() <= 0 || at < mExpectedChangeUpdate)
        mExpectedChangeUpdate = at;
    mChangeExpected = true;
}

// Gives 0 for a change due at this very update and -1 when none is pending.
int32_t WidgetManager::UpdatesUntilExpectedChange() const
{
    // A change whose update has passed was either drawn or went away with its widget.
    if (!mChangeExpected || mExpectedChangeUpdate < mUpdateCnt)
        return -1;
    return mExpectedChangeUpdate - mUpdateCnt;
}

bool WidgetManager::UpdateFrameF(float fraction)
{
    ModalFlagState state;
    ComputeModalFlags(&state);
    SmoothUpdateAll(&state, fraction);
    return mDirty;
}

// Draws in two passes: first the dirty widgets whole, then each visible widget touching the marked
// area, clipped to that area. Marks made meanwhile are replayed at the end. Returns whether
// anything was drawn.
bool WidgetManager::DrawScreen()
{
    ModalFlagState state;
    ComputeModalFlags(&state);
    int dirtyCount = 0;
    for (Widget* widget : mWidgets)
        dirtyCount += widget->mDirty ? 1 : 0;
    Rect area = mDirtyArea;
    // Emptied before drawing, so a part marked by a widget's drawing is gathered for the next
    // draw.
    mDirtyArea = Rect();
    // An area touching the overlay grows to hold all of it, so the overlay is never redrawn in
    // part.
    if (!area.IsEmpty() && !area.Intersection(mOverlayArea).IsEmpty())
        area = area.Union(mOverlayArea);
    mDrawnPart.reset();

    Graphics g(mImage);
    mCurrentG = &g;
    const bool locked = LockScreenSurface(mImage);
    // Also when a widget's drawing throws: marks are never put off for good.
    class DrawingScope
    {
    public:
        explicit DrawingScope(bool& flag) : drawing_(flag) { drawing_ = true; }
        DrawingScope(const DrawingScope&) = delete;
        DrawingScope& operator=(const DrawingScope&) = delete;
        ~DrawingScope() { End(); }
        void End() { drawing_ = false; }

    private:
        bool& drawing_;
    };
    DrawingScope drawingScope(mDrawingScreen);

    bool drew = false;
    Graphics base(g);
    // Widget coordinates are shifted so that the corner of mMouseDestRect falls on the image's
    // origin.
    base.Translate(-mMouseDestRect.mX, -mMouseDestRect.mY);
    const bool is3D = mHost && mHost->DrawsWith3D();
    const auto draw = [&](Widget* widget, const Rect* clip)
    {
        Graphics copy(base);
        copy.SetFastStretch(!is3D);
        copy.SetLinearBlend(is3D);
        // The clip is in the manager's coordinates, so it must be set before the shift to the
        // widget's own.
        if (clip)
            copy.IntersectClipRect(clip->mX, clip->mY, clip->mWidth, clip->mHeight);
        copy.Translate(widget->mX, widget->mY);
        widget->DrawAll(&state, &copy);
        widget->mDirty = false;
        drew = true;
    };
    if (dirtyCount > 0)
    {
        for (Widget* widget : mWidgets)
        {
            if (widget == mModalWidget)
                state.pastModal = true;
            if (widget->mDirty && widget->mVisible)
                draw(widget, nullptr);
        }
    }
    // Hidden widgets stay marked and draw nothing: only what was drawn whole makes a whole frame.
    const bool drewWhole = drew;
    // Once set it stays set here over later draws. The union equals the area only when the overlay
    // lies wholly inside it.
    mUnderlayRedrawn = mUnderlayRedrawn || drewWhole || area.Union(mOverlayArea) == area;
    if (!area.IsEmpty())
    {
        // The first pass may have left pastModal set, so the flags start afresh for a second walk
        // from the bottom.
        ComputeModalFlags(&state);
        // Widgets under an opaque one that covers the area are skipped. With a background, an
        // opaque panel around the area and a label on it, only the panel and the label are drawn.
        // Null means drawing starts at the bottom.
        const Widget* lowest = LowestCovering(area);
        bool reached = lowest == nullptr;
        for (Widget* widget : mWidgets)
        {
            if (widget == mModalWidget)
                state.pastModal = true;
            reached = reached || widget == lowest;
            if (reached && widget->mVisible && !widget->GetRect().Intersection(area).IsEmpty())
                draw(widget, &area);
        }
        // Without a picture to draw on there is no part to present either.
        if (!drewWhole && mImage)
            mDrawnPart =
                Rect(area.mX - mMouseDestRect.mX, area.mY - mMouseDestRect.mY, area.mWidth, area.mHeight)
                    .Intersection(Rect(0, 0, mImage->mWidth, mImage->mHeight));
    }
    if (locked)
        UnlockScreenSurface(mImage);
    mCurrentG = nullptr;
    // Must end before the replay, or MarkDirty would put the same marks off again.
    drawingScope.End();
    std::vector<WidgetContainer*> marked;
    marked.swap(mMarkedWhileDrawing);
    for (WidgetContainer* widget : marked)
        widget->MarkDirty();
    // Evaluated after the replay, so a mark put off during this draw raises mChangesMarked and
    // makes the result false.
    mLastDrawOnlyExpected =
        drew && mExpectedChangeMade && !mUnexpectedChange && mChangesMarked == mChangesAfterUpdate;
    mExpectedChangeMade = false;
    mUnexpectedChange = false;
    // Takes in the replayed marks too, so the next UpdateFrame does not see them as a change from
    // outside.
    mChangesAfterUpdate = mChangesMarked;
    return drew;
}

// Searches from the top and returns the first visible, opaque widget that contains the whole area:
// the lowest one that still has to be drawn.
Widget* WidgetManager::LowestCovering(const Rect& area) const
{
    for (auto it = mWidgets.rbegin(); it != mWidgets.rend(); ++it)
    {
        Widget* widget = *it;
        if (!widget->mVisible || widget->mHasAlpha || widget->mHasTransparencies)
            continue;
        if (widget->GetRect().Intersection(area) == area)
            return widget;
    }
    return nullptr;
}

// Draws the visible widgets whether dirty or not, and leaves the mDirty flags of the top-level
// ones set, so DrawScreen still draws those.
void WidgetManager::DrawWidgetsTo(Graphics* g)
{
    mCurrentG = g;
    ModalFlagState state;
    ComputeModalFlags(&state);
    for (Widget* widget : mWidgets)
    {
        if (!widget->mVisible)
            continue;
        Graphics copy(*g);
        copy.SetFastStretch(true);
        copy.Translate(widget->mX, widget->mY);
        widget->DrawAll(&state, &copy);
    }
    mCurrentG = nullptr;
}

// Searches in reverse drawing order and tries a widget's children before the widget itself, so the
// topmost and deepest match wins. Children are tried even when the point lies outside their
// parent. The local coordinates are written only on a hit and may be null.
Widget* WidgetManager::FindWidgetAt(WidgetContainer* container, int x, int y, uint32_t flags, int* localX,
                                    int* localY)
{
    bool pastModal = false;
    for (auto it = container->mWidgets.rbegin(); it != container->mWidgets.rend(); ++it)
    {
        Widget* w = *it;
        // The container's change is applied again although the caller has already put it into the
        // flags for a nested call; applying the same change twice in a row has no further effect.
        uint32_t g = w->mWidgetFlagsMod.Apply(container->mWidgetFlagsMod.Apply(flags));
        if (pastModal)
            g = mBelowModalFlagsMod.Apply(g);
        if ((g & WidgetFlag_AllowMouse) && w->mVisible)
        {
            if (Widget* inner = FindWidgetAt(w, x - w->mX, y - w->mY, g, localX, localY))
                return inner;
            const Rect inset = w->GetInsetRect();
            const bool inside =
                x >= inset.mX && x < inset.mX + inset.mWidth && y >= inset.mY && y < inset.mY + inset.mHeight;
            if (w->mMouseVisible && inside && w->HitTest(x - w->mX, y - w->mY))
            {
                if (localX)
                    *localX = x - w->mX;
                if (localY)
                    *localY = y - w->mY;
                return w;
            }
        }
        // Set after the modal widget was tried, so it keeps its own flags and only the siblings
        // under it get the reduced ones. This is the reverse of the walks, which come from below.
        if (w == mModalWidget)
            pastModal = true;
    }
    return nullptr;
}

Widget* WidgetManager::GetAnyWidgetAt(int x, int y, int* localX, int* localY)
{
    return FindWidgetAt(this, x, y, CurrentWidgetFlags(), localX, localY);
}

// A disabled widget hides what lies under it: the result is null, not the next widget down.
Widget* WidgetManager::GetWidgetAt(int x, int y, int* localX, int* localY)
{
    Widget* widget = GetAnyWidgetAt(x, y, localX, localY);
    return widget && widget->mDisabled ? nullptr : widget;
}

void WidgetManager::EnterWidget(Widget* widget)
{
    widget->mIsOver = true;
    widget->MouseEnter();
    if (widget->mDoFinger)
        widget->SetHandCursor(true);
}

void WidgetManager::LeaveWidget(Widget* widget)
{
    widget->mIsOver = false;
    widget->MouseLeave();
    if (widget->mDoFinger)
        widget->SetHandCursor(false);
}

void WidgetManager::SetMousePosition(int x, int y)
{
    const int oldX = mLastMouseX;
    const int oldY = mLastMouseY;
    mLastMouseX = x;
    mLastMouseY = y;
    int localX = 0, localY = 0;
    Widget* widget = GetWidgetAt(x, y, &localX, &localY);
    if (widget == mOverWidget)
    {
        // A refresh with an unchanged pointer therefore sends no movement to the widget.
        if (widget && (x != oldX || y != oldY))
            widget->MouseMove(localX, localY);
        return;
    }
    ClearOverWidget();
    // Set before the enter callback, so a refresh from inside it finds the widget already hovered
    // and does not enter it again.
    mOverWidget = widget;
    if (widget)
    {
        EnterWidget(widget);
        widget->MouseMove(localX, localY);
    }
}

// While a widget is pressed, a change in the tree can only end the hover, not start one on another
// widget. Otherwise the last position is tested again, provided the pointer is inside.
void WidgetManager::RefreshMouseOver()
{
    if (mLastDownWidget)
    {
        if (mOverWidget && GetWidgetAt(mLastMouseX, mLastMouseY, nullptr, nullptr) != mLastDownWidget)
            ClearOverWidget();
    }
    else if (mMouseIn)
        SetMousePosition(mLastMouseX, mLastMouseY);
}

bool WidgetManager::MouseMove(int x, int y)
{
    if (mDownButtons != 0)
        return MouseDrag(x, y);
    mMouseIn = true;
    SetMousePosition(x, y);
    return true;
}

bool WidgetManager::MouseDrag(int x, int y)
{
    mMouseIn = true;
    mLastMouseX = x;
    mLastMouseY = y;
    // During a drag only the pressed widget may count as hovered.
    if (mOverWidget && mOverWidget != mLastDownWidget)
        ClearOverWidget();
    if (!mLastDownWidget)
        return true;
    Widget* pressed = mLastDownWidget;
    const WidgetPoint origin = pressed->GetAbsolutePosition();
    // The position is relative to the pressed widget and may lie outside it: at (100, 50), a
    // pointer at (90, 60) gives (-10, 10).
    pressed->MouseDrag(x - origin.x, y - origin.y);
    // The drag callback may have cleared the press. The null test keeps an empty spot from
    // matching a pressed widget that is gone.
    if (GetWidgetAt(x, y, nullptr, nullptr) == mLastDownWidget && mLastDownWidget)
    {
        if (!mOverWidget)
        {
            mOverWidget = mLastDownWidget;
            EnterWidget(mOverWidget);
        }
    }
    else if (mOverWidget)
        ClearOverWidget();
    return true;
}

bool WidgetManager::MouseDown(int x, int y, int clickCode)
{
    const uint32_t bit = ButtonBit(clickCode);
    mActualDownButtons |= bit;
    SetMousePosition(x, y);
    // A press outside the popup closes it. The hit test comes afterwards, so the press reaches
    // what was under the popup's tree position.
    if (mPopupWidget && !mPopupWidget->Contains(x, y))
        RemovePopupWidget();
    int localX = 0, localY = 0;
    Widget* widget = GetWidgetAt(x, y, &localX, &localY);
    if (mLastDownWidget && mLastDownWidget != widget)
    {
        // A second button goes to the widget of the first, in that widget's coordinates.
        widget = mLastDownWidget;
        const WidgetPoint origin = widget->GetAbsolutePosition();
        localX = x - origin.x;
        localY = y - origin.y;
    }
    // Recorded before the callbacks, so if one removes the widget, ClearPressedWidget finds this
    // button and releases it.
    mDownButtons |= bit;
    mLastDownWidget = widget;
    if (widget)
    {
        if (widget->WantsFocus())
            SetFocus(widget);
        widget->mIsDown = true;
        widget->MouseDown(localX, localY, clickCode);
    }
    return true;
}

bool WidgetManager::MouseUp(int x, int y, int clickCode)
{
    const uint32_t bit = ButtonBit(clickCode);
    mActualDownButtons &= ~bit;
    // A release is passed on only if its press is still recorded. After ClearPressedWidget the bit
    // is gone and the widget hears nothing more.
    if (mLastDownWidget && (mDownButtons & bit))
    {
        Widget* widget = mLastDownWidget;
        mDownButtons &= ~bit;
        if (mDownButtons == 0)
            mLastDownWidget = nullptr;
        widget->mIsDown = false;
        widget->MouseUp(x - widget->mX, y - widget->mY, clickCode);
    }
    else
        mDownButtons &= ~bit;
    // Hover was tied to the pressed widget, so the widget now under the pointer is found after the
    // release.
    SetMousePosition(x, y);
    return true;
}

bool WidgetManager::MouseExit(int, int)
{
    // Stops RefreshMouseOver from hovering a widget at the old position. A press under way is
    // kept.
    mMouseIn = false;
    ClearOverWidget();
    return true;
}

void WidgetManager::MouseWheel(int delta)
{
    if (mFocusWidget)
        mFocusWidget->MouseWheel(delta);
}

// The inverse of ButtonBit, with one release for each held bit: buttons 5 sends code 1 and then
// code 3.
void WidgetManager::SendButtonReleases(Widget* widget, uint32_t buttons)
{
    static constexpr struct
    {
        uint32_t bit;
        int clickCode;
    } kReleases[] = {{1, 1}, {2, -1}, {4, 3}};
    for (const auto& release : kReleases)
    {
        if (!(buttons & release.bit))
            continue;
        widget->mIsDown = false;
        widget->MouseUp(mLastMouseX - widget->mX, mLastMouseY - widget->mY, release.clickCode);
    }
}

void WidgetManager::ReleaseHeldButtons()
{
    if (mLastDownWidget && mDownButtons != 0)
        ClearPressedWidget();
}

void WidgetManager::GotFocus()
{
    if (mHasFocus)
        return;
    mHasFocus = true;
    if (mFocusWidget)
        mFocusWidget->GotFocus();
}

void WidgetManager::LostFocus()
{
    if (!mHasFocus)
        return;
    mActualDownButtons = 0;
    // Held keys are released while the focus widget is still active, so none stays down in it.
    // mFocusWidget is kept, and GotFocus activates it again.
    for (int key = 0; key < kKeyCount; ++key)
        if (mKeyDown[static_cast<size_t>(key)])
            KeyUp(key);
    mHasFocus = false;
    if (mFocusWidget)
        mFocusWidget->LostFocus();
}

bool WidgetManager::KeyDown(int key)
{
    // A key outside the table is not recorded but still reaches the focus widget.
    if (key >= 0 && key < kKeyCount)
        mKeyDown[static_cast<size_t>(key)] = true;
    if (mFocusWidget)
        mFocusWidget->KeyDown(key);
    return true;
}

bool WidgetManager::KeyUp(int key)
{
    if (key >= 0 && key < kKeyCount)
        mKeyDown[static_cast<size_t>(key)] = false;
    // Releasing Tab while Control is held is not passed on, matching KeyChar, which sends that
    // character to mDefaultTab instead.
    if (mFocusWidget && !(key == kTabKey && mKeyDown[kControlKey]))
        mFocusWidget->KeyUp(key);
    return true;
}

bool WidgetManager::KeyChar(wchar_t ch)
{
    if (ch == kTabKey && mKeyDown[kControlKey])
    {
        if (mDefaultTab)
            mDefaultTab->KeyChar(ch);
    }
    else if (mFocusWidget)
        mFocusWidget->KeyChar(ch);
    return true;
}

void WidgetManager::RemapMouse(int* x, int* y) const
{
    // An empty source rectangle leaves the point unchanged and avoids dividing by zero. Otherwise
    // a source width of 1600 mapped to 800 turns x 400 into 200, with both corners at 0.
    if (mMouseSourceRect.mWidth == 0 || mMouseSourceRect.mHeight == 0)
        return;
    *x = (*x - mMouseSourceRect.mX) * mMouseDestRect.mWidth / mMouseSourceRect.mWidth + mMouseDestRect.mX;
    *y = (*y - mMouseSourceRect.mY) * mMouseDestRect.mHeight / mMouseSourceRect.mHeight + mMouseDestRect.mY;
}

void WidgetManager::Resize(const Rect& destination, const Rect& source)
{
    mMouseDestRect = destination;
    mMouseSourceRect = source;
    // Counts the offset as a margin on both sides: x 80 with width 800 gives 960.
    mWidth = destination.mWidth + 2 * destination.mX;
    mHeight = destination.mHeight + 2 * destination.mY;
}

void WidgetManager::SetModalRoot(Widget* widget, const FlagChange& belowModalChange)
{
    // The new modal state is in place before any callback below runs. Hover, press and focus are
    // then taken only from widgets below the modal one, and only where the change removes the
    // matching flag.
    mModalWidget = widget;
    mBelowModalFlagsMod = belowModalChange;
    if (belowModalChange.remove & WidgetFlag_AllowMouse)
    {
        if (mOverWidget && IsBelow(mOverWidget, widget))
            ClearOverWidget();
        if (mLastDownWidget && IsBelow(mLastDownWidget, widget))
            ClearPressedWidget();
    }
    if ((belowModalChange.remove & WidgetFlag_AllowFocus) && mFocusWidget && IsBelow(mFocusWidget, widget))
    {
        Widget* focus = mFocusWidget;
        mFocusWidget = nullptr;
        focus->LostFocus();
    }
}

void WidgetManager::PushModalRoot(Widget* widget, const FlagChange& belowModalChange)
{
    // Must come before SetModalRoot, which replaces the modal widget and its flags and may clear
    // the focus saved here.
    mModalRecords.push_back(ModalRecord{widget, mModalWidget, mFocusWidget, mBelowModalFlagsMod});
    SetModalRoot(widget, belowModalChange);
}

void WidgetManager::PushModalRoot(Widget* widget)
{
    PushModalRoot(widget, mDefaultBelowModalFlagsMod);
}

void WidgetManager::PopModalRoot(Widget* widget)
{
    // Only the newest modal widget can be popped; a call for another one does nothing.
    if (mModalRecords.empty() || mModalRecords.back().mWidget != widget)
        return;
    bool done = false;
    while (!done && !mModalRecords.empty())
    {
        const ModalRecord record = mModalRecords.back();
        // Records under one whose previous modal widget is gone belong to widgets that went too.
        done = record.mPrevModalWidget != nullptr || mModalRecords.size() == 1;
        SetModalRoot(record.mPrevModalWidget, record.mPrevBelowModalFlagsMod);
        // The saved focus comes back only when no widget holds the focus, so one gained meanwhile
        // is kept.
        if (!mFocusWidget)
        {
            mFocusWidget = record.mPrevFocusWidget;
            if (mFocusWidget)
                mFocusWidget->GotFocus();
        }
        mModalRecords.pop_back();
    }
}

void WidgetManager::SetPopupWidget(Widget* widget)
{
    mPopupWidget = widget;
    AddWidget(widget);
}

void WidgetManager::RemovePopupWidget()
{
    if (!mPopupWidget)
        return;
    Widget* popup = mPopupWidget;
    // Cleared first, so a callback during the removal finds no popup to remove again. The widget
    // is taken out of the tree but not deleted here.
    mPopupWidget = nullptr;
    RemoveWidget(popup);
}

} // namespace Zest
