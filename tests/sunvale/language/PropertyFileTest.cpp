/*
 * Checks when open_property_file parses a file again and when it keeps what the manager already
 * holds. Each case opens a file, rewrites it on disk behind the manager's back and calls the
 * function. The value found afterwards tells whether a second read took place.
 */
#include "lumo/xml/LumoPropertyManager.h"
#include "sunvale/language/LanguageFiles.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"
#include "tavok/properties/TempFiles.h"

#include <gtest/gtest.h>
#include <string>

namespace tavok::sunvale
{
namespace
{

using namespace tavok::test;

// The fallback text keeps a missing root or attribute apart from one that is present but empty.
std::string Value(const lumo::LumoPropertyManager& manager)
{
    const properties::Properties* root = manager.find_properties("root");
    const properties::Property* a = root ? root->find("a") : nullptr;
    return a ? a->value() : "(none)";
}

// The file the manager holds as read is not parsed again, unless patches came since, the
// manager was changed or another file is named.
TEST(OpenPropertyFile, ReadsAgainOnlyWhatMayReadDifferently)
{
    const TempDir dir;
    const std::string file = dir.path("xml/properties.xml");
    const std::string other = dir.path("xml/properties_en.xml");
    write_file(other, "<root a=\"other\"/>");
    struct Case
    {
        const char* name;
        bool patched;
        bool modified;
        bool other_file;
        const char* value;
    };
    const Case cases[] = {
        {"held as read", false, false, false, "read"},
        {"patched since", true, false, false, "again"},
        {"changed since", false, true, false, "again"},
        {"another file", false, false, true, "other"},
    };
    for (const Case& c : cases)
    {
        write_file(file, "<root a=\"read\"/>");
        lumo::LumoPropertyManager manager;
        manager.open(file);
        // From here memory says "read" and the disk says "again", so the two outcomes can be told
        // apart.
        write_file(file, "<root a=\"again\"/>");
        if (c.modified)
            manager.set_modified();
        open_property_file(&manager, c.other_file ? other : file, c.patched);
        EXPECT_EQ(Value(manager), c.value) << c.name;
        // Holds for the changed case too: reading the file again drops the modified mark.
        EXPECT_FALSE(manager.is_modified()) << c.name;
    }
    // A null manager must be accepted; the test passes if the call returns.
    open_property_file(nullptr, file, true);
}

} // namespace
} // namespace tavok::sunvale
