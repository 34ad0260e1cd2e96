#include "zest/app/Registry.h"

#include "platform/settings/MemorySettingsStore.h"

#include <gtest/gtest.h>

namespace
{

using Zest::Registry;

TEST(Registry, KeyPathTakesSubkeysFromTheValueName)
{
    struct Case
    {
        std::string key, value, path, name;
    };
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
    EXPECT_EQ(store.values.count({"SOFTWARE\\Co\\Prod\\Sub", "DemoJumpTime"}), 1u);

    int32_t y = 77;
    EXPECT_FALSE(registry.ReadInteger(key, "PreferredY", &y)) << "a text value is not an integer";
    EXPECT_EQ(y, 77);
    EXPECT_FALSE(registry.ReadInteger(key, "Missing", &y));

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
    EXPECT_EQ(store.reads, 0);
    EXPECT_EQ(store.writes, 0);
}

TEST(Registry, FailedStoreWriteIsReported)
{
    platform::MemorySettingsStore store;
    store.fail_writes = true;
    EXPECT_FALSE(Registry(store).WriteInteger("Co", "A", 1));
}

} // namespace
