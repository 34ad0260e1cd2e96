/*
 * Keeps the ordered child list of a tree node and runs the operations that cross the tree. A child
 * is placed by z-order when added or moved. A change mark travels up through the parents, and at
 * the root it also spreads to overlapping siblings. The update and draw walks go down from bottom
 * to top and share one ModalFlagState, whose flag words each container changes for its own subtree
 * only. Questions about the whole tree go to TreeRoot(), through virtual hooks that do nothing
 * here. A widget is detached from its manager while it is still linked to its parent.
 */
#include "zest/widget/WidgetContainer.h"

#include "zest/graphics/Graphics.h"
#include "zest/widget/Widget.h"

#include <algorithm>

namespace Zest
{
namespace
{

// Restores a walk's flag words when the walk leaves, also by an exception.
class FlagWordsGuard
{
public:
    // Both words are saved before the change is applied. Removal wins over addition: 0x0D with add
    // 0x02 and remove 0x04 becomes 0x0B. pastModal is not restored, so the rest of the walk stays
    // past the modal widget once it was met.
    FlagWordsGuard(ModalFlagState* state, const FlagChange& change)
        : state_(state), above_(state->aboveFlags), below_(state->belowFlags)
    {
        state->aboveFlags = change.Apply(state->aboveFlags);
        state->belowFlags = change.Apply(state->belowFlags);
    }
    ~FlagWordsGuard()
    {
        state_->aboveFlags = above_;
        state_->belowFlags = below_;
    }
    FlagWordsGuard(const FlagWordsGuard&) = delete;
    FlagWordsGuard& operator=(const FlagWordsGuard&) = delete;

private:
    ModalFlagState* state_;
    uint32_t above_;
    uint32_t below_;
};

// The comparisons are strict, so rectangles that only touch do not overlap: x 0 with width 10
// beside x 10.
bool RectsOverlap(const Rect& a, const Rect& b)
{
    return a.mX < b.mX + b.mWidth && b.mX < a.mX + a.mWidth && a.mY < b.mY + b.mHeight &&
           b.mY < a.mY + a.mHeight;
}

// Detaches a widget's subtree from its manager, the tree's root: children first, then the widget.
void DetachFromManager(Widget* widget, WidgetContainer* root)
{
    // The pointer is kept for the callback and cleared on the widget last, so the callbacks run by
    // the steps between still find the widget attached.
    auto* const manager = widget->mWidgetManager;
    for (Widget* child : widget->mWidgets)
        if (child->mWidgetManager)
            DetachFromManager(child, root);
    root->DisableWidget(widget);
    root->ForgetWidget(widget);
    widget->OnRemovedFromManager(manager);
    widget->MarkAreaDirty();
    widget->mWidgetManager = nullptr;
}

} // namespace

Rect WidgetContainer::GetRect()
{
    return Rect(mX, mY, mWidth, mHeight);
}

bool WidgetContainer::Intersects(WidgetContainer* other)
{
    return RectsOverlap(GetRect(), other->GetRect());
}

// Erasing from a std::list invalidates only the erased element's iterator, so a walk is affected
// only when it stands on this very child. The position then steps on first, and the flag tells
// WalkChildren not to advance again, which would skip a child.
void WidgetContainer::EraseChild(WidgetList::iterator it)
{
    if (it == mUpdateIterator)
    {
        ++mUpdateIterator;
        mUpdateIteratorModified = true;
    }
    mWidgets.erase(it);
}

// Keeps the list sorted by rising mZOrder; the start position only decides the place among equals.
// With orders 0, 0, 1, a widget of order 0 started at end() lands after the second 0, and started
// at begin() before the first.
void WidgetContainer::InsertByZOrder(WidgetList::iterator start, Widget* widget)
{
    auto it = start;
    for (; it != mWidgets.end(); ++it)
    {
        const Widget* c = *it;
        if (c->mZOrder < widget->mZOrder)
            continue;
        // The start lies in the widget's own band, or no lower child precedes this one, so the
        // place directly before it is right.
        if (it == mWidgets.begin() || c->mZOrder == widget->mZOrder)
        {
            mWidgets.insert(it, widget);
            return;
        }
        break;
    }
    // The start was above the band or at the end: step back to the nearest child that is not
    // higher and insert after it. An empty list, or one with only higher children, ends at
    // begin().
    for (;;)
    {
        if (it == mWidgets.begin())
        {
            mWidgets.insert(it, widget);
            return;
        }
        --it;
        if ((*it)->mZOrder <= widget->mZOrder)
        {
            mWidgets.insert(std::next(it), widget);
            return;
        }
    }
}

// The start is a callable because it must be found after the removal: begin() or a found position
// could otherwise be the element just erased. A widget that is not a child is left alone.
template <typename StartOf> void WidgetContainer::MoveChild(Widget* widget, StartOf startOf)
{
    const auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it == mWidgets.end())
        return;
    EraseChild(it);
    InsertByZOrder(startOf(), widget);
    widget->ZOrderChanged();
}

