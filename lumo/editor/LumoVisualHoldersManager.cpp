#include "lumo/editor/LumoVisualHoldersManager.h"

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
}

bool visual_holders_active()
{
    return g_instance && g_instance->is_active();
}

} // namespace tavok::lumo
