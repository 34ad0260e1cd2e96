#pragma once

#include "platform/settings/SettingsStore.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace platform
{

// A settings file could not be read; the text names the file and the fault.
class SettingsFormatError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Settings in text files below a root folder ($XDG_CONFIG_HOME, default ~/.config): every key
// component below "SOFTWARE" is a lower-case folder, and the key's values lie in "settings.reg"
// in its folder, one "name=kind:value" line each. Writes are kept until flush, which replaces each
// changed file once, whole, through a temporary file. A file that cannot be parsed is renamed aside
// with ".bad" and the key starts empty.
class FileSettingsStore final : public SettingsStore
{
public:
    using Entries = std::vector<std::pair<std::string, SettingValue>>;

    // The store under $XDG_CONFIG_HOME, or ~/.config when that is unset.
    FileSettingsStore();
    explicit FileSettingsStore(std::string root);
    // Writes what was not flushed yet.
    ~FileSettingsStore() override;

    FileSettingsStore(const FileSettingsStore&) = delete;
    FileSettingsStore& operator=(const FileSettingsStore&) = delete;

    bool write(const std::string& key, const std::string& name, const SettingValue& value) override;
    std::optional<SettingValue> read(const std::string& key, const std::string& name) const override;
    bool erase(const std::string& key, const std::string& name) override;
    bool flush() override;
    std::string failure() const override { return last_error_; }

    // The file holding a key's values; empty when the key has an unusable component
    // (empty, ".", "..", a slash or a control character).
    std::string file_for_key(const std::string& key) const;

    // Parses a settings file's text; throws SettingsFormatError naming the file and the line.
    static Entries parse(const std::string& text, const std::string& file_name);
    static std::string format(const Entries& entries);

    // The last failure (bad file, failed write), empty when none.
    const std::string& last_error() const { return last_error_; }

private:
    // One write (a value) or erase (none) not yet on disk.
    struct Change
    {
        std::string name;
        std::optional<SettingValue> value;
    };

    Entries load(const std::string& file) const;
    // The file's entries with the pending changes applied.
    Entries current(const std::string& file) const;
    static void apply(Entries& entries, const std::vector<Change>& changes);
    bool save(const std::string& file, const Entries& entries);

    std::string root_;
    std::map<std::string, std::vector<Change>> pending_;
    mutable std::string last_error_;
};

} // namespace platform