void WidgetContainer::AddWidget(Widget* widget)
{
    if (HasWidget(widget))
        return;
    InsertByZOrder(mWidgets.end(), widget);
    widget->mWidgetManager = mWidgetManager;
    widget->mParent = this;
    if (mWidgetManager)
    {
        // The widget is already in the list and has its parent and manager, so marks made by the
        // callback reach the root. The pointer is looked up again last, as the new widget may now
        // lie under it.
        widget->OnAddedToManager(mWidgetManager);
        widget->MarkAreaDirty();
        TreeRoot()->RefreshMouseOver();
    }
    MarkDirty();
}

bool WidgetContainer::RemoveWidget(Widget* widget)
{
    if (!HasWidget(widget))
        return false;
    // Detaching comes before unlinking: MarkAreaDirty needs the parent link and the widget's place
    // in the list to mark what it covered.
    if (widget->mWidgetManager)
        DetachFromManager(widget, TreeRoot());
    widget->mParent = nullptr;
    const auto it = std::find(mWidgets.begin(), mWidgets.end(), widget);
    if (it != mWidgets.end())
        EraseChild(it);
    return true;
}

bool WidgetContainer::HasWidget(Widget* widget)
{
    return std::find(mWidgets.begin(), mWidgets.end(), widget) != mWidgets.end();
}

void WidgetContainer::DisableWidget(Widget*) {}

// Each pass takes out the front child, so the loop ends when the list is empty. With recursive
// set, a child's own list is emptied before the child is deleted; without it, grandchildren are
// not deleted here.
void WidgetContainer::RemoveAllWidgets(bool deleteWidgets, bool recursive)
{
    while (!mWidgets.empty())
    {
        Widget* widget = mWidgets.front();
        RemoveWidget(widget);
        if (recursive)
            widget->RemoveAllWidgets(deleteWidgets, recursive);
        if (deleteWidgets)
            delete widget;
    }
}

void WidgetContainer::SetFocus(Widget*) {}

// Searches depth first, a parent before its children and lower siblings before higher ones, which
// is the drawing order. A parent therefore counts as below its descendants. When a and b are the
// same child the result is true; when neither is found it is false.
bool WidgetContainer::IsBelow(WidgetContainer* a, WidgetContainer* b)
{
    // 1: a met first, 2: b met first, 0: neither.
    const auto search = [a, b](const auto& self, WidgetContainer* container) -> int
    {
        for (Widget* child : container->mWidgets)
        {
            if (child == a)
                return 1;
            if (child == b)
                return 2;
            if (const int found = self(self, child))
                return found;
        }
        return 0;
    };
    return search(search, this) == 1;
}

void WidgetContainer::MarkAllDirty()
{
    MarkDirty();
    for (Widget* child : mWidgets)
    {
        // Setting the flag first makes the child's own MarkDirty stop at the early return of
        // MarkChildDirty, so no overlap search is run for it.
        child->mDirty = true;
        child->MarkAllDirty();
    }
}

void WidgetContainer::BringToFront(Widget* widget)
{
    MoveChild(widget, [this] { return mWidgets.end(); });
}

void WidgetContainer::BringToBack(Widget* widget)
{
    MoveChild(widget, [this] { return mWidgets.begin(); });
}

void WidgetContainer::PutBehind(Widget* widget, Widget* ref)
{
    // Inserting at the reference puts the widget directly under it when both share a band. A
    // reference that is not found gives end(), hence the top of the widget's band.
    MoveChild(widget, [this, ref] { return std::find(mWidgets.begin(), mWidgets.end(), ref); });
}

void WidgetContainer::PutInFront(Widget* widget, Widget* ref)
{
    MoveChild(widget,
              [this, ref]
              {
                  const auto it = std::find(mWidgets.begin(), mWidgets.end(), ref);
                  return it == mWidgets.end() ? it : std::next(it);
              });
}

// Adds up the offsets along the parent chain: a child at (5, 3) in a parent at (10, 20) without a
// parent of its own gives (15, 23).
WidgetPoint WidgetContainer::GetAbsolutePosition()
{
    if (!mParent)
        return WidgetPoint{mX, mY};
    const WidgetPoint p = mParent->GetAbsolutePosition();
    return WidgetPoint{p.x + mX, p.y + mY};
}

