#include "lumo/editor/LumoVisualHoldersManager.h"

#include "lumo/editor/LumoVisualHoldersEventListener.h"

#include <algorithm>

namespace tavok::lumo
{
namespace
{
// Main thread only, like the input that reads it.
LumoVisualHoldersManager* g_instance = nullptr;
} // namespace

LumoVisualHoldersManager* LumoVisualHoldersManager::instance()
{
    return g_instance;
}

void LumoVisualHoldersManager::set_instance(LumoVisualHoldersManager* manager)
{
    g_instance = manager;
}

void LumoVisualHoldersManager::register_holder(RectanglePropertyHolderBase* holder)
{
    holders_.push_back(holder);
}

void LumoVisualHoldersManager::unregister_holder(RectanglePropertyHolderBase* holder)
{
    holders_.erase(std::remove(holders_.begin(), holders_.end(), holder), holders_.end());
    std::erase_if(listeners_, [holder](const auto& entry) { return entry.first == holder; });
}

void LumoVisualHoldersManager::add_event_listener(RectanglePropertyHolderBase* holder,
                                                  std::shared_ptr<LumoVisualHoldersEventListener> listener)
{
    listeners_.emplace_back(holder, std::move(listener));
}

std::vector<std::shared_ptr<LumoVisualHoldersEventListener>>
LumoVisualHoldersManager::listeners(const RectanglePropertyHolderBase* holder) const
{
    std::vector<std::shared_ptr<LumoVisualHoldersEventListener>> found;
    for (const auto& [owner, listener] : listeners_)
        if (owner == holder)
            found.push_back(listener);
    return found;
}

bool visual_holders_active()
{
    return g_instance && g_instance->is_active();
}

} // namespace tavok::lumo
