#pragma once

#include <string>

namespace platform
{

// An opaque loaded library; null is none.
using ModuleHandle = void*;
// An exported function as the loader returns it; the caller casts it to the entry's own type.
using ModuleEntry = void (*)();

// The system's library loader (LoadLibrary, GetProcAddress, FreeLibrary).
class ModuleLoader
{
public:
    virtual ~ModuleLoader() = default;
    // The library of that name; null when there is none.
    virtual ModuleHandle load(const std::string& name) = 0;
    // The library's export of that name; null when it lacks it.
    virtual ModuleEntry entry(ModuleHandle module, const std::string& name) = 0;
    virtual void unload(ModuleHandle module) = 0;
};

// The libraries the program asks for by name (the mail client, the property window) do not
// exist on this platform, and a bare name would search the current folder: this loader loads
// nothing, so every caller takes its own "not available" road.
class SystemModuleLoader final : public ModuleLoader
{
public:
    ModuleHandle load(const std::string& name) override;
    ModuleEntry entry(ModuleHandle module, const std::string& name) override;
    void unload(ModuleHandle module) override;
};

// The process's loader: the system one unless a test installed another.
ModuleLoader& modules();
// Installs a loader for the whole process (tests); null restores the system one. The caller
// keeps it alive while it is installed.
void set_modules(ModuleLoader* loader);

} // namespace platform
