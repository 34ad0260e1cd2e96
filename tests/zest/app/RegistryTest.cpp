/*
 * Tests the settings layer over interchangeable stores: how a key and a value name become a store
 * path, how typed reads check kind and size, and how failures come back to the caller. An
 * in-memory store supplies the contents and counts accesses, while a local store whose flush fails
 * drives the reporting of lost saves. One test reads a file into a buffer and needs no store.
 */
#include "zest/app/Registry.h"

#include "platform/ScratchFolder.h"
#include "platform/settings/MemorySettingsStore.h"
#include "zest/util/Buffer.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using Zest::Registry;

TEST(Registry, KeyPathTakesSubkeysFromTheValueName)
{
    struct Case
    {
        std::string key, value, path, name;
    };
    // The path gains the SOFTWARE prefix and loses a trailing slash of either kind. Backslashes in
    // the value name move all but its last part into the path, so Co with Demo\Jump\Time gives
    // SOFTWARE\Co\Demo\Jump and Time.
    const Case cases[] = {
        {"Tavolabs07\\Sunvaletide", "MusicVolume", "SOFTWARE\\Tavolabs07\\Sunvaletide", "MusicVolume"},
        {"Tavolabs07\\Sunvaletide\\", "A", "SOFTWARE\\Tavolabs07\\Sunvaletide", "A"},
        {"Co/", "A", "SOFTWARE\\Co", "A"},
        {"Co", "Demo\\Jump\\Time", "SOFTWARE\\Co\\Demo\\Jump", "Time"},
    };
    for (const Case& c : cases)
    {
        std::string path, name;
        Registry::KeyPath(c.key, c.value, path, name);
        EXPECT_EQ(path, c.path) << c.key << " " << c.value;
        EXPECT_EQ(name, c.name) << c.key << " " << c.value;
    }
}

TEST(Registry, TypedValuesRoundTripAndKindsAreChecked)
{
    platform::MemorySettingsStore store;
    Registry registry(store);
    const std::string key = "Co\\Prod";
    EXPECT_TRUE(registry.WriteInteger(key, "PreferredX", -1));
    EXPECT_TRUE(registry.WriteBoolean(key, "Muted", true));
    EXPECT_TRUE(registry.WriteString(key, "Sub\\DemoJumpTime", "01:02"));
    EXPECT_TRUE(registry.WriteString(key, "PreferredY", "12"));

    int32_t x = 0;
    EXPECT_TRUE(registry.ReadInteger(key, "PreferredX", &x));
    EXPECT_EQ(x, -1);
    bool muted = false;
    EXPECT_TRUE(registry.ReadBoolean(key, "Muted", &muted));
    EXPECT_TRUE(muted);
    std::string text;
    EXPECT_TRUE(registry.ReadString(key, "Sub\\DemoJumpTime", &text));
    EXPECT_EQ(text, "01:02");
    // Looks past the registry into the store: the Sub part of the value name has moved into the
    // path.
    EXPECT_EQ(store.values.count({"SOFTWARE\\Co\\Prod\\Sub", "DemoJumpTime"}), 1u);

    // 77 is a marker that shows whether a failed read writes to the caller's variable.
    int32_t y = 77;
    EXPECT_FALSE(registry.ReadInteger(key, "PreferredY", &y)) << "a text value is not an integer";
    EXPECT_EQ(y, 77);
    EXPECT_FALSE(registry.ReadInteger(key, "Missing", &y));

    // PreferredX holds a 32-bit integer, so two bytes are too few and the read must fail rather
    // than cut the value short.
    uint8_t small[2];
    uint32_t type = 0, length = sizeof small;
    EXPECT_FALSE(registry.Read(key, "PreferredX", &type, small, &length)) << "a value larger than the buffer";

    registry.EraseValue(key, "PreferredX");
    EXPECT_FALSE(registry.ReadInteger(key, "PreferredX", &x));
}

TEST(Registry, EmptyKeyTouchesNothing)
{
    platform::MemorySettingsStore store;
    Registry registry(store);
    int32_t v = 0;
    EXPECT_FALSE(registry.WriteInteger("", "InProgress", 1));
    EXPECT_FALSE(registry.ReadInteger("", "InProgress", &v));
    registry.EraseValue("", "InProgress");
    // The counters show that an empty key is refused before the store is asked at all, which the
    // false results alone would not prove.
    EXPECT_EQ(store.reads, 0);
    EXPECT_EQ(store.writes, 0);
}

TEST(Registry, FailedStoreWriteIsReported)
{
    platform::MemorySettingsStore store;
    store.fail_writes = true;
    EXPECT_FALSE(Registry(store).WriteInteger("Co", "A", 1));
}

// A store whose saves always fail, as on a full disk.
class UnwritableStore final : public platform::SettingsStore
{
public:
    bool write(const std::string&, const std::string&, const platform::SettingValue&) override
    {
        // Accepting the write leaves the failure to flush, where the test needs it.
        return true;
    }
    std::optional<platform::SettingValue> read(const std::string&, const std::string&) const override
    {
        return std::nullopt;
    }
    bool erase(const std::string&, const std::string&) override { return false; }
    bool flush() override { return false; }
    std::string failure() const override { return "settings.reg: cannot write the settings (No space left)"; }
};

TEST(Registry, ReadBufferFromFileTakesTheWholeFileOrLeavesTheBuffer)
{
    ScratchFolder folder;
    // The length is given because the bytes contain zeros, at which a plain C string would end: 4
    // + 4 + 1 + 4 = 13. The literal is split because the d and e of demo are hex digits and would
    // be read as part of the escape.
    const std::string bytes("\x01\x00\x00\x00"
                            "demo\0data",
                            13);
    const std::string file = folder.write("record.dmo", bytes);
    Zest::Buffer buffer;
    // The old content must be replaced, not added to: the length afterwards is 13, not 4 + 13 =
    // 17.
    buffer.WriteLong(99);
    ASSERT_TRUE(Registry::ReadBufferFromFile(file, buffer));
    ASSERT_EQ(buffer.GetDataLength(), 13);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()), 13), bytes);

    Zest::Buffer untouched;
    untouched.WriteLong(7);
    EXPECT_FALSE(Registry::ReadBufferFromFile(folder.path("missing.dmo"), untouched));
    EXPECT_EQ(untouched.GetDataLength(), 4);
    EXPECT_EQ(untouched.ReadLong(), 7u);
}

TEST(Registry, AFailedSaveIsLoggedEachTimeAndToldToThePlayerOnce)
{
    UnwritableStore store;
    Registry registry(store);
    std::vector<std::string> logged, told;
    const auto log = [&](const std::string& text) { logged.push_back(text); };
    const auto tell = [&](const std::string& text) { told.push_back(text); };
    EXPECT_FALSE(registry.Flush(log, tell));
    EXPECT_FALSE(registry.Flush(log, tell));
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0], "Settings not saved: settings.reg: cannot write the settings (No space left)");
    EXPECT_EQ(told, std::vector<std::string>{logged[0]});

    // A flush that succeeds must call neither function, so the count of two from the failing store
    // stays.
    platform::MemorySettingsStore fine;
    Registry saved(fine);
    EXPECT_TRUE(saved.Flush(log, tell));
    EXPECT_EQ(logged.size(), 2u);
}

} // namespace
