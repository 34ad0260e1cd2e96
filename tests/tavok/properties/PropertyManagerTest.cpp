#include "tavok/properties/PropertyManager.h"

#include "tavok/io/Failure.h"
#include "tavok/io/StreamMagic.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/PropertyHolder.h"
#include "tavok/properties/TempFiles.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace tavok::properties
{
namespace
{

using namespace tavok::test;

void add(PropertyManager& manager, const std::string& set, const std::string& name, const std::string& value)
{
    Properties* found = manager.find_properties(set);
    if (!found)
        found = manager.create_properties(set);
    found->add_property(std::make_shared<Property>(name, value));
}

int32_t int_at(const std::string& bytes, size_t offset)
{
    int32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

class PropertyManagerFile : public testing::Test
{
protected:
    TempDir dir;
    const std::string file = dir.path("props/props.dat");

    void write_sample()
    {
        PropertyManager manager;
        add(manager, "root/b", "z", "1");
        add(manager, "root/b", "a", "two words");
        add(manager, "root/a", "k", "");
        manager.save(file.c_str());
    }
};

TEST_F(PropertyManagerFile, WritesAndReadsBackItsSets)
{
    write_sample();
    const std::string bytes = read_file(file);
    const size_t header = io::stream_magic.size() + 4;
    ASSERT_GT(bytes.size(), header + 8);
    EXPECT_EQ(bytes.substr(0, io::stream_magic.size()), io::stream_magic);
    EXPECT_EQ(int_at(bytes, header), 0);
    EXPECT_EQ(int_at(bytes, header + 4), 2);

    PropertyManager manager;
    manager.open(file);
    EXPECT_FALSE(manager.is_modified());
    ASSERT_EQ(manager.property_sets().size(), 2u);
    const auto& b = manager.find_properties("root/b")->property_list();
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0]->name(), "z"); // insertion order is kept
    EXPECT_EQ(b[1]->value(), "two words");
    EXPECT_EQ(manager.find_properties("root/a")->find("k")->value(), "");
}

TEST_F(PropertyManagerFile, AFailedSaveLeavesThePreviousFile)
{
    write_sample();
    const std::string before = read_file(file);
    write_file(file + ".tmp/blocker", "the temporary file cannot be made");
    PropertyManager manager;
    add(manager, "other", "x", "1");
    EXPECT_THROW(manager.save(file.c_str()), io::Failure);
    EXPECT_EQ(read_file(file), before);
}

TEST_F(PropertyManagerFile, ADamagedFileIsSetAsideAndTheManagerStartsEmpty)
{
    write_sample();
    const std::string whole = read_file(file);
    for (const size_t cut : {whole.size() - 3, io::stream_magic.size() + 6, size_t{5}})
    {
        write_file(file, whole.substr(0, cut));
        PropertyManager manager;
        add(manager, "kept?", "x", "1");
        manager.open(file);
        EXPECT_TRUE(manager.property_sets().empty()) << cut;
        EXPECT_FALSE(std::filesystem::exists(file)) << cut;
        EXPECT_EQ(read_file(file + ".bad"), whole.substr(0, cut)) << cut;
    }
}

TEST_F(PropertyManagerFile, AMissingFileIsTheCallersFailure)
{
    PropertyManager manager;
    EXPECT_THROW(manager.open(dir.path("none.dat")), io::Failure);
}

TEST_F(PropertyManagerFile, TheManagerSavesOnDestructionOnlyWhenModifiedAndWritable)
{
    write_sample();
    const std::string before = read_file(file);
    {
        PropertyManager manager;
        manager.open(file);
        manager.set_read_only();
        add(manager, "new", "x", "1");
    }
    EXPECT_EQ(read_file(file), before);
    {
        PropertyManager manager;
        manager.open(file);
    }
    EXPECT_EQ(read_file(file), before);
    {
        PropertyManager manager;
        manager.open(file);
        add(manager, "new", "x", "1");
    }
    PropertyManager reread;
    reread.open(file);
    EXPECT_EQ(reread.property_sets().size(), 3u);
}

TEST(PropertyManager, RemovingASetUnbindsItsHoldersAndItsLinks)
{
    PropertyManager manager;
    add(manager, "style", "size", "4");
    PropertyHolder button(manager, "button");
    ASSERT_NE(button.get_linked_properties("style", "style"), nullptr);
    PropertyHolder on_style(manager, "style");

    manager.remove_properties("style");
    EXPECT_FALSE(on_style.is_bound());
    EXPECT_EQ(on_style.get_int("size", 9), 9);
    EXPECT_TRUE(manager.find_properties("button")->linked_sets().empty());
    EXPECT_EQ(button.get_int("size", 7), 7);
}

TEST(PropertyManager, ASetMovesBetweenManagersAndReplacesItsNamesake)
{
    PropertyManager first;
    PropertyManager second;
    add(second, "s", "old", "1");
    PropertyHolder holder(second, "s");
    auto set = std::make_shared<Properties>("s");
    first.add_properties(set);
    second.add_properties(set);
    EXPECT_EQ(first.find_properties("s"), nullptr);
    EXPECT_EQ(second.find_properties("s"), set.get());
    EXPECT_EQ(set->manager(), &second);
    EXPECT_FALSE(holder.is_bound()) << "holders of a replaced set do not keep it";
}

} // namespace
} // namespace tavok::properties
