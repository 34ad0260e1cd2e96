/*
 * Finds no library and no entry, so callers get null, and chooses between this loader and an
 * installed one.
 */
#include "platform/system/Modules.h"

#include "platform/system/ServiceSlot.h"

namespace platform
{
namespace
{
ServiceSlot<ModuleLoader> g_slot;
} // namespace

ModuleHandle SystemModuleLoader::load(const std::string&)
{
    return nullptr;
}

ModuleEntry SystemModuleLoader::entry(ModuleHandle, const std::string&)
{
    return nullptr;
}

void SystemModuleLoader::unload(ModuleHandle) {}

ModuleLoader& modules()
{
    // Created on first use and handed to the slot as the fallback.
    static SystemModuleLoader system;
    return g_slot.get(system);
}

void set_modules(ModuleLoader* loader)
{
    g_slot.install(loader);
}

} // namespace platform
