#pragma once

#include "lumo/config/ConfigFile.h"

#include <stdexcept>
#include <string>

namespace tavok::lumo
{

// Warns that a hand-edited setting does not read as its type and is reset to its default.
void warn_bad_config_value(const std::string& path, const std::string& text, const std::exception& error);

// Reads the setting into value; a text that does not convert is replaced by the default (with
// a warning) instead of stopping the start. True when the file was changed so.
template <class T> bool read_or_repair(ConfigFile& file, const std::string& path, T default_value, T& value)
{
    try
    {
        value = file.get<T>(path, default_value);
        return false;
    }
    catch (const std::domain_error& error)
    {
        warn_bad_config_value(path, file.find_value(path)->text(), error);
        file.set(path, default_value);
        value = default_value;
        return true;
    }
}

} // namespace tavok::lumo
