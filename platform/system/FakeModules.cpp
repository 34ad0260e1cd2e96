/*
 * Serves libraries from the test's tables and logs each request, including failed ones.
 */
#include "platform/system/FakeModules.h"

namespace platform
{

ModuleHandle FakeModuleLoader::load(const std::string& name)
{
    asked.push_back(name);
    const auto found = libraries.find(name);
    if (found == libraries.end())
        return nullptr;
    ++loaded;
    // The handle is the table's own address, which entry casts back; a std::map keeps it stable
    // while other libraries are added.
    return &found->second;
}

ModuleEntry FakeModuleLoader::entry(ModuleHandle module, const std::string& name)
{
    if (!module)
        return nullptr;
    const Exports& exports = *static_cast<const Exports*>(module);
    const auto found = exports.find(name);
    return found == exports.end() ? nullptr : found->second;
}

void FakeModuleLoader::unload(ModuleHandle module)
{
    if (module)
        --loaded;
}

} // namespace platform
