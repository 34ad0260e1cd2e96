#pragma once

#include "zest/graphics/Rect.h"
#include "zest/widget/Widget.h"
#include "zest/widget/WidgetContainer.h"

#include <array>
#include <list>
#include <optional>
#include <vector>

namespace Zest
{

class Graphics;
class MemoryImage;
class WidgetHost;

// One saved state of the modal stack.
struct ModalRecord
{
    Widget* mWidget = nullptr;
    Widget* mPrevModalWidget = nullptr;
    Widget* mPrevFocusWidget = nullptr;
    FlagChange mPrevBelowModalFlagsMod;
};

// The root of the widget tree and the entry point of all input and screen drawing: it routes
// mouse events to the widget under the mouse or the pressed one, keys to the focus widget, keeps
// the modal stack and the held keys, and draws the dirty top-level widgets. Owns no widget.
class WidgetManager : public WidgetContainer
{
public:
    static constexpr int kKeyCount = 255;

    explicit WidgetManager(WidgetHost* host);
    ~WidgetManager() override;

    void DisableWidget(Widget* widget) override;
    void SetFocus(Widget* widget) override;

    bool UpdateFrame();
    bool UpdateFrameF(float fraction);
    bool DrawScreen();
    // The part of the image the last DrawScreen drew when it drew only the marked area
    // (MarkRectDirty), none after a whole widget was drawn or nothing at all.
    const std::optional<Rect>& DrawnPart() const { return mDrawnPart; }
    void DrawWidgetsTo(Graphics* g);
    void ComputeModalFlags(ModalFlagState* state);
    uint32_t CurrentWidgetFlags() const;
    Widget* GetAnyWidgetAt(int x, int y, int* localX, int* localY);
    Widget* GetWidgetAt(int x, int y, int* localX, int* localY);

    bool MouseMove(int x, int y);
    bool MouseDrag(int x, int y);
    bool MouseDown(int x, int y, int clickCode);
    bool MouseUp(int x, int y, int clickCode);
    bool MouseExit(int x, int y);
    void MouseWheel(int delta);
    bool KeyDown(int key);
    bool KeyUp(int key);
    bool KeyChar(wchar_t ch);
    void GotFocus();
    void LostFocus();
    void ReleaseHeldButtons();
    bool IsLeftButtonDown() const { return (mActualDownButtons & 1) != 0; }
    void SetMousePosition(int x, int y);
    void RefreshMouseOver() override;
    void RemapMouse(int* x, int* y) const;
    void Resize(const Rect& destination, const Rect& source);
    void SetModalRoot(Widget* widget, const FlagChange& belowModalChange);
    void PushModalRoot(Widget* widget, const FlagChange& belowModalChange);
    void PushModalRoot(Widget* widget);
    void PopModalRoot(Widget* widget);
    void SetPopupWidget(Widget* widget);
    void RemovePopupWidget();
    void EnterWidget(Widget* widget);
    void LeaveWidget(Widget* widget);
    void SendButtonReleases(Widget* widget, uint32_t buttons);
    // Clears a widget that is going away from the saved modal records.
    void ForgetInModalRecords(Widget* widget);
    // A widget marked dirty while the screen is drawn (one that moves on as it is drawn) is
    // marked again once the frame is done: the draw clears the marks of what it draws, and the
    // mark is for the next frame. True when the mark was put off so.
    bool PutOffMarkWhileDrawing(WidgetContainer* widget) override;
    // Forgets a put-off mark of a widget that leaves the tree.
    void ForgetPutOffMark(WidgetContainer* widget);
    // Forgets the widget in the modal records and its put-off mark.
    void ForgetWidget(Widget* widget) override;
    void ForgetPopupWidget(WidgetContainer* widget) override;
    Widget* ModalWidget() const override { return mModalWidget; }
    bool BeginCountedMark() override;
    void EndCountedMark() override;

    // A widget that animates at a pace of its own (a few pictures a second) says after how many
    // updates it changes next, so that the loop may rest until then instead of waking at every
    // update. The earliest of several such changes counts.
    void ExpectChangeAfter(int32_t updates);
    // Updates until the earliest expected change; -1 when none is expected.
    int32_t UpdatesUntilExpectedChange() const;
    // Whether the last draw showed only changes made at updates where one was expected: after
    // it the loop may rest until the next one instead of looking at the next update for
    // something that draws at every update.
    bool LastDrawOnlyExpected() const { return mLastDrawOnlyExpected; }

    // The button bit of a click code: 1 left, 2 right, 4 middle.
    static uint32_t ButtonBit(int clickCode);

    Widget* mDefaultTab = nullptr;
    Graphics* mCurrentG = nullptr;
    WidgetHost* mHost;
    MemoryImage* mImage = nullptr;
    Widget* mPopupWidget = nullptr;
    bool mHasFocus = true;
    Widget* mFocusWidget = nullptr;
    Widget* mLastDownWidget = nullptr;
    Widget* mOverWidget = nullptr;
    Widget* mModalWidget = nullptr;
    FlagChange mLostFocusFlagsMod;
    FlagChange mBelowModalFlagsMod;
    FlagChange mDefaultBelowModalFlagsMod{0, WidgetFlag_AllowMouse | WidgetFlag_AllowFocus};
    std::list<ModalRecord> mModalRecords;
    // The place of what is put over the finished frame (a drawn cursor): a part that reaches it
    // draws it all anew, and mUnderlayRedrawn tells that it was drawn again since it was put
    // there, so that it is not put twice over itself.
    Rect mOverlayArea;
    bool mUnderlayRedrawn = true;
    Rect mMouseDestRect;
    Rect mMouseSourceRect;
    bool mMouseIn = false;
    int32_t mLastMouseX = 0;
    int32_t mLastMouseY = 0;
    uint32_t mDownButtons = 0;
    uint32_t mActualDownButtons = 0;
    std::array<bool, kKeyCount> mKeyDown{};
    uint32_t mWidgetFlags =
        WidgetFlag_Update | WidgetFlag_Draw | WidgetFlag_Clip | WidgetFlag_AllowMouse | WidgetFlag_AllowFocus;

private:
    // Widgets that marked themselves dirty (BeginCountedMark), and whether such a mark is under
    // way (what it marks in turn is not counted again).
    int32_t mChangesMarked = 0;
    bool mMarkingDirty = false;
    // The update count at which a widget expects to change next, when mChangeExpected.
    int32_t mExpectedChangeUpdate = 0;
    bool mChangeExpected = false;
    // Since the last draw: an update made the expected change, and anything else made one.
    bool mExpectedChangeMade = false;
    bool mUnexpectedChange = false;
    bool mLastDrawOnlyExpected = false;
    // mChangesMarked when the last update or draw ended: more later means input marked them.
    int32_t mChangesAfterUpdate = 0;
    std::optional<Rect> mDrawnPart;
    bool mDrawingScreen = false;
    std::vector<WidgetContainer*> mMarkedWhileDrawing;

    // The highest visible opaque top-level widget that holds the whole area: nothing under it
    // shows there. Null when none does.
    Widget* LowestCovering(const Rect& area) const;
    Widget* FindWidgetAt(WidgetContainer* container, int x, int y, uint32_t flags, int* localX, int* localY);
    // Clears the over widget, telling it that the mouse left.
    void ClearOverWidget();
    // Clears the pressed widget, releasing its buttons.
    void ClearPressedWidget();
};

} // namespace Zest
