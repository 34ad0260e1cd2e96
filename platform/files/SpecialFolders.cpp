/*
 * Works out the user's folders from environment variables, with the home folder as the base for
 * defaults. Values that are not absolute paths are treated as unset. special_folders hands out one
 * shared XDG object through g_slot unless set_special_folders has installed another.
 */
#include "platform/files/SpecialFolders.h"

#include "platform/system/ServiceSlot.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform
{
namespace
{
ServiceSlot<const SpecialFolders> g_slot;

// Stops at one character so that the root stays "/".
std::string without_trailing_slashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// XDG ignores relative values: they would depend on the current folder.
bool usable(const char* value)
{
    return value && value[0] == '/';
}
} // namespace

XdgSpecialFolders::XdgSpecialFolders(Lookup lookup) : lookup_(std::move(lookup))
{
    if (!lookup_)
        lookup_ = [](const char* name) -> const char* { return std::getenv(name); };
}

std::string XdgSpecialFolders::home() const
{
    if (const char* value = lookup_("HOME"); usable(value))
        return without_trailing_slashes(value);
    // No HOME: ask the password database, with a buffer grown until the entry fits.
    std::vector<char> buffer(1024);
    passwd entry{};
    passwd* found = nullptr;
    // ERANGE means the entry did not fit, so the buffer doubles from 1024. The strings in entry
    // point into this buffer, which must therefore live until pw_dir has been copied.
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (found && usable(found->pw_dir))
        return without_trailing_slashes(found->pw_dir);
    return {};
}

std::string XdgSpecialFolders::from_variable(const char* variable, const char* home_default) const
{
    if (const char* value = lookup_(variable); usable(value))
        return without_trailing_slashes(value);
    const std::string base = home();
    // With no home folder the result stays empty; adding the default alone would name a folder in
    // the root, such as "/.config".
    return base.empty() ? std::string() : base + home_default;
}

std::string XdgSpecialFolders::app_data_folder() const
{
    return from_variable("XDG_DATA_HOME", "/.local/share");
}

std::string XdgSpecialFolders::settings_folder() const
{
    return from_variable("XDG_CONFIG_HOME", "/.config");
}

std::string XdgSpecialFolders::temp_folder() const
{
    const char* value = lookup_("TMPDIR");
    std::string folder = usable(value) ? without_trailing_slashes(value) : std::string("/tmp");
    // The root already ends in a slash, so one is added only where it is absent.
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::string XdgSpecialFolders::runtime_folder() const
{
    if (const char* value = lookup_("XDG_RUNTIME_DIR"); usable(value))
        return without_trailing_slashes(value);
    return settings_folder();
}

const SpecialFolders& special_folders()
{
    // Created at the first call and kept until the program ends, so the reference remains valid
    // for callers.
    static const XdgSpecialFolders xdg;
    return g_slot.get(xdg);
}

void set_special_folders(const SpecialFolders* folders)
{
    g_slot.install(folders);
}

} // namespace platform