void WidgetContainer::MarkChildDirty(WidgetContainer* child)
{
    // This return also ends the recursion between overlapping siblings, each of which marks the
    // next.
    if (child->mDirty)
        return;
    MarkDirty();
    child->mDirty = true;
    if (mParent)
        return;
    // What lies under a see-through child must be drawn again too, so the search has to go
    // downwards as well.
    if (child->mHasAlpha)
    {
        MarkChildAreaDirty(child);
        return;
    }
    auto it = std::find(mWidgets.begin(), mWidgets.end(), child);
    if (it == mWidgets.end())
        return;
    // Drawing the child paints over the overlapping siblings above it, so they are marked to be
    // drawn after it.
    for (++it; it != mWidgets.end(); ++it)
        if ((*it)->mVisible && (*it)->Intersects(child))
            MarkChildDirty(*it);
}

// Counted for the widget that changes, not for the parents and neighbours it marks; also when it
// is dirty already, as a neighbour's change may have marked it.
template <typename Mark> void WidgetContainer::CountedMark(Mark mark)
{
    WidgetContainer* const root = mWidgetManager ? TreeRoot() : nullptr;
    const bool counts = root && root->BeginCountedMark();
    mark();
    if (counts)
        root->EndCountedMark();
}

void WidgetContainer::MarkDirty()
{
    // A mark made during drawing would be lost, since mDirty is cleared once a widget has been
    // drawn; the root keeps it for later.
    if (mWidgetManager && TreeRoot()->PutOffMarkWhileDrawing(this))
        return;
    if (!mParent)
    {
        mDirty = true;
        return;
    }
    CountedMark([this] { mParent->MarkChildDirty(this); });
}

void WidgetContainer::MarkRectDirty(const Rect& area)
{
    if (!mParent)
    {
        mDirtyArea = mDirtyArea.Union(area);
        return;
    }
    // A changed part counts as MarkDirty's changes do: the loop must not rest over it.
    CountedMark([this, &area] { mParent->MarkChildRectDirty(this, area); });
}

void WidgetContainer::MarkChildRectDirty(WidgetContainer* child, const Rect& area)
{
    // A child drawn whole covers the part already.
    if (child->mDirty)
        return;
    // A clipping child cannot show anything outside its own size. For a 100 by 50 child at (10,
    // 20), the area (90, 40, 30, 30) shrinks to (90, 40, 10, 10) and becomes (100, 60, 10, 10) in
    // this container.
    Rect part = child->mClip ? area.Intersection(Rect(0, 0, child->mWidth, child->mHeight)) : area;
    if (part.IsEmpty())
        return;
    part.mX += child->mX;
    part.mY += child->mY;
    // As MarkDirty does at the root: the frame has something to draw.
    if (!mParent)
        mDirty = true;
    MarkRectDirty(part);
}

void WidgetContainer::MarkChildAreaDirty(WidgetContainer* child)
{
    MarkAreaDirty();
    // Set before the siblings are searched, so that a sibling spreading its own mark back to this
    // child stops at once.
    child->mDirty = true;
    if (mParent)
        return;
    const auto pos = std::find(mWidgets.begin(), mWidgets.end(), child);
    if (pos == mWidgets.end())
        return;

    // The child's area clipped to this container.
    const int left = std::max(child->mX, 0);
    const int top = std::max(child->mY, 0);
    const int right = std::min(child->mX + child->mWidth, mWidth) - 1;
    const int bottom = std::min(child->mY + child->mHeight, mHeight) - 1;
    for (auto it = pos; it != mWidgets.begin();)
    {
        Widget* below = *--it;
        if (!below->mVisible)
            continue;
        if (!below->mHasTransparencies && !below->mHasAlpha && below->Contains(left, top) &&
            below->Contains(right, bottom))
        {
            // An opaque widget covers the whole area: nothing under it shows through.
            below->MarkDirty();
            break;
        }
        if (below->Intersects(child))
            MarkChildDirty(below);
    }
    for (auto it = std::next(pos); it != mWidgets.end(); ++it)
        if ((*it)->mVisible && (*it)->Intersects(child))
            MarkChildDirty(*it);
}

// Goes up the same way as MarkDirty, but is itself neither put off during drawing nor counted as a
// change.
void WidgetContainer::MarkAreaDirty()
{
    if (mParent)
        mParent->MarkChildAreaDirty(this);
    else
        mDirty = true;
}

void WidgetContainer::OnAddedToManager(WidgetManager* manager)
{
    for (Widget* child : mWidgets)
    {
        // The pointer is set before the call, so the child's callback, and through it the whole
        // subtree, already sees the manager.
        child->mWidgetManager = manager;
        child->OnAddedToManager(manager);
    }
    MarkDirty();
}

void WidgetContainer::OnRemovedFromManager(WidgetManager* manager)
{
    WidgetContainer* const root = TreeRoot();
    for (Widget* child : mWidgets)
    {
        // The child gives up pointer, press, focus and modal role while it still has its manager,
        // which is cleared only afterwards.
        root->DisableWidget(child);
        child->OnRemovedFromManager(manager);
        child->mWidgetManager = nullptr;
    }
    root->ForgetPopupWidget(this);
}

