#pragma once

#include "tavok/math/Point2.h"

#include <memory>
#include <set>
#include <vector>

namespace tavok::lumo
{

class LumoVisualHoldersEventListener;
class RectanglePropertyHolderBase;

// The visual holders overlay: a developer tool laid over the whole window that frames the
// visual holders of what is on screen, picks, drags and nudges them, undoes and redoes the
// moves, and opens a holder's properties in the property window. While it is active the
// screens get no input. It exists for a run only when the application configuration turns it
// on.
class LumoVisualHoldersManager
{
public:
    class Impl;
    // One move that can be undone. While a mouse drag runs, delta holds the press position.
    struct MoveRecord
    {
        std::set<RectanglePropertyHolderBase*> holders;
        math::Point2<int> delta;
    };

    // The global overlay; null when the program runs without it.
    static LumoVisualHoldersManager* instance();
    static void set_instance(LumoVisualHoldersManager* manager);

    LumoVisualHoldersManager();
    ~LumoVisualHoldersManager();
    LumoVisualHoldersManager(const LumoVisualHoldersManager&) = delete;
    LumoVisualHoldersManager& operator=(const LumoVisualHoldersManager&) = delete;

    // Holders in registration order, which is the picking order; registering again moves a
    // holder to the back.
    void register_holder(RectanglePropertyHolderBase* holder);
    void unregister_holder(RectanglePropertyHolderBase* holder);
    const std::vector<RectanglePropertyHolderBase*>& holders() const;
    // Listeners told about the keys and the selection of one holder; the holder need not be
    // registered, and unregistering it drops them.
    void add_event_listener(RectanglePropertyHolderBase* holder,
                            std::shared_ptr<LumoVisualHoldersEventListener> listener);
    std::vector<std::shared_ptr<LumoVisualHoldersEventListener>>
    listeners(const RectanglePropertyHolderBase* holder) const;

    // Lays the overlay over the application's window with the keyboard focus; without an
    // application window there is nothing to lay it on.
    void activate();
    // Takes it away again and forgets the undo history.
    void deactivate();
    bool is_active() const;

    // The overlay's widget and its undo and redo lists (newest at the back), for tests.
    Impl& overlay() { return *impl_; }
    const std::vector<std::shared_ptr<MoveRecord>>& undo_list() const;
    const std::vector<std::shared_ptr<MoveRecord>>& redo_list() const;

private:
    std::unique_ptr<Impl> impl_;
};

// Whether the global overlay exists and is active.
bool visual_holders_active();

} // namespace tavok::lumo
