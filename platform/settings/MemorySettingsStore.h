#pragma once

#include "platform/settings/SettingsStore.h"

#include <map>
#include <utility>

namespace platform
{

// Settings kept in memory: the store of tests. Writes can be made to fail.
class MemorySettingsStore final : public SettingsStore
{
public:
    bool write(const std::string& key, const std::string& name, const SettingValue& value) override;
    std::optional<SettingValue> read(const std::string& key, const std::string& name) const override;
    bool erase(const std::string& key, const std::string& name) override;

    std::map<std::pair<std::string, std::string>, SettingValue> values;
    bool fail_writes = false;
    mutable int reads = 0;
    int writes = 0;
};

} // namespace platform
