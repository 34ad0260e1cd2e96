/*
 * Keeps settings in a map under the exact key and name, so letter case matters here, and counts
 * the calls to read() and write().
 */
#include "platform/settings/MemorySettingsStore.h"

namespace platform
{

bool MemorySettingsStore::write(const std::string& key, const std::string& name, const SettingValue& value)
{
    // Counted before the failure check, so refused writes count too.
    ++writes;
    if (fail_writes)
        return false;
    values[{key, name}] = value;
    return true;
}

std::optional<SettingValue> MemorySettingsStore::read(const std::string& key, const std::string& name) const
{
    ++reads;
    const auto it = values.find({key, name});
    if (it == values.end())
        return std::nullopt;
    return it->second;
}

bool MemorySettingsStore::erase(const std::string& key, const std::string& name)
{
    return values.erase({key, name}) != 0;
}

} // namespace platform
