#pragma once

namespace tavok::lumo
{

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

private:
    bool active_ = false;
};

// Whether the global editor exists and is active.
bool visual_holders_active();

} // namespace tavok::lumo
