#pragma once

#include "zest/graphics/Rect.h"
#include "zest/widget/WidgetFlags.h"

#include <cstdint>
#include <list>

namespace Zest
{

class Graphics;
class Widget;
class WidgetManager;

// A rectangle holding an ordered list of child widgets (bottom first), with the tree operations:
// stacking by z-order band, dirty marking with overlap propagation, and the update and draw
// walks. Children are not owned.
class WidgetContainer
{
public:
    using WidgetList = std::list<Widget*>;

    WidgetContainer() = default;
    WidgetContainer(const WidgetContainer&) = delete;
    WidgetContainer& operator=(const WidgetContainer&) = delete;
    // Frees the children list only: the owner removes a widget before destroying it.
    virtual ~WidgetContainer() = default;

    virtual Rect GetRect();
    virtual bool Intersects(WidgetContainer* other);
    virtual void AddWidget(Widget* widget);
    virtual bool RemoveWidget(Widget* widget);
    virtual bool HasWidget(Widget* widget);
    virtual void DisableWidget(Widget* widget);
    virtual void RemoveAllWidgets(bool deleteWidgets, bool recursive);
    virtual void SetFocus(Widget* widget);
    virtual bool IsBelow(WidgetContainer* a, WidgetContainer* b);
    virtual void MarkAllDirty();
    virtual void BringToFront(Widget* widget);
    virtual void BringToBack(Widget* widget);
    virtual void PutBehind(Widget* widget, Widget* ref);
    virtual void PutInFront(Widget* widget, Widget* ref);
    virtual WidgetPoint GetAbsolutePosition();
    virtual void MarkChildDirty(WidgetContainer* child);
    virtual void MarkDirty();
    virtual void MarkChildAreaDirty(WidgetContainer* child);
    virtual void MarkAreaDirty();
    // Marks only a part of this container (its own coordinates) for drawing: the root gathers
    // such parts into one area that is redrawn and presented alone.
    void MarkRectDirty(const Rect& area);
    void MarkChildRectDirty(WidgetContainer* child, const Rect& area);
    virtual void OnAddedToManager(WidgetManager* manager);
    virtual void OnRemovedFromManager(WidgetManager* manager);
    virtual void Update();
    virtual void UpdateAll(ModalFlagState* state);
    virtual void SmoothUpdate(float fraction);
    virtual void SmoothUpdateAll(ModalFlagState* state, float fraction);
    virtual void Draw(Graphics* g);
    virtual void DrawAll(ModalFlagState* state, Graphics* g);
    virtual void SysColorChangedAll();
    virtual void SysColorChanged();

    // What the containers of a tree tell and ask the manager at its root, which overrides these,
    // so that the container needs nothing of the manager's own; a plain container ignores them.
    // A widget marked while the frame is drawn: true when the mark waits for the next frame.
    virtual bool PutOffMarkWhileDrawing(WidgetContainer* widget);
    // The tree changed: the widget under the pointer is found again.
    virtual void RefreshMouseOver();
    // A widget leaves the tree: the manager's records of it go.
    virtual void ForgetWidget(Widget* widget);
    // A container leaves the tree: it is no longer the popup widget.
    virtual void ForgetPopupWidget(WidgetContainer* widget);
    // The modal widget: the walks pass to the widgets over it there.
    virtual Widget* ModalWidget() const;
    // A widget's own mark begins: true when it counts as a change, which is when no counted
    // mark is under way (the parents and neighbours it marks in turn are not counted again);
    // a mark that counted ends with EndCountedMark.
    virtual bool BeginCountedMark();
    virtual void EndCountedMark();

    WidgetList mWidgets;
    WidgetManager* mWidgetManager = nullptr;
    WidgetContainer* mParent = nullptr;
    bool mUpdateIteratorModified = false;
    WidgetList::iterator mUpdateIterator = mWidgets.end();
    uint32_t mLastWMUpdateCount = 0;
    int32_t mUpdateCnt = 0;
    bool mDirty = false;
    // At the root: the part marked by MarkRectDirty since the last draw, in root coordinates.
    Rect mDirtyArea;
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    bool mHasAlpha = false;
    bool mClip = true;
    FlagChange mWidgetFlagsMod;
    int32_t mZOrder = 0;

protected:
    // The container at the top of the parent chain, itself without a parent: in a managed tree
    // the manager, told and asked through the operations above. The chain stays whole while a
    // subtree is detached, so the root is found also for children whose manager is cleared.
    WidgetContainer* TreeRoot();
    // Takes a child out of the list, keeping a running walk on the next child.
    void EraseChild(WidgetList::iterator it);
    // Inserts a widget by z-order band, searching from the given position.
    void InsertByZOrder(WidgetList::iterator start, Widget* widget);
    // Takes a child out and places it again from a start position found after the removal.
    template <typename StartOf> void MoveChild(Widget* widget, StartOf startOf);

private:
    // Runs one child walk (update or smooth update) with the removal-safe update position.
    template <typename Visit> void WalkChildren(ModalFlagState* state, Visit visit);
    // Runs a mark through the parents, counted as one change of this widget's.
    template <typename Mark> void CountedMark(Mark mark);
};

} // namespace Zest
