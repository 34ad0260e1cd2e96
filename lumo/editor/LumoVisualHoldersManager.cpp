#include "lumo/editor/LumoVisualHoldersManager.h"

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

bool visual_holders_active()
{
    return g_instance && g_instance->is_active();
}

} // namespace tavok::lumo
