/*
 * Checks the reader that flattens a settings file into a map with keys such as "path/@folder".
 * Each read starts from an empty map, whether or not the file can be opened.
 */
#include "lumo/xml/PropertyXmlMap.h"

#include "tavok/properties/TempFiles.h"

#include <gtest/gtest.h>
#include <map>
#include <string>

namespace tavok::lumo
{
namespace
{

using namespace tavok::test;

TEST(PropertyXmlMap, FlattensSmallSettingsFiles)
{
    // The outermost element gives its name only to its own attributes, so "b" inside "a" becomes
    // "b/@y". Numbers go only to dotted names that have attributes: the two bare "g." share one
    // key and the later value wins. In the last case everything before the broken tag is kept and
    // the read still succeeds.
    const struct
    {
        const char* xml;
        std::map<std::string, std::string> expected;
    } cases[] = {
        {"<path folder=\"Larkhollow\"/>", {{"path/@folder", "Larkhollow"}}},
        {"<root><path folder=\"x\"/></root>", {{"path/@folder", "x"}}},
        {"<language lang=\"en\"/>", {{"language/@lang", "en"}}},
        {"<root><level. n=\"1\"/><level. n=\"2\"/></root>",
         {{"level.00001/@n", "1"}, {"level.00002/@n", "2"}}},
        {"<root><group. id=\"a\"><item. v=\"1\"/></group.><group. id=\"b\"><item. v=\"2\"/><item. "
         "v=\"3\"/></group.></root>",
         {{"group.00001/@id", "a"},
          {"group.00001/item.00001/@v", "1"},
          {"group.00002/@id", "b"},
          {"group.00002/item.00001/@v", "2"},
          {"group.00002/item.00002/@v", "3"}}},
        {"<root><g.><i v=\"1\"/></g.><g.><i v=\"2\"/></g.></root>", {{"g./i/@v", "2"}}},
        {"<a x=\"1\"><b y=\"2\"/></a><broken", {{"a/@x", "1"}, {"b/@y", "2"}}},
    };
    const TempDir dir;
    for (const auto& c : cases)
    {
        write_file(dir.path("f.xml"), c.xml);
        PropertyXmlMap map;
        map.set("stale", "1");
        EXPECT_TRUE(read_properties_xml(map, dir.path("f.xml")));
        EXPECT_EQ(map.values(), c.expected) << c.xml;
    }
}

TEST(PropertyXmlMap, MissingKeysAndFilesGiveDefaults)
{
    PropertyXmlMap map;
    map.set("version/@ver", "1.5");
    EXPECT_EQ(map.get("version/@ver", "0"), "1.5");
    EXPECT_EQ(map.get("path/@folder", "none"), "none");
    EXPECT_FALSE(read_properties_xml(map, "/nonexistent/publisher.xml"));
    // The failed read also removed the "version/@ver" set above.
    EXPECT_TRUE(map.values().empty());
}

} // namespace
} // namespace tavok::lumo
