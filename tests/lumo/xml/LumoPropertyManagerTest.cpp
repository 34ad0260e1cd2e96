/*
 * Tests the manager that keeps property sets under slash-separated names and stores them as nested
 * XML elements. Saving drops the counters from element names and loading numbers the elements
 * again by position, so the sorted order in the file is what carries the numbering. A manager with
 * changes also writes itself when destroyed, to the path it was opened with, unless it is
 * read-only. The Registry tests cover the global lookup of managers by id and the moving of single
 * properties between them.
 */
#include "lumo/xml/LumoPropertyManager.h"

#include "lumo/xml/PropertyManagerRegistry.h"
#include "lumo/xml/PropertyPathCounter.h"
#include "platform/shell/MessageBox.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/TempFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace tavok::lumo
{
namespace
{

using namespace tavok::test;

// Puts one property into a set, creating the set on first use so that later calls with the same
// name add to it.
void add(properties::PropertyManager& manager, const std::string& set, const std::string& name,
         const std::string& value)
{
    properties::Properties* found = manager.find_properties(set);
    if (!found)
        found = manager.create_properties(set);
    found->add_property(std::make_shared<properties::Property>(name, value));
}

// The sets are added out of order on purpose, because the output has to depend on names alone:
// "other" before "root", "common" before "shop", "count" before "name". "root/empty" has no
// properties and leaves no trace in the file, while "common" has none either but appears because
// "deep" lies under it.
TEST(LumoPropertyManager, WritesSortedElementsWithTwoSpaceIndentation)
{
    LumoPropertyManager manager;
    add(manager, "root/shop/level.00002", "price", "20");
    add(manager, "root/shop/level.00001", "price", "10");
    add(manager, "root/shop", "name", "a&b");
    add(manager, "root/shop", "count", "3");
    add(manager, "root/common/deep", "x", "1");
    add(manager, "other", "v", "\"q\"");
    manager.create_properties("root/empty");

    EXPECT_EQ(manager.to_bytes(), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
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

TEST(LumoPropertyManager, OnlyCountersAreDroppedFromElementNames)
{
    // A counter is a dot followed by a long run of digits, and the dot stays in the name as the
    // sign of a numbered element. Five and six digits are dropped; the single digit of "v1.5"
    // belongs to the name.
    const struct
    {
        const char* component;
        const char* element;
    } cases[] = {
        {"level.00003", "level."}, {"level.123456", "level."}, {"a.b", "a.b"},
        {"v1.5", "v1.5"},          {"plain", "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(element_name_of(c.component), c.element) << c.component;
}

TEST(LumoPropertyManager, SavingOverAReadOnlyFileKeepsTheOldOneAsBackup)
{
    const TempDir dir;
    const std::string file = dir.path("xml/properties.xml");
    write_file(file, "old");
    // Takes away write permission, so the save has to succeed without writing into the old file.
    // Afterwards the new content is in place, the old content is in ".bak" and no ".tmp" is left.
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
    // A plain file blocks the path where a folder is needed. Unlike a missing permission, this
    // also stops a user with full rights, so the save fails wherever the test runs.
    write_file(blocker, "a file where a folder should be");
    LumoPropertyManager manager;
    add(manager, "root", "a", "1");
    platform::FakeMessageBox boxes;
    platform::set_message_box(&boxes);
    manager.save((blocker + "/properties.xml").c_str());
    // The fake is removed before the checks. A failing ASSERT leaves the function at once, and the
    // global pointer would then refer to a destroyed local.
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
        // The block ends the manager's life, and its destructor is where a changed manager saves
        // itself. The second block does the same without set_read_only and does produce the file,
        // which shows that the flag made the difference.
        LumoPropertyManager manager;
        manager.open(file);
        manager.set_read_only();
        add(manager, "root", "a", "1");
        // Being read-only does not hide the change: the manager still counts as modified and just
        // does not write.
        EXPECT_TRUE(manager.is_modified());
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    {
        LumoPropertyManager manager;
        manager.open(file);
        add(manager, "root", "a", "1");
    }
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST(LumoPropertyManager, LoadsElementsWithAttributesAsNumberedSets)
{
    const TempDir dir;
    const std::string file = dir.path("properties.xml");
    // A name ending in a dot is numbered from 1 within its parent, so "item." starts again at
    // 00001 under the second "level.". A repeated name without the dot is not numbered: the first
    // "twice" stands and the second is dropped whole, including the "c" that only it has.
    write_file(file, "<root>\n"
                     "  <shop name=\"s\">\n"
                     "    <level. price=\"10\"><item. a=\"1\"/><item. a=\"2\"/></level.>\n"
                     "    <level. price=\"20\"><item. a=\"3\"/></level.>\n"
                     "  </shop>\n"
                     "  <twice b=\"1\"/><twice b=\"2\" c=\"3\"/>\n"
                     "  <bare><inner z=\"9\" y=\"8\"/></bare>\n"
                     "</root>");
    LumoPropertyManager manager;
    manager.open(file);
    // Loading must not count as a change, or merely opening a file would rewrite it when the
    // manager is destroyed.
    EXPECT_FALSE(manager.is_modified());
    const auto value = [&](const std::string& set, const std::string& name)
    {
        const properties::Properties* found = manager.find_properties(set);
        const properties::Property* property = found ? found->find(name) : nullptr;
        return property ? property->value() : "<none>";
    };
    EXPECT_EQ(value("root/shop", "name"), "s");
    EXPECT_EQ(value("root/shop/level.00001", "price"), "10");
    EXPECT_EQ(value("root/shop/level.00002", "price"), "20");
    EXPECT_EQ(value("root/shop/level.00001/item.00002", "a"), "2");
    EXPECT_EQ(value("root/shop/level.00002/item.00001", "a"), "3");
    EXPECT_EQ(value("root/twice", "b"), "1");
    EXPECT_EQ(value("root/twice", "c"), "<none>");
    // An element without attributes makes no set of its own, though its name still forms part of
    // the path of the sets below it.
    EXPECT_EQ(manager.find_properties("root"), nullptr);
    EXPECT_EQ(manager.find_properties("root/bare"), nullptr);
    const auto& inner = manager.find_properties("root/bare/inner")->property_list();
    ASSERT_EQ(inner.size(), 2u);
    EXPECT_EQ(inner[0]->name(), "y"); // in attribute-name order
}

TEST(LumoPropertyManager, SavedFilesLoadBackToTheSameSets)
{
    const TempDir dir;
    const std::string file = dir.path("properties_ru.xml");
    LumoPropertyManager manager;
    add(manager, "root/shop/level.00001", "price", "10");
    add(manager, "root/shop/level.00002", "price", "20");
    add(manager, "root/title", "text", "Zima \xD0\x97\xD0\xB8\xD0\xBC\xD0\xB0 & <co>");
    // The line break is the delicate part: an XML parser may turn a raw one inside an attribute
    // into a space, so it has to be written escaped.
    add(manager, "root/title", "quote", "say \"hi\"\nbye");
    manager.save(file.c_str());

    LumoPropertyManager back;
    back.open(file);
    // Equal counts together with the lookups by name below prove that no set was lost, renamed or
    // added.
    ASSERT_EQ(back.property_sets().size(), manager.property_sets().size());
    for (const auto& [name, set] : manager.property_sets())
    {
        const properties::Properties* loaded = back.find_properties(name);
        ASSERT_NE(loaded, nullptr) << name;
        for (const auto& property : set->property_list())
        {
            ASSERT_NE(loaded->find(property->name()), nullptr) << name << " " << property->name();
            EXPECT_EQ(loaded->find(property->name())->value(), property->value());
        }
    }
}

TEST(LumoPropertyManager, LoadingMoreFilesAddsTheirSetsAndKeepsThoseItHas)
{
    const TempDir dir;
    write_file(dir.path("a.xml"), "<root><x v=\"from a\"/></root>");
    write_file(dir.path("b.xml"), "<root><x v=\"from b\" w=\"1\"/><y v=\"2\"/></root>");
    LumoPropertyManager manager;
    manager.open(dir.path("a.xml"));
    // Sets are the unit here, not properties. "root/x" is already held, so the one from b.xml is
    // skipped whole and its new "w" does not get in; "root/y" is unknown and is added.
    manager.load(dir.path("b.xml").c_str());
    EXPECT_EQ(manager.find_properties("root/x")->find("v")->value(), "from a");
    EXPECT_EQ(manager.find_properties("root/x")->find("w"), nullptr);
    EXPECT_EQ(manager.find_properties("root/y")->find("v")->value(), "2");
}

TEST(LumoPropertyManager, AMissingFileLeavesTheManagerEmpty)
{
    LumoPropertyManager manager;
    manager.open("/nonexistent/properties.xml");
    EXPECT_TRUE(manager.property_sets().empty());
    EXPECT_FALSE(manager.is_modified());
}

class Registry : public testing::Test
{
protected:
    // The global holds a plain pointer to a member of this fixture. The destructor body clears it
    // before `registry` is destroyed, so no later lookup can follow a dangling pointer.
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
    EXPECT_EQ(property_manager(false), &lang);
    EXPECT_EQ(property_manager("other"), nullptr);
    // The managers still exist, but lookups go through the installed registry and find nothing
    // once it is taken out. The fixture's destructor clearing the pointer again does no harm.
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

    // With true as the last argument the move goes from the language manager to the common one.
    // "font" remains behind, so the source set survives this first move.
    move_property("root/title", "text", true);
    EXPECT_EQ(common.find_properties("root/title")->find("text")->value(), "Hello");
    EXPECT_EQ(lang.find_properties("root/title")->find("text"), nullptr);

    // The target already has a "font" and keeps its "small", yet the source loses its own all the
    // same. That was the last property there, so the emptied set is removed too.
    move_property("root/title", "font", true);
    EXPECT_EQ(common.find_properties("root/title")->find("font")->value(), "small");
    EXPECT_EQ(lang.find_properties("root/title"), nullptr);

    // Moving from a set that does not exist must not leave an empty one in the target.
    move_property("root/none", "x", true);
    EXPECT_EQ(common.find_properties("root/none"), nullptr);
}

TEST_F(Registry, OnlyASetsOwnPropertyMoves)
{
    LumoPropertyManager& common = registry.create_manager(common_property_manager_id, "");
    LumoPropertyManager& lang = registry.create_manager(lang_property_manager_id, "");
    add(lang, "styles/big", "font", "big");
    add(lang, "root/title", "style", "styles/big");
    // After linking, find("font") on "root/title" answers from "styles/big". The move must look
    // only at the set's own properties, or it would act on a value that other sets may share
    // through the same style.
    lang.find_properties("root/title")->link_properties("styles/big");

    move_property("root/title", "font", true);
    EXPECT_EQ(common.find_properties("root/title"), nullptr);
    EXPECT_EQ(lang.find_properties("root/title")->find("font")->value(), "big");
}

} // namespace
} // namespace tavok::lumo
