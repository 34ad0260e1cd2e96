/*
 * Fills property managers with named sets and checks the XML they write, how they save, and how
 * properties move between them. A set's name is a slash-separated path that becomes nested
 * elements. Saving replaces the target through a backup, reports failure in a message box, and
 * also happens when a changed manager is destroyed. The registry finds managers by id through a
 * process-wide pointer, which has to be installed first.
 */
#include "tavok/lumo/xml/LumoPropertyManager.h"

#include "platform/MessageBox.h"
#include "tavok/lumo/xml/PropertyManagerRegistry.h"
#include "tavok/lumo/xml/PropertyPathCounter.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/TempFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace tavok::lumo
{
namespace
{

using namespace tavok::test;

// Creates the set on first use, so tests can add properties in any order without preparing the
// paths.
void add(properties::PropertyManager& manager, const std::string& set, const std::string& name,
         const std::string& value)
{
    properties::Properties* found = manager.find_properties(set);
    if (!found)
        found = manager.create_properties(set);
    found->add_property(std::make_shared<properties::Property>(name, value));
}

// Sets and properties come out sorted whatever the order they were added in: level.00002 is added
// first but written second. Sorting uses the full name, and only then is the counter dropped, so
// both elements read "level.".
TEST(LumoPropertyManager, WritesSortedElementsWithTwoSpaceIndentation)
{
    LumoPropertyManager manager;
    add(manager, "root/shop/level.00002", "price", "20");
    add(manager, "root/shop/level.00001", "price", "10");
    add(manager, "root/shop", "name", "a&b");
    add(manager, "root/shop", "count", "3");
    add(manager, "root/common/deep", "x", "1");
    add(manager, "other", "v", "\"q\"");
    // A set without properties or children leaves no element in the output.
    manager.create_properties("root/empty");

    EXPECT_EQ(manager.to_bytes(),
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
              "\r\n"
              "<other\r\n"
              "  v=\"&quot;q&quot;\"\r\n"
              "/>\r\n"
              "\r\n"
              "<root>\r\n"
              "  <common>\r\n"
              "    <deep\r\n"
              "      x=\"1\"\r\n"
              "    />\r\n"
              "  </common>\r\n"
              "  <shop\r\n"
              "    count=\"3\"\r\n"
              "    name=\"a&amp;b\"\r\n"
              "  >\r\n"
              "    <level.\r\n"
              "      price=\"10\"\r\n"
              "    />\r\n"
              "    <level.\r\n"
              "      price=\"20\"\r\n"
              "    />\r\n"
              "  </shop>\r\n"
              "</root>");
}

// A counter is the run of digits after the dot, and the dot itself stays: level.00003 becomes
// "level.". The single digit in v1.5 is not taken for a counter.
TEST(LumoPropertyManager, OnlyCountersAreDroppedFromElementNames)
{
    const struct { const char* component; const char* element; } cases[] = {
        {"level.00003", "level."}, {"level.123456", "level."}, {"a.b", "a.b"}, {"v1.5", "v1.5"}, {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(element_name_of(c.component), c.element) << c.component;
}

TEST(LumoPropertyManager, SavingOverAReadOnlyFileKeepsTheOldOneAsBackup)
{
    const TempDir dir;
    const std::string file = dir.path("xml/properties.xml");
    write_file(file, "old");
    // The old file may not be written to, so saving has to move it to .bak and put a new file in
    // its place.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    LumoPropertyManager manager;
    add(manager, "root", "a", "1");
    manager.save(file.c_str());
    EXPECT_EQ(read_file(file), manager.to_bytes());
    EXPECT_EQ(read_file(file + ".bak"), "old");
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

TEST(LumoPropertyManager, AFailedSaveLeavesThePreviousFile)
{
    const TempDir dir;
    const std::string blocker = dir.path("blocker");
    // A plain file stands where the folder is needed, so the folder cannot be created and the save
    // has to fail.
    write_file(blocker, "a file where a folder should be");
    LumoPropertyManager manager;
    add(manager, "root", "a", "1");
    platform::FakeMessageBox boxes;
    platform::set_message_box(&boxes);
    manager.save((blocker + "/properties.xml").c_str());
    // Taken out before the checks, because a failing ASSERT returns at once and would leave the
    // global pointer aimed at a local object.
    platform::set_message_box(nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Properties was not saved: " + blocker + "/properties.xml");
    EXPECT_EQ(boxes.shown[0].caption, "Error");
    EXPECT_EQ(read_file(blocker), "a file where a folder should be");
}

TEST(LumoPropertyManager, AReadOnlyManagerNeverWrites)
{
    const TempDir dir;
    const std::string file = dir.path("properties.xml");
    {
        // The scope ends the manager's life, which is when unsaved changes are written. The file
        // does not exist yet, and opening it is no fault.
        LumoPropertyManager manager;
        manager.open(file);
        manager.set_read_only();
        add(manager, "root", "a", "1");
        EXPECT_TRUE(manager.is_modified());
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    {
        // The same steps without the read-only mark do write the file, which shows that the mark
        // alone held back the first save.
        LumoPropertyManager manager;
        manager.open(file);
        add(manager, "root", "a", "1");
    }
    EXPECT_TRUE(std::filesystem::exists(file));
}

// Installs its registry for the length of one test. The destructor's body runs before the member
// is destroyed, so the global pointer never refers to a dead registry.
class Registry : public testing::Test
{
protected:
    Registry() { set_property_manager_registry(&registry); }
    ~Registry() override { set_property_manager_registry(nullptr); }
    PropertyManagerRegistry registry;
};

TEST_F(Registry, ManagersAreFoundByIdWhileTheRegistryIsInstalled)
{
    EXPECT_EQ(common_property_manager(), nullptr);
    LumoPropertyManager& common = registry.create_manager(common_property_manager_id, "");
    LumoPropertyManager& lang = registry.create_manager(lang_property_manager_id, "");
    EXPECT_EQ(common_property_manager(), &common);
    // Here false selects the language manager; in move_property, true makes the common manager the
    // target.
    EXPECT_EQ(property_manager(false), &lang);
    EXPECT_EQ(property_manager("other"), nullptr);
    // The managers still exist inside the registry, but lookups go through the installed pointer
    // and now find nothing. The fixture clears it again without harm.
    set_property_manager_registry(nullptr);
    EXPECT_EQ(common_property_manager(), nullptr);
}

TEST_F(Registry, MovingAPropertyEmptiesAndRemovesTheSourceSet)
{
    LumoPropertyManager& common = registry.create_manager(common_property_manager_id, "");
    LumoPropertyManager& lang = registry.create_manager(lang_property_manager_id, "");
    add(lang, "root/title", "text", "Hello");
    add(lang, "root/title", "font", "big");
    add(common, "root/title", "font", "small");

    // The font property is still in the language set, so that set stays after this move.
    move_property("root/title", "text", true);
    EXPECT_EQ(common.find_properties("root/title")->find("text")->value(), "Hello");
    EXPECT_EQ(lang.find_properties("root/title")->find("text"), nullptr);

    // The common set already has a font, so its value "small" is kept and "big" is dropped. The
    // source set is now empty and is removed.
    move_property("root/title", "font", true);
    EXPECT_EQ(common.find_properties("root/title")->find("font")->value(), "small");
    EXPECT_EQ(lang.find_properties("root/title"), nullptr);

    // Moving from a set that does not exist must not create an empty one in the target.
    move_property("root/none", "x", true);
    EXPECT_EQ(common.find_properties("root/none"), nullptr);
}

} // namespace
} // namespace tavok::lumo
