/*
 * Checks a table of configuration texts addressed as "node/@attribute", the value objects bound to
 * it, and its XML files. Value objects register with a file when they are declared; load_values()
 * then reads each one from the table, or writes its default there if the text is missing or
 * unreadable, and returns true if that changed the table. Tests that need files work in a
 * temporary folder. Log messages are checked by flushing the global log and reading its file.
 */
#include "lumo/config/ConfigFile.h"

#include "lumo/config/ConfigValueReadOnly.h"
#include "lumo/config/UserConfigValue.h"
#include "tavok/log/LogChannel.h"
#include "tavok/log/LogStream.h"
#include "tavok/properties/TempFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace tavok::lumo
{
namespace
{

using namespace tavok::test;

TEST(ConfigFile, PathsNameANodeAndAnAttribute)
{
    ConfigFile file;
    file.set_value("options/@music_volume", "50");
    file.set_value("b/c/@x", "1");
    EXPECT_TRUE(file.has_value("options/@music_volume"));
    EXPECT_FALSE(file.has_value("options/@full_screen"));
    // The "@" is part of the address, so the same words without it find nothing.
    EXPECT_FALSE(file.has_value("options/music_volume"));
    EXPECT_FALSE(file.has_value("debug/@music_volume"));
    EXPECT_EQ(file.find_value("b/c/@x")->text(), "1");
    // A nested path is a single key of the table, not a node "b" that holds a node "c".
    EXPECT_EQ(file.table().count("b/c"), 1u);
}

TEST(ConfigFile, NewAndOverwrittenValuesTakeTheirOwnTextForms)
{
    ConfigFile file;
    file.set("debug/@flag", true);
    file.set("app/@dt", 0.032f);
    file.set("options/@volume", 50);
    EXPECT_EQ(file.find_value("debug/@flag")->text(), "true");
    EXPECT_EQ(file.find_value("app/@dt")->text(), "0.0320000015");
    // A bool's text depends on whether the entry exists: a new one is written as "true", an
    // overwritten one as "0". Both forms read back as bool.
    file.set("debug/@flag", false);
    file.set("options/@volume", 70);
    EXPECT_EQ(file.find_value("debug/@flag")->text(), "0");
    EXPECT_EQ(file.find_value("options/@volume")->text(), "70");
    EXPECT_FALSE(file.get<bool>("debug/@flag", true));
    EXPECT_EQ(file.get<int>("options/@missing", 9), 9);
    // Without a given default, a missing value reads as zero.
    EXPECT_EQ(file.get<int>("options/@missing"), 0);

    file.set_value("options/@bad", "abc");
    // A text that is present but unreadable throws here; only load_values() replaces it with a
    // default.
    EXPECT_THROW(file.get<int>("options/@bad"), std::domain_error);
}

TEST(ConfigFile, SavesTheFixedLayout)
{
    ConfigFile file;
    file.set_value("options/@music_volume", "50");
    file.set_value("options/@sound_volume", "100");
    file.set_value("debug/@note", "a<b&\"c\"");
    const TempDir dir;
    ASSERT_TRUE(file.save(dir.path("config.cfg.xml")));
    // Nodes are written in name order, so "debug" comes first although it was set last. The
    // comparison is exact, down to the CRLF line ends and the escaped characters.
    EXPECT_EQ(read_file(dir.path("config.cfg.xml")), "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                                                     "<root>\r\n"
                                                     "  <debug\r\n"
                                                     "    note=\"a&lt;b&amp;&quot;c&quot;\"/>\r\n"
                                                     "  <options\r\n"
                                                     "    music_volume=\"50\"\r\n"
                                                     "    sound_volume=\"100\"/>\r\n"
                                                     "</root>\r\n");
}

TEST(ConfigFile, AFailedSaveReportsItAndKeepsTheOldFile)
{
    const TempDir dir;
    const std::string blocked = dir.path("blocked");
    // A plain file stands where the save needs a folder, so it has to fail, and it must leave that
    // file as it was.
    write_file(blocked, "not a folder");
    ConfigFile file;
    file.set_value("options/@x", "1");
    EXPECT_FALSE(file.save(blocked + "/config.cfg.xml"));
    EXPECT_EQ(read_file(blocked), "not a folder");
}

TEST(ConfigValues, LoadingPutsMissingDefaultsInTheFile)
{
    ConfigFile file;
    file.set_value("options/@sound_volume", "80");
    ConfigValueReadOnly<float> dt("app/@dt", 0.032f, file);
    ConfigValueReadOnly<bool> patches("debug/@use_patches", true, file);
    // Two objects share this path with different defaults. They load in the order of declaration,
    // so the first writes "false" and the second finds that text instead of using its own true.
    ConfigValueReadOnly<bool> quests1("debug/@debug_quests", false, file);
    ConfigValueReadOnly<bool> quests2("debug/@debug_quests", true, file);
    UserConfigValue<int> music("options/@music_volume", 50, file);
    UserConfigValue<int> sound("options/@sound_volume", 100, file);

    EXPECT_TRUE(file.load_values());
    EXPECT_EQ(dt.get(), 0.032f);
    EXPECT_TRUE(patches.get());
    EXPECT_FALSE(quests2.get()); // the first declaration wrote the text
    // The shared path is stored once, next to use_patches.
    EXPECT_EQ(file.table().at("debug").size(), 2u);
    EXPECT_EQ(music.get(), 50);
    EXPECT_EQ(sound.get(), 80);
    const auto& options = file.table().at("options");
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[1].first, "music_volume"); // appended after what the file had

    music.set(20);
    EXPECT_EQ(music.get(), 20);
}

TEST(ConfigValues, ReadOnlyValuesReportWhetherTheFileChanged)
{
    ConfigFile file;
    file.set_value("app/@dt", "0.05");
    ConfigValueReadOnly<float> dt("app/@dt", 0.032f, file);
    // The file already has the only value declared, so nothing is written and the result is false.
    EXPECT_FALSE(file.load_values());
    EXPECT_EQ(dt.get(), 0.05f);
}

TEST(ConfigValues, ABadHandEditedValueFallsBackToItsDefault)
{
    ConfigFile file;
    file.set_value("app/@dt", "fast");
    file.set_value("debug/@use_patches", "yes");
    file.set_value("options/@music_volume", "loud");
    ConfigValueReadOnly<float> dt("app/@dt", 0.032f, file);
    ConfigValueReadOnly<bool> patches("debug/@use_patches", true, file);
    UserConfigValue<int> music("options/@music_volume", 50, file);

    // Replacing an unreadable text counts as a change, just like adding a missing one.
    EXPECT_TRUE(file.load_values());
    // The log is buffered, so it has to be flushed before its file is read.
    tavok::global_log()->flush();
    const std::string warnings = read_file(tavok::global_log()->buffer().opened_path());
    EXPECT_EQ(dt.get(), 0.032f);
    EXPECT_TRUE(patches.get());
    EXPECT_EQ(music.get(), 50);
    // The default also replaces the bad text in the table, so a later save would write a readable
    // value.
    EXPECT_EQ(file.find_value("app/@dt")->text(), "0.0320000015");
    EXPECT_NE(warnings.find("warning: configuration value \"options/@music_volume\" = \"loud\""),
              std::string::npos)
        << warnings;
}

TEST(ConfigValues, AUserValueRemovedFromTheFileReadsAsZero)
{
    ConfigFile file;
    UserConfigValue<int> music("options/@music_volume", 50, file);
    UserConfigValue<bool> cursor("options/@custom_cursor", true, file);
    // Before load_values() the table has no entry, and the objects give zero and false, not their
    // declared defaults.
    EXPECT_EQ(music.get(), 0);
    EXPECT_FALSE(cursor.get());
    file.load_values();
    EXPECT_EQ(music.get(), 50);
    EXPECT_TRUE(cursor.get());
    cursor.set(false);
    // load_values() had already created the entry, so this is an overwrite and gives "0", not
    // "false".
    EXPECT_EQ(file.find_value("options/@custom_cursor")->text(), "0");
}

TEST(ConfigFileLoad, ReadsNodesBelowTheDocumentElement)
{
    const TempDir dir;
    const std::string path = dir.path("config_user.cfg.xml");
    write_file(
        path,
        "<?xml version=\"1.0\"?>\n<root top=\"1\">\n  <options sound_volume=\"80\" full_screen=\"0\"/>\n"
        "  <b><c x=\"2\"/></b>\n  <empty/>\n  <options music_volume=\"10\"/>\n</root>\n");
    ConfigFile file;
    ASSERT_TRUE(file.load(path));
    // Attributes of the document element are filed under its own name, while the nodes below it
    // leave that name out: "b/c", not "root/b/c".
    EXPECT_EQ(file.find_value("root/@top")->text(), "1");
    EXPECT_EQ(file.find_value("b/c/@x")->text(), "2");
    // The second options element adds to the first under the same node.
    EXPECT_EQ(file.find_value("options/@music_volume")->text(), "10");
    EXPECT_FALSE(file.get<bool>("options/@full_screen", true));
    // An element without attributes leaves no node behind.
    EXPECT_EQ(file.table().count("empty"), 0u);
    EXPECT_EQ(file.table().at("options")[0].first, "full_screen"); // by name within an element

    UserConfigValue<int> music("options/@music_volume", 50, file);
    UserConfigValue<bool> cursor("options/@custom_cursor", true, file);
    // Adds the missing custom_cursor, so the file saved next holds a default as well as loaded
    // values.
    file.load_values();
    ASSERT_TRUE(file.save(path));
    // A copy, because the load below replaces the table it is compared with.
    const ConfigFile::Table saved = file.table();
    ASSERT_TRUE(file.load(path));
    EXPECT_EQ(file.table().size(), saved.size());
    for (const auto& [node, attributes] : saved)
    {
        ASSERT_EQ(file.table().count(node), 1u) << node;
        for (const auto& [name, value] : attributes)
        {
            // Asserted first, since the next line dereferences what find_value() returns.
            ASSERT_TRUE(file.has_value(node + "/@" + name)) << node << "/@" << name;
            EXPECT_EQ(file.find_value(node + "/@" + name)->text(), value.text());
        }
    }
}

TEST(ConfigFileLoad, MissingAndBrokenFiles)
{
    const TempDir dir;
    ConfigFile file;
    file.set_value("x/@y", "1");
    // Even a load that finds no file drops the values held before, here x/@y.
    EXPECT_FALSE(file.load(dir.path("missing.cfg.xml")));
    EXPECT_TRUE(file.table().empty());

    // A damaged file is set aside before anything can save over it, and the values start over.
    const std::string broken = "<root><debug a=\"1\"/><app b=\"2\"></root>";
    // The app element is still open when root closes, so parsing fails after debug was read; the
    // table must end up empty and not half filled.
    write_file(dir.path("broken.cfg.xml"), broken);
    EXPECT_FALSE(file.load(dir.path("broken.cfg.xml")));
    EXPECT_TRUE(file.table().empty());
    EXPECT_FALSE(std::filesystem::exists(dir.path("broken.cfg.xml")));
    EXPECT_EQ(read_file(dir.path("broken.cfg.xml.bad")), broken);
    tavok::global_log()->flush();
    const std::string log = read_file(tavok::global_log()->buffer().opened_path());
    EXPECT_NE(log.find(dir.path("broken.cfg.xml") +
                       " line 1: End 'root' Doesn't Match Start 'app'; set aside as \"" +
                       dir.path("broken.cfg.xml") + ".bad\"; defaults are used"),
              std::string::npos)
        << log;
}

TEST(ConfigFileLoad, NonAsciiValuesSurviveASaveAndAReload)
{
    const TempDir dir;
    ConfigFile file;
    // The saved header names windows-1251, which has the second letter but not the "ë", so the
    // text mixes a character that encoding holds with one it lacks.
    file.set_value("options/@name", "Zo\xC3\xAB \xD0\x97");
    ASSERT_TRUE(file.save(dir.path("user.cfg.xml")));
    ASSERT_TRUE(file.load(dir.path("user.cfg.xml")));
    EXPECT_EQ(file.find_value("options/@name")->text(), "Zo\xC3\xAB \xD0\x97");
}

} // namespace
} // namespace tavok::lumo
