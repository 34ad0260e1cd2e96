#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform
{

// Value kinds, numbered as the layers above expect them.
namespace setting_type
{
constexpr uint32_t String = 1; // text without a terminator
constexpr uint32_t Binary = 3;
constexpr uint32_t Dword = 4; // 32-bit little-endian
} // namespace setting_type

struct SettingValue
{
    uint32_t type = setting_type::Binary;
    std::vector<uint8_t> data;

    friend bool operator==(const SettingValue&, const SettingValue&) = default;
};

// Named values grouped in keys: the store that stands in for the user's registry hive. A key is a
// backslash-separated path such as "SOFTWARE\Company\Product\Sub".
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    // Stores the value, creating the key; false when the key cannot be created or written.
    virtual bool write(const std::string& key, const std::string& name, const SettingValue& value) = 0;
    // The value, or nothing when the key or the value does not exist.
    virtual std::optional<SettingValue> read(const std::string& key, const std::string& name) const = 0;
    // Deletes the value; false when there was none.
    virtual bool erase(const std::string& key, const std::string& name) = 0;
    // Ends a batch: writes the changes made since the last flush. False when some could not be
    // written; failure() then says which and why.
    virtual bool flush() { return true; }
    virtual std::string failure() const { return {}; }
};

} // namespace platform