void WidgetContainer::Update()
{
    ++mUpdateCnt;
}

template <typename Visit> void WidgetContainer::WalkChildren(ModalFlagState* state, Visit visit)
{
    WidgetContainer* const root = TreeRoot();
    mUpdateIterator = mWidgets.begin();
    while (mUpdateIterator != mWidgets.end())
    {
        mUpdateIteratorModified = false;
        Widget* child = *mUpdateIterator;
        // Tested before the visit, so the modal widget itself already gets the upper flag word.
        // Every level tests it, so a nested modal widget is found too.
        if (child == root->ModalWidget())
            state->pastModal = true;
        visit(child);
        if (!mUpdateIteratorModified)
            ++mUpdateIterator;
    }
    // If a visit started another walk over this same list, the outer loop finds the position at
    // end() and must not advance it.
    mUpdateIteratorModified = true;
}

void WidgetContainer::UpdateAll(ModalFlagState* state)
{
    const FlagWordsGuard guard(state, mWidgetFlagsMod);
    if (state->InForce() & WidgetFlag_MarkDirty)
        MarkDirty();
    if (!mWidgetManager)
        return;
    // The manager's count is its own container's, the root's.
    const auto managerCount = static_cast<uint32_t>(TreeRoot()->mUpdateCnt);
    // Runs Update once per manager update even if the widget is visited twice. If A in A, B, C
    // brings itself to the front during its Update, the walk goes on with B and C and then meets A
    // again.
    if ((state->InForce() & WidgetFlag_Update) && mLastWMUpdateCount != managerCount)
    {
        mLastWMUpdateCount = managerCount;
        Update();
    }
    WalkChildren(state, [state](Widget* child) { child->UpdateAll(state); });
}

void WidgetContainer::SmoothUpdate(float) {}

// Does not look at mLastWMUpdateCount, so it can run several times between two updates.
void WidgetContainer::SmoothUpdateAll(ModalFlagState* state, float fraction)
{
    const FlagWordsGuard guard(state, mWidgetFlagsMod);
    if (!mWidgetManager)
        return;
    if (state->InForce() & WidgetFlag_Update)
        SmoothUpdate(fraction);
    WalkChildren(state, [state, fraction](Widget* child) { child->SmoothUpdateAll(state, fraction); });
}

void WidgetContainer::Draw(Graphics*) {}

bool WidgetContainer::PutOffMarkWhileDrawing(WidgetContainer*)
{
    return false;
}

void WidgetContainer::RefreshMouseOver() {}

void WidgetContainer::ForgetWidget(Widget*) {}

void WidgetContainer::ForgetPopupWidget(WidgetContainer*) {}

Widget* WidgetContainer::ModalWidget() const
{
    return nullptr;
}

bool WidgetContainer::BeginCountedMark()
{
    return false;
}

void WidgetContainer::EndCountedMark() {}

// A container without a parent is its own root. Each call climbs the whole chain.
WidgetContainer* WidgetContainer::TreeRoot()
{
    WidgetContainer* root = this;
    while (root->mParent)
        root = root->mParent;
    return root;
}

void WidgetContainer::DrawAll(ModalFlagState* state, Graphics* g)
{
    const FlagWordsGuard guard(state, mWidgetFlagsMod);
    if (mClip && (state->InForce() & WidgetFlag_Clip))
        g->IntersectClipRect(0, 0, mWidth, mHeight);
    // With no children to follow, nothing else uses g after Draw, so its state need not be saved.
    if (mWidgets.empty())
    {
        if (state->InForce() & WidgetFlag_Draw)
            Draw(g);
        return;
    }
    if (state->InForce() & WidgetFlag_Draw)
    {
        // Draw may change the graphics state; restoring it gives the children the state they are
        // to copy.
        g->PushState();
        Draw(g);
        g->PopState();
    }
    WidgetContainer* const root = mWidgetManager ? TreeRoot() : nullptr;
    for (Widget* child : mWidgets)
    {
        if (!child->mVisible)
            continue;
        if (root && child == root->ModalWidget())
            state->pastModal = true;
        // Each child gets its own copy, so its offset and clip do not reach its siblings. The loop
        // holds a plain list position, so drawing must not remove the child being drawn.
        Graphics copy(*g);
        copy.Translate(child->mX, child->mY);
        child->DrawAll(state, &copy);
        child->mDirty = false;
    }
}

void WidgetContainer::SysColorChangedAll()
{
    SysColorChanged();
    for (Widget* child : mWidgets)
        child->SysColorChangedAll();
}

void WidgetContainer::SysColorChanged() {}

} // namespace Zest
