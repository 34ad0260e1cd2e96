#pragma once

#include "lumo/config/ConfigAttribute.h"

#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace tavok::lumo
{

class BasicConfigValue;

// One XML configuration file as a flat table: node paths ("options", "b/c") with their
// attributes in insertion order. Settings are addressed as "node/@attribute".
class ConfigFile
{
public:
    using Attributes = std::vector<std::pair<std::string, ConfigAttribute>>;
    using Table = std::map<std::string, Attributes>;

    ConfigFile() = default;
    ConfigFile(const ConfigFile&) = delete;
    ConfigFile& operator=(const ConfigFile&) = delete;

    // Replaces the table with the file's attributes; false (and an empty table) when the file
    // cannot be opened or read. A damaged file is logged and set aside as "<name>.bad".
    bool load(const std::string& file_name);
    // Writes the table; the previous file stays whole when writing fails (false).
    bool save(const std::string& file_name) const;

    // Values declared against this file; they are globals and outlive it.
    void register_value(BasicConfigValue* value);
    // Lets every registered value put its default in place; true when one of them did, so
    // that the file should be written back.
    bool load_values();

    bool has_value(const std::string& path) const { return find_value(path) != nullptr; }
    // The attribute at the path, or null; writing through it changes the table.
    ConfigAttribute* find_value(const std::string& path);
    const ConfigAttribute* find_value(const std::string& path) const;
    // Appends an attribute, creating its node; for paths that have no value yet.
    void set_value(const std::string& path, const std::string& text);

    // The value at the path converted to T, or the default when there is none; a text that
    // does not convert throws std::domain_error.
    template <class T> T get(const std::string& path, T default_value = T{}) const
    {
        const ConfigAttribute* attribute = find_value(path);
        return attribute ? static_cast<T>(*attribute) : default_value;
    }
    // Stores the value: over an existing attribute in its plain form (bools as "1" or "0"),
    // as a new one in the written-out form (bools as "true" or "false").
    template <class T> void set(const std::string& path, T value)
    {
        if (ConfigAttribute* attribute = find_value(path))
        {
            if constexpr (std::is_same_v<T, bool>)
                *attribute = value ? "1" : "0";
            else
                *attribute = value;
            return;
        }
        ConfigAttribute fresh;
        fresh = value;
        set_value(path, fresh.text());
    }

    const Table& table() const { return table_; }

private:
    Table table_;
    std::vector<BasicConfigValue*> values_;
};

// The application configuration ("debug/", "app/") and the user configuration ("options/").
// Each is made on first use, which happens while the global values are constructed.
ConfigFile& app_config();
ConfigFile& user_config();

} // namespace tavok::lumo
