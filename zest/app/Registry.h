#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace platform
{
class SettingsStore;
}

namespace Zest
{
class Buffer;

// Value kinds of the settings store.
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;

// The application's own settings below "SOFTWARE\" + its registry key in the user's settings
// store. An empty registry key disables every access. A value name may name a subkey: the part
// before its last backslash.
class Registry
{
public:
    explicit Registry(platform::SettingsStore& store) : store_(store) {}

    // The key path and the plain value name for a registry key and a value name.
    static void KeyPath(const std::string& registryKey, const std::string& valueName, std::string& keyPath,
                        std::string& name);

    // The four little-endian bytes of a REG_DWORD value.
    static std::array<uint8_t, 4> DwordBytes(int32_t value);
    // The number of a value read back; false unless it is a REG_DWORD of four bytes.
    static bool DwordValue(uint32_t type, const uint8_t* bytes, uint32_t length, int32_t* value);

    bool Write(const std::string& registryKey, const std::string& valueName, uint32_t type,
               const uint8_t* data, uint32_t length);
    bool WriteString(const std::string& registryKey, const std::string& valueName, const std::string& text);
    bool WriteInteger(const std::string& registryKey, const std::string& valueName, int32_t value);
    bool WriteBoolean(const std::string& registryKey, const std::string& valueName, bool value);
    void EraseValue(const std::string& registryKey, const std::string& valueName);

    // Reads into the caller's buffer of *length bytes; on success *type and *length describe the value.
    // False when the value is missing or larger than the buffer.
    bool Read(const std::string& registryKey, const std::string& valueName, uint32_t* type, uint8_t* data,
              uint32_t* length) const;
    // True only when the value exists with the kind REG_DWORD.
    bool ReadInteger(const std::string& registryKey, const std::string& valueName, int32_t* value) const;
    bool ReadBoolean(const std::string& registryKey, const std::string& valueName, bool* value) const;
    bool ReadString(const std::string& registryKey, const std::string& valueName, std::string* text) const;

    // Reads a whole file, through the pak archives first, into the buffer (replacing its bytes);
    // false, with the buffer untouched, when the file cannot be opened or read.
    static bool ReadBufferFromFile(const std::string& path, Buffer& buffer);

    using Report = std::function<void(const std::string&)>;
    // Ends a batch of writes: the store writes what changed, once. A failure goes to `log` every
    // time and to `tellPlayer` the first time only, so that a broken settings folder does not
    // raise a box at every save.
    bool Flush(const Report& log, const Report& tellPlayer);

private:
    platform::SettingsStore& store_;
    bool failureTold_ = false;
};

} // namespace Zest
