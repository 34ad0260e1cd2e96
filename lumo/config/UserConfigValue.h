#pragma once

#include "lumo/config/BasicConfigValue.h"
#include "lumo/config/ConfigFile.h"
#include "lumo/config/ConfigValueRepair.h"

#include <string>

namespace tavok::lumo
{

// A setting of the user configuration; the file in memory is its state, so a change made by
// set is seen at once by every reader.
template <class T> class UserConfigValue final : public BasicConfigValue
{
public:
    UserConfigValue(const char* path, T default_value, ConfigFile& file = user_config())
        : default_(default_value), path_(path), file_(file)
    {
        file_.register_value(this);
    }

    // The user file is always written back after loading.
    bool load() override
    {
        if (!file_.has_value(path_))
            file_.set(path_, default_);
        T ignored{};
        read_or_repair(file_, path_, default_, ignored);
        return true;
    }

    // A setting missing from the file reads as false or 0.
    T get() const { return file_.get<T>(path_); }
    void set(T value) { file_.set(path_, value); }

    const std::string& path() const { return path_; }
    T default_value() const { return default_; }

private:
    T default_;
    std::string path_;
    ConfigFile& file_;
};

} // namespace tavok::lumo
