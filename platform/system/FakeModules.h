#pragma once

#include "platform/system/Modules.h"

#include <map>
#include <vector>

namespace platform
{

// A scripted loader: libraries are tables of entries that the test fills; it records the names
// asked for and the libraries still loaded.
class FakeModuleLoader final : public ModuleLoader
{
public:
    using Exports = std::map<std::string, ModuleEntry>;

    std::map<std::string, Exports> libraries;
    std::vector<std::string> asked;
    int loaded = 0;

    ModuleHandle load(const std::string& name) override;
    ModuleEntry entry(ModuleHandle module, const std::string& name) override;
    void unload(ModuleHandle module) override;
};

} // namespace platform
