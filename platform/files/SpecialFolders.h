#pragma once

#include <functional>
#include <string>

namespace platform
{

// The user's standard folders. Results carry no trailing "/", except temp_folder which
// always ends with one; empty when the folder cannot be determined.
class SpecialFolders
{
public:
    virtual ~SpecialFolders() = default;

    // Per-user application data: $XDG_DATA_HOME, default ~/.local/share.
    virtual std::string app_data_folder() const = 0;
    // Per-user settings: $XDG_CONFIG_HOME, default ~/.config.
    virtual std::string settings_folder() const = 0;
    // Temporary files: $TMPDIR, default /tmp, with a final "/".
    virtual std::string temp_folder() const = 0;
    // Per-user runtime files (locks): $XDG_RUNTIME_DIR, else the settings folder.
    virtual std::string runtime_folder() const = 0;
};

// The XDG base directories, read from the environment.
class XdgSpecialFolders final : public SpecialFolders
{
public:
    using Lookup = std::function<const char*(const char*)>;

    // The lookup stands in for the environment (tests); by default getenv.
    explicit XdgSpecialFolders(Lookup lookup = {});

    std::string app_data_folder() const override;
    std::string settings_folder() const override;
    std::string temp_folder() const override;
    std::string runtime_folder() const override;

private:
    std::string from_variable(const char* variable, const char* home_default) const;
    std::string home() const;

    Lookup lookup_;
};

// Fixed folders chosen by tests.
class FakeSpecialFolders final : public SpecialFolders
{
public:
    std::string app_data;
    std::string settings;
    std::string temp = "/tmp/";
    std::string runtime;

    std::string app_data_folder() const override { return app_data; }
    std::string settings_folder() const override { return settings; }
    std::string temp_folder() const override { return temp; }
    std::string runtime_folder() const override { return runtime.empty() ? settings : runtime; }
};

// The special folders service: XDG unless a test installed another.
const SpecialFolders& special_folders();
// Installs a service (tests); null restores the real one. The caller keeps it alive.
void set_special_folders(const SpecialFolders* folders);

} // namespace platform
