#pragma once

#include "lumo/editor/LumoVisualHoldersManager.h"
#include "zest/widget/Widget.h"

#include <functional>
#include <map>

namespace tavok::lumo
{

// The overlay's widget and state. With the property window, the selected holders are those
// bound to the sets that the window reports as selected; without it, the overlay keeps the
// holder picked by the last right click itself.
class LumoVisualHoldersManager::Impl : public Zest::Widget
{
public:
    using Holder = RectanglePropertyHolderBase;
    using Listener = LumoVisualHoldersEventListener;
    using Records = std::vector<std::shared_ptr<MoveRecord>>;

    Impl();
    ~Impl() override;

    void Draw(Zest::Graphics* g) override;
    void KeyChar(wchar_t ch) override;
    void KeyDown(int key) override;
    void KeyUp(int key) override;
    void MouseMove(int x, int y) override;
    void MouseDownButton(int x, int y, int button, int clicks) override;
    void MouseUpButton(int x, int y, int button, int clicks) override;
    void MouseDrag(int x, int y) override;
    void MouseWheel(int delta) override;

    // The first shown holder whose rectangle holds the point, in picking order.
    Holder* holder_at(const math::Point2<int>& point) const;
    void on_activated();
    void on_deactivated();
    void save_cursor();
    void restore_cursor();
    // Drops every trace of a holder that goes away.
    void forget_holder(Holder* holder);

    std::vector<Holder*> holders;
    std::map<Holder*, std::vector<std::shared_ptr<Listener>>, std::less<>> listeners;
    bool active = false;
    bool ctrl_pressed = false;
    bool saved_custom_cursors = false;
    bool saved_system_cursor_shown = true;
    int saved_cursor_id = 0;
    math::Point2<int> mouse_position;
    Holder* dragged = nullptr;
    Holder* hovered = nullptr;
    math::Point2<int> drag_point;
    Records undo_list;
    Records redo_list;
    std::shared_ptr<MoveRecord> pending_move;
    // The selection while there is no property window to keep it; empty or one holder.
    std::vector<Holder*> own_selection;

private:
    std::vector<Holder*> selected_holders() const;
    void notify_selected(const std::function<void(Listener&, Holder*)>& call) const;
    void for_every_listener(const std::function<void(Listener&)>& call) const;
    bool is_registered(const Holder* holder) const;
    bool shift_held() const;
    // Ends a pending move, recording it when it moved anything.
    void finish_pending_move();
    // Applies the newest record of one list (sign +1 redo, -1 undo) and moves it to the other.
    void replay(Records& from, Records& to, int sign);
};

} // namespace tavok::lumo
