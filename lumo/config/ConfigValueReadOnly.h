/*
 * Caches a setting in a member, so that get needs neither lookup nor conversion and later table
 * changes do not show until the next load.
 */
#pragma once

#include "lumo/config/BasicConfigValue.h"
#include "lumo/config/ConfigFile.h"
#include "lumo/config/ConfigValueRepair.h"

#include <string>

namespace tavok::lumo
{

// A setting of the application configuration, read once when the file is loaded.
template <class T> class ConfigValueReadOnly final : public BasicConfigValue
{
public:
    // The file keeps this object's address for load_values. Until then get answers the default.
    ConfigValueReadOnly(const char* path, T default_value, ConfigFile& file = app_config())
        : default_(default_value), value_(default_value), path_(path), file_(file)
    {
        file_.register_value(this);
    }

    bool load() override
    {
        const bool present = file_.has_value(path_);
        if (!present)
            file_.set(path_, default_);
        // Read first: with !present in front, a missing setting would skip the refresh of value_.
        return read_or_repair(file_, path_, default_, value_) || !present;
    }

    T get() const { return value_; }
    const std::string& path() const { return path_; }
    T default_value() const { return default_; }

private:
    T default_;
    T value_;
    std::string path_;
    ConfigFile& file_;
};

} // namespace tavok::lumo
