#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace tavok::lumo
{

class LumoVisualHoldersEventListener;
class RectanglePropertyHolderBase;

// The run-time editor of visual properties. While it is active the game gets no input.
class LumoVisualHoldersManager
{
public:
    // The global editor; null when the program runs without it.
    static LumoVisualHoldersManager* instance();
    static void set_instance(LumoVisualHoldersManager* manager);

    void activate() { active_ = true; }
    void deactivate() { active_ = false; }
    bool is_active() const { return active_; }

    // The rectangles the editor frames; a holder registers while it lives.
    void register_holder(RectanglePropertyHolderBase* holder);
    void unregister_holder(RectanglePropertyHolderBase* holder);
    const std::vector<RectanglePropertyHolderBase*>& holders() const { return holders_; }
    // Listeners told about the keys and the selection of one holder; unregistering the holder
    // drops them.
    void add_event_listener(RectanglePropertyHolderBase* holder,
                            std::shared_ptr<LumoVisualHoldersEventListener> listener);
    std::vector<std::shared_ptr<LumoVisualHoldersEventListener>>
    listeners(const RectanglePropertyHolderBase* holder) const;

private:
    bool active_ = false;
    std::vector<RectanglePropertyHolderBase*> holders_; // not owned
    std::vector<std::pair<RectanglePropertyHolderBase*, std::shared_ptr<LumoVisualHoldersEventListener>>>
        listeners_;
};

// Whether the global editor exists and is active.
bool visual_holders_active();

} // namespace tavok::lumo
