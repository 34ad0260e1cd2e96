/*
 * Maps typed reads and writes of settings onto a key path and value name in the settings store.
 * The typed writers pass through Write and the typed readers through Read, so the empty-key check
 * and the path building sit beneath them. Numbers travel as four little-endian bytes, and booleans
 * as the numbers 0 and 1. Flush closes a batch of changes and reports a failure.
 */
#include "zest/app/Registry.h"

#include "platform/settings/SettingsStore.h"
#include "zest/pak/PakAccess.h"
#include "zest/util/Buffer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace Zest
{

// Key "Game/" with value name "Sub\Volume" gives the path "SOFTWARE\Game\Sub" and the name
// "Volume".
void Registry::KeyPath(const std::string& registryKey, const std::string& valueName, std::string& keyPath,
                       std::string& name)
{
    std::string key = registryKey;
    // One trailing separator is removed, so that appending a subkey does not double it.
    if (!key.empty() && (key.back() == '/' || key.back() == '\\'))
        key.pop_back();
    keyPath = "SOFTWARE\\" + key;
    name = valueName;
    // Only a backslash splits the name; a forward slash stays part of it.
    const size_t slash = valueName.rfind('\\');
    if (slash != std::string::npos)
    {
        keyPath += "\\" + valueName.substr(0, slash);
        name = valueName.substr(slash + 1);
    }
}

bool Registry::Write(const std::string& registryKey, const std::string& valueName, uint32_t type,
                     const uint8_t* data, uint32_t length)
{
    if (registryKey.empty())
        return false;
    std::string keyPath, name;
    KeyPath(registryKey, valueName, keyPath, name);
    platform::SettingValue value{type, std::vector<uint8_t>(data, data + length)};
    return store_.write(keyPath, name, value);
}

bool Registry::WriteString(const std::string& registryKey, const std::string& valueName,
                           const std::string& text)
{
    // The length is the text's own size, without a terminating zero. ReadString accordingly takes
    // the length from the store.
    return Write(registryKey, valueName, REG_SZ, reinterpret_cast<const uint8_t*>(text.data()),
                 static_cast<uint32_t>(text.size()));
}

std::array<uint8_t, 4> Registry::DwordBytes(int32_t value)
{
    // Unsigned, so that the shifts work on the plain bit pattern: 258 becomes 2, 1, 0, 0 and -1
    // becomes four bytes of 255.
    const auto v = static_cast<uint32_t>(value);
    return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
}

// The top byte is widened to unsigned before its shift, since a value of 128 or more shifted by 24
// does not fit a signed int. On false, *value is left alone.
bool Registry::DwordValue(uint32_t type, const uint8_t* bytes, uint32_t length, int32_t* value)
{
    if (type != REG_DWORD || length != 4)
        return false;
    *value = static_cast<int32_t>(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (uint32_t(bytes[3]) << 24));
    return true;
}

bool Registry::WriteInteger(const std::string& registryKey, const std::string& valueName, int32_t value)
{
    const std::array<uint8_t, 4> bytes = DwordBytes(value);
    return Write(registryKey, valueName, REG_DWORD, bytes.data(), 4);
}

bool Registry::WriteBoolean(const std::string& registryKey, const std::string& valueName, bool value)
{
    return WriteInteger(registryKey, valueName, value ? 1 : 0);
}

void Registry::EraseValue(const std::string& registryKey, const std::string& valueName)
{
    if (registryKey.empty())
        return;
    std::string keyPath, name;
    KeyPath(registryKey, valueName, keyPath, name);
    store_.erase(keyPath, name);
}

bool Registry::Read(const std::string& registryKey, const std::string& valueName, uint32_t* type,
                    uint8_t* data, uint32_t* length) const
{
    if (registryKey.empty())
        return false;
    std::string keyPath, name;
    KeyPath(registryKey, valueName, keyPath, name);
    const auto value = store_.read(keyPath, name);
    // Compared before anything is written, so on failure *type, *length and the data keep what the
    // caller put there.
    if (!value || value->data.size() > *length)
        return false;
    *type = value->type;
    *length = static_cast<uint32_t>(value->data.size());
    std::copy(value->data.begin(), value->data.end(), data);
    return true;
}

bool Registry::ReadInteger(const std::string& registryKey, const std::string& valueName, int32_t* value) const
{
    uint8_t bytes[4] = {};
    uint32_t type = 0;
    uint32_t length = sizeof bytes;
    // The kind and size are checked after the read, so a four-byte value of another kind is
    // refused as well.
    return Read(registryKey, valueName, &type, bytes, &length) && DwordValue(type, bytes, length, value);
}

bool Registry::ReadBoolean(const std::string& registryKey, const std::string& valueName, bool* value) const
{
    int32_t v = 0;
    // A missing value leaves *value as it was, so a caller can preset its default.
    if (!ReadInteger(registryKey, valueName, &v))
        return false;
    *value = v != 0;
    return true;
}

bool Registry::ReadString(const std::string& registryKey, const std::string& valueName,
                          std::string* text) const
{
    // Sets the longest string that can be read: above 1024 bytes Read returns false.
    uint8_t buffer[1024];
    uint32_t type = 0;
    uint32_t length = sizeof buffer;
    if (!Read(registryKey, valueName, &type, buffer, &length) || type != REG_SZ)
        return false;
    text->assign(reinterpret_cast<const char*>(buffer), length);
    return true;
}

bool Registry::ReadBufferFromFile(const std::string& path, Buffer& buffer)
{
    PakFilePtr file = PakFOpen(path, "rb");
    // The size comes from seeking to the end and asking for the position, so the file must be
    // rewound before the read.
    if (!file || PakFSeek(file.get(), 0, SEEK_END) != 0)
        return false;
    const int length = PakFTell(file.get());
    if (length < 0 || PakFSeek(file.get(), 0, SEEK_SET) != 0)
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    // A file that shrank meanwhile would leave part of the buffer unread: refused.
    if (PakFRead(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return false;
    // The first touch of the caller's buffer, after every check has passed.
    buffer.SetData(bytes.data(), length);
    return true;
}

bool Registry::Flush(const Report& log, const Report& tellPlayer)
{
    if (store_.flush())
        return true;
    const std::string text = "Settings not saved: " + store_.failure();
    if (log)
        log(text);
    if (!failureTold_ && tellPlayer)
        tellPlayer(text);
    // Set even when no tellPlayer was given, and not reset by a later successful flush: the player
    // is told at most once per Registry object.
    failureTold_ = true;
    return false;
}

} // namespace Zest
