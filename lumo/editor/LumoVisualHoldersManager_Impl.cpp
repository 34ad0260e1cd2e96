/*
 * Turns mouse and keyboard input into picking, moving and selecting holders. The left button drags
 * the holder under it, Shift with an arrow key nudges the selected ones, the right button selects
 * and the wheel changes the picking order. Both kinds of move gather in pending_move, and dragged
 * tells them apart: set for a mouse drag, null for a nudge. A finished move goes to undo_list, and
 * replay() passes records between that list and redo_list. The selection is asked afresh through
 * selected_holders(), since the property window may change it.
 */
#include "lumo/editor/LumoVisualHoldersManager_Impl.h"

#include "lumo/draw/HolderFrames.h"
#include "lumo/editor/LumoVisualHoldersEventListener.h"
#include "lumo/editor/PropertyWindow.h"
#include "lumo/properties/RectanglePropertyHolderBase.h"
#include "platform/window/MessageIds.h"
#include "platform/window/WindowSystem.h"
#include "zest/app/ZestAppBase.h"
#include "zest/widget/WidgetManager.h"

#include <algorithm>

namespace tavok::lumo
{
namespace
{

using platform::msg::VK_CONTROL;
using platform::msg::VK_DOWN;
using platform::msg::VK_LEFT;
using platform::msg::VK_RIGHT;
using platform::msg::VK_SHIFT;
using platform::msg::VK_UP;

// Ctrl with a letter arrives as a control character numbered by the letter's place in the
// alphabet, and Z is the 26th.
constexpr wchar_t ctrl_z = 26;

bool holds(RectanglePropertyHolderBase& holder, const math::Point2<int>& point)
{
    // The right and bottom edges are outside: a holder at x 10 with width 20 holds 10 to 29.
    // Neighbours that touch therefore do not share a point.
    const math::Point2<int> at = holder.screen_position();
    const math::Dimensions2<int> size = holder.dimensions();
    return point.x() >= at.x() && point.x() < at.x() + size.width() && point.y() >= at.y() &&
           point.y() < at.y() + size.height() && holder.is_shown();
}

// The nudge of an arrow key; none for other keys.
bool arrow_step(int key, math::Point2<int>& step)
{
    switch (key)
    {
    case VK_UP:
        step = {0, -1};
        return true;
    case VK_DOWN:
        step = {0, 1};
        return true;
    case VK_LEFT:
        step = {-1, 0};
        return true;
    case VK_RIGHT:
        step = {1, 0};
        return true;
    default:
        return false;
    }
}

void move_by(RectanglePropertyHolderBase& holder, const math::Point2<int>& delta)
{
    holder.set_position(holder.position() + delta);
}

} // namespace

LumoVisualHoldersManager::Impl::Impl()
{
    mHasAlpha = true;
    mHasTransparencies = true;
}

LumoVisualHoldersManager::Impl::~Impl() = default;

RectanglePropertyHolderBase* LumoVisualHoldersManager::Impl::holder_at(const math::Point2<int>& point) const
{
    for (Holder* holder : holders)
        if (holds(*holder, point))
            return holder;
    return nullptr;
}

std::vector<RectanglePropertyHolderBase*> LumoVisualHoldersManager::Impl::selected_holders() const
{
    // With the window, its report decides and own_selection is ignored, even when nothing is
    // reported. Holders bound to the same set are selected together.
    PropertyWindow& window = PropertyWindow::instance();
    if (!window.is_available())
        return own_selection;
    std::vector<properties::Properties*> sets;
    if (!window.get_selection(sets))
        return {};
    std::vector<Holder*> selected;
    for (const properties::Properties* set : sets)
        for (Holder* holder : holders)
            if (holder->properties() == set)
                selected.push_back(holder);
    return selected;
}

void LumoVisualHoldersManager::Impl::notify_selected(
    const std::function<void(Listener&, Holder*)>& call) const
{
    // selected_holders() returns a list of its own, so a listener that changes the selection does
    // not disturb this loop.
    for (Holder* holder : selected_holders())
    {
        const auto found = listeners.find(holder);
        if (found == listeners.end())
            continue;
        // A listener may add listeners while it is told.
        const std::vector<std::shared_ptr<Listener>> told = found->second;
        for (const std::shared_ptr<Listener>& listener : told)
            call(*listener, holder);
    }
}

void LumoVisualHoldersManager::Impl::for_every_listener(const std::function<void(Listener&)>& call) const
{
    // Walks the live map, so the call must not add or drop listeners; the callers here just set
    // key flags.
    for (const auto& [holder, list] : listeners)
        for (const std::shared_ptr<Listener>& listener : list)
            call(*listener);
}

bool LumoVisualHoldersManager::Impl::is_registered(const Holder* holder) const
{
    return std::find(holders.begin(), holders.end(), holder) != holders.end();
}

bool LumoVisualHoldersManager::Impl::shift_held() const
{
    return mWidgetManager && mWidgetManager->mKeyDown[VK_SHIFT];
}

void LumoVisualHoldersManager::Impl::Draw(Zest::Graphics* g)
{
    // Drawn first, so that the frame of the grabbed or hovered holder lies on top.
    for (Holder* holder : selected_holders())
        draw_selected_holder_frame(g, holder);
    if (dragged)
        draw_grabbed_holder_frame(g, dragged);
    else if (hovered)
        draw_hovered_holder_frame(g, hovered);
}

void LumoVisualHoldersManager::Impl::MouseMove(int x, int y)
{
    mouse_position = {x, y};
    hovered = holder_at(mouse_position);
    MarkDirty();
}

void LumoVisualHoldersManager::Impl::MouseDownButton(int x, int y, int button, int)
{
    if (button == 0)
    {
        // A keyboard nudge still pending keeps the mouse out.
        if (pending_move)
            return;
        mouse_position = {x, y};
        dragged = holder_at(mouse_position);
        drag_point = mouse_position;
        // The press position stays in delta until the button is released. A press on nothing makes
        // no record.
        if (dragged)
            pending_move = std::make_shared<MoveRecord>(MoveRecord{{dragged}, mouse_position});
        MarkDirty();
    }
    else if (button == 1)
    {
        // Told before the click changes anything, since the selection is looked up at the time of
        // the call; the on_selected call further down then reaches the new one.
        notify_selected([](Listener& listener, Holder* holder) { listener.on_deselected(holder); });
        Holder* holder = holder_at({x, y});
        PropertyWindow& window = PropertyWindow::instance();
        if (!window.is_available())
        {
            // Without the window nothing could ever be selected, and a text could never be
            // edited in place: the click selects the holder under it, a click on nothing none.
            own_selection.clear();
            if (holder)
                own_selection.push_back(holder);
        }
        else if (holder)
        {
            int left = 0, top = 0;
            if (Zest::gApp)
                Zest::gApp->Windows().client_origin(Zest::gApp->mainWindow, left, top);
            // The point is given in screen coordinates: a client origin of (200, 100), an overlay
            // at (0, 0) and a click at (30, 40) give (230, 140).
            const Zest::WidgetPoint origin = GetAbsolutePosition();
            window.set_properties(holder->properties(), {left + origin.x + x, top + origin.y + y});
        }
        notify_selected([](Listener& listener, Holder* holder) { listener.on_selected(holder); });
        MarkDirty();
    }
}

void LumoVisualHoldersManager::Impl::MouseDrag(int x, int y)
{
    mouse_position = {x, y};
    if (!dragged)
        return;
    // Moves by the step since the last event, not since the press: from (100, 50) over (104, 50)
    // to (110, 52) the holder goes by (4, 0), then by (6, 2).
    move_by(*dragged, mouse_position - drag_point);
    drag_point = mouse_position;
    MarkDirty();
}

void LumoVisualHoldersManager::Impl::MouseUpButton(int x, int y, int button, int)
{
    if (button != 0)
        return;
    if (pending_move && dragged)
    {
        // The holder has already been moved by MouseDrag(); this turns the press position into the
        // whole distance. Pressed at (100, 50) and released at (110, 52), the record gets (10, 2).
        pending_move->delta = math::Point2<int>(x, y) - pending_move->delta;
        finish_pending_move();
    }
    dragged = nullptr;
    MarkDirty();
}

void LumoVisualHoldersManager::Impl::MouseWheel(int delta)
{
    // Turning up brings the last holder under the mouse to the front of the picking order, turning
    // down sends the first one to the back. With A, B and C overlapping, up gives C, A, B and down
    // gives B, C, A.
    if (delta > 0)
    {
        const auto found = std::find_if(holders.rbegin(), holders.rend(),
                                        [this](Holder* holder) { return holds(*holder, mouse_position); });
        if (found != holders.rend())
        {
            Holder* holder = *found;
            // The base of a reverse iterator points one element further on, so next() is needed to
            // erase the found holder itself.
            holders.erase(std::next(found).base());
            holders.insert(holders.begin(), holder);
        }
    }
    else if (delta < 0)
    {
        const auto found = std::find_if(holders.begin(), holders.end(),
                                        [this](Holder* holder) { return holds(*holder, mouse_position); });
        if (found != holders.end())
        {
            Holder* holder = *found;
            holders.erase(found);
            holders.push_back(holder);
        }
    }
    hovered = holder_at(mouse_position);
    MarkDirty();
}

void LumoVisualHoldersManager::Impl::KeyDown(int key)
{
    if (key == VK_CONTROL)
    {
        // Kept here too, for listeners added while the key is down.
        ctrl_pressed = true;
        for_every_listener([](Listener& listener) { listener.set_ctrl_pressed(true); });
    }
    const bool shift = shift_held();
    for_every_listener([shift](Listener& listener) { listener.set_shift_pressed(shift); });

    math::Point2<int> step;
    if (shift && !dragged && arrow_step(key, step))
    {
        const std::vector<Holder*> selected = selected_holders();
        if (!selected.empty())
        {
            // The first step notes the holders and further ones add to delta, so key repeats make
            // one record: three steps right give (3, 0).
            const bool new_move = !pending_move;
            if (new_move)
                pending_move = std::make_shared<MoveRecord>();
            for (Holder* holder : selected)
            {
                if (new_move)
                    pending_move->holders.insert(holder);
                move_by(*holder, step);
            }
            pending_move->delta = pending_move->delta + step;
            MarkDirty();
        }
    }
    notify_selected([key](Listener& listener, Holder* holder) { listener.on_key_down(holder, key); });
}

void LumoVisualHoldersManager::Impl::KeyUp(int key)
{
    // Any key released ends a keyboard nudge.
    if (!dragged && pending_move)
        finish_pending_move();
    if (key == VK_CONTROL)
    {
        ctrl_pressed = false;
        for_every_listener([](Listener& listener) { listener.set_ctrl_pressed(false); });
    }
}

void LumoVisualHoldersManager::Impl::KeyChar(wchar_t ch)
{
    if (ch == ctrl_z)
    {
        if (shift_held())
            replay(redo_list, undo_list, 1);
        else
            replay(undo_list, redo_list, -1);
        MarkDirty();
    }
    notify_selected([ch](Listener& listener, Holder* holder) { listener.on_char(holder, ch); });
}

void LumoVisualHoldersManager::Impl::finish_pending_move()
{
    // A move that ends where it began is not recorded and leaves the redo list alone. A real one
    // clears it, since those records followed from a state that is now gone.
    if (!(pending_move->delta == math::Point2<int>(0, 0)))
    {
        undo_list.push_back(pending_move);
        redo_list.clear();
    }
    pending_move.reset();
}

void LumoVisualHoldersManager::Impl::replay(Records& from, Records& to, int sign)
{
    if (from.empty())
        return;
    std::shared_ptr<MoveRecord> record = from.back();
    from.pop_back();
    // A record keeps its delta in both lists and the sign gives the direction: (3, 0) is undone by
    // (-3, 0) and redone by (3, 0).
    const math::Point2<int> delta(sign * record->delta.x(), sign * record->delta.y());
    for (Holder* holder : record->holders)
        if (is_registered(holder))
            move_by(*holder, delta);
    to.push_back(std::move(record));
}

void LumoVisualHoldersManager::Impl::on_activated()
{
    notify_selected([](Listener& listener, Holder* holder) { listener.on_selected(holder); });
    save_cursor();
}

void LumoVisualHoldersManager::Impl::on_deactivated()
{
    restore_cursor();
    notify_selected([](Listener& listener, Holder* holder) { listener.on_deselected(holder); });
    undo_list.clear();
    redo_list.clear();
}

void LumoVisualHoldersManager::Impl::save_cursor()
{
    Zest::ZestAppBase* app = Zest::gApp;
    if (!app)
        return;
    // Read before the two calls below replace them; restore_cursor() relies on what is saved here.
    saved_system_cursor_shown = app->systemCursorShown;
    saved_custom_cursors = app->customCursors;
    saved_cursor_id = app->GetCursor();
    // The arrow, drawn by the system, so that the pick is exact.
    app->SetCursor(0);
    app->EnableCustomCursors(false);
}

void LumoVisualHoldersManager::Impl::restore_cursor()
{
    Zest::ZestAppBase* app = Zest::gApp;
    if (!app)
        return;
    // Whether the system cursor shows follows from the id and the custom flag.
    app->SetCursor(saved_cursor_id);
    app->EnableCustomCursors(saved_custom_cursors);
}

// Compares pointers and calls nothing on the holder, so it does not depend on the holder's state.
void LumoVisualHoldersManager::Impl::forget_holder(Holder* holder)
{
    if (hovered == holder)
        hovered = nullptr;
    std::erase(own_selection, holder);
    if (dragged == holder)
    {
        dragged = nullptr;
        // The drag's only holder is gone: nothing to record, and the mouse must not stay locked out.
        pending_move.reset();
    }
    // The other holders of a record can still be undone; a record left without any would make an
    // undo that moves nothing.
    for (Records* records : {&undo_list, &redo_list})
    {
        for (const std::shared_ptr<MoveRecord>& record : *records)
            record->holders.erase(holder);
        std::erase_if(*records,
                      [](const std::shared_ptr<MoveRecord>& record) { return record->holders.empty(); });
    }
    listeners.erase(holder);
}

} // namespace tavok::lumo
