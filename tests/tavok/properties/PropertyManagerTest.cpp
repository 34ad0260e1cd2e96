/*
 * Exercises PropertyManager against files on disk and against the holders and links bound to its
 * sets. The file tests share a fixture that saves two small sets; they then cut, patch or reread
 * the bytes and check what a fresh manager makes of them. Damage is absorbed: the file is renamed
 * aside and the manager ends up empty, while a missing file or a failed save throws. The last two
 * tests stay in memory and check that holders and links let go of a set that is removed or
 * replaced.
 */
#include "tavok/properties/PropertyManager.h"

#include "tavok/io/Failure.h"
#include "tavok/io/StreamMagic.h"
#include "tavok/log/LogTestSupport.h"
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

// The set is created on first use, so repeated calls with one set name append to the same set in
// call order.
void add(PropertyManager& manager, const std::string& set, const std::string& name, const std::string& value)
{
    Properties* found = manager.find_properties(set);
    if (!found)
        found = manager.create_properties(set);
    found->add_property(std::make_shared<Property>(name, value));
}

// Copies the bytes out because the offset need not be aligned for an int32_t. The value is read in
// the machine's own byte order, and the caller must make sure that four bytes exist at the offset.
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

    // The folder "props" does not exist in a fresh TempDir, so the save has to create it. "z" is
    // added before "a", which lets the read-back test tell insertion order from sorted order.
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
    // Four bytes that this test does not inspect follow the magic; after them come an int expected
    // to be 0 and then the set count. The size check must pass before int_at may read those two
    // ints.
    const size_t header = io::stream_magic.size() + 4;
    ASSERT_GT(bytes.size(), header + 8);
    EXPECT_EQ(bytes.substr(0, io::stream_magic.size()), io::stream_magic);
    EXPECT_EQ(int_at(bytes, header), 0);
    EXPECT_EQ(int_at(bytes, header + 4), 2);

    PropertyManager manager;
    manager.open(file);
    // Loading must not count as a change, or the destructor would write the file again.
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
    // A name so long that no temporary file can be named beside it.
    const std::string long_file = dir.path(std::string(250, 'p'));
    write_file(long_file, "the previous sets");
    PropertyManager manager;
    add(manager, "other", "x", "1");
    EXPECT_THROW(manager.save(long_file.c_str()), io::Failure);
    EXPECT_EQ(read_file(long_file), "the previous sets");
}

TEST_F(PropertyManagerFile, ADamagedFileIsSetAsideAndTheManagerStartsEmpty)
{
    write_sample();
    const std::string whole = read_file(file);
    // Each damaged file is kept, under the next free number.
    const char* suffixes[] = {".bad", ".bad.1", ".bad.2"};
    const char* const* suffix = suffixes;
    // The cuts drop the last three bytes, stop two bytes into the int behind the header, and keep
    // just five bytes. Their order fixes which suffix each copy gets.
    for (const size_t cut : {whole.size() - 3, io::stream_magic.size() + 6, size_t{5}})
    {
        write_file(file, whole.substr(0, cut));
        PropertyManager manager;
        // This set is there before the open, so the check for an empty manager also shows that a
        // failed open drops what was held earlier.
        add(manager, "kept?", "x", "1");
        manager.open(file);
        EXPECT_TRUE(manager.property_sets().empty()) << cut;
        EXPECT_FALSE(std::filesystem::exists(file)) << cut;
        EXPECT_EQ(read_file(file + *suffix++), whole.substr(0, cut)) << cut;
    }
    EXPECT_EQ(read_file(file + ".bad"), whole.substr(0, whole.size() - 3)) << "the first copy is kept";
}

TEST_F(PropertyManagerFile, BadCountsAndTrailingBytesAreDamageReportedOnALineOfTheirOwn)
{
    write_sample();
    const std::string whole = read_file(file);
    // The same place as header + 4 in the read-back test: the magic, four bytes, then one int.
    const size_t set_count = io::stream_magic.size() + 8;
    // The property count directly follows the six characters of the set's name, so adding 6 lands
    // on its first byte.
    const size_t property_count = whole.find("root/a") + 6;
    // Patches a copy in place, so the length stays the same and each case starts from undamaged
    // bytes.
    const auto with_int = [&](size_t offset, int32_t value)
    {
        std::string bytes = whole;
        std::memcpy(bytes.data() + offset, &value, sizeof value);
        return bytes;
    };
    const struct
    {
        std::string bytes;
        std::string fault;
    } cases[] = {
        {with_int(set_count, -1), "negative set count"},
        {with_int(property_count, -2), "negative property count in set \"root/a\""},
        {whole + "x", "data after the last set"},
    };
    for (const auto& c : cases)
    {
        // Without this the next copy would be numbered ".bad.1", and neither the path read below
        // nor the reported one would match.
        std::filesystem::remove(file + ".bad");
        write_file(file, c.bytes);
        PropertyManager manager;
        manager.open(file);
        EXPECT_TRUE(manager.property_sets().empty()) << c.fault;
        EXPECT_EQ(read_file(file + ".bad"), c.bytes) << c.fault;
        // The next line of the same channel continues under the report's prefix, on a line of its own.
        tavok::default_error_log.line_named("tavok.properties") << "next";
        const std::string prefix = "[tavok.properties] error: ";
        const std::string report = prefix + "property file \"" + file + "\" is damaged (" + c.fault +
                                   "); kept as \"" + file + ".bad\"\n";
        // Report and following entry are searched as one string. The match fails if the report
        // does not end its own line, or if the next entry repeats the prefix instead of blanks of
        // the same width.
        EXPECT_NE(global_log_text().find(report + std::string(prefix.size(), ' ') + "next\n"),
                  std::string::npos)
            << c.fault;
    }
}

// Unlike damage, which open absorbs, a file that is not there is thrown back to the caller.
TEST_F(PropertyManagerFile, AMissingFileIsTheCallersFailure)
{
    PropertyManager manager;
    EXPECT_THROW(manager.open(dir.path("none.dat")), io::Failure);
}

// Each scope ends a manager's life, and the destructor decides whether to write to the path given
// to open. The first manager is modified but read-only, the second is writable but unmodified, and
// the third is both modified and writable, so the file grows from two sets to three.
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
    // This is the one step that ties the button's set to "style", so the later check for empty
    // links depends on it.
    ASSERT_NE(button.get_linked_properties("style", "style"), nullptr);
    PropertyHolder on_style(manager, "style");

    manager.remove_properties("style");
    EXPECT_FALSE(on_style.is_bound());
    // The fallbacks 9 and 7 differ from the stored 4, so the result shows that the removed value
    // is no longer reached.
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
    // The set still belongs to the first manager here. Adding it to the second takes it out of the
    // first and displaces the set of the same name, which unbinds the holder of the old one.
    second.add_properties(set);
    EXPECT_EQ(first.find_properties("s"), nullptr);
    EXPECT_EQ(second.find_properties("s"), set.get());
    EXPECT_EQ(set->manager(), &second);
    EXPECT_FALSE(holder.is_bound()) << "holders of a replaced set do not keep it";
}

} // namespace
} // namespace tavok::properties
