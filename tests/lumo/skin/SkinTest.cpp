/*
 * Checks the skin against small XML files written to a temporary folder. A typed read asks the
 * property manager first, then the XML, and registers what it found there, so edits to the
 * properties win from then on. Language skins use one manager and common skins the other; texts
 * come from a separate document. The fixture sets the process-wide registry and resource file name
 * that a skin relies on, so both must be in place before a skin is built. Images come from a
 * loader that the tests replace to count or fake the loads.
 */
#include "lumo/skin/Skin.h"

#include "lumo/skin/SkinFiles.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "tavok/log/LogTestSupport.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"
#include "tavok/properties/TempFiles.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/resource/ResourceManager.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace tavok::lumo
{
namespace
{

using namespace tavok::test;

// Several values are wrong on purpose: dimensions with three numbers, a colour with two, and a
// size with a unit. The upper-case TRUE has to read as true.
const char* const skin_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <menu>
    <start position="10,20" dimensions="1,2,3" color="255,128,0" flag="TRUE" size="1.5px" scale="2.5"/>
    <logo path="images/logo_%state%.png" color="1,2"/>
    <caption>Hello</caption>
  </menu>
</root>
)";

// The title holds its variable twice, to show that every occurrence is replaced.
const char* const texts_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<texts>
  <menu title="Start %name%, %name%!">Welcome</menu>
</texts>
)";

// Gives each test fresh files and empty managers. The registry is declared before the two manager
// references because they are created from it, and members are initialised in order of
// declaration.
class SkinFixture : public testing::Test
{
protected:
    SkinFixture()
        : common_manager(registry.create_manager(common_property_manager_id, "")),
          lang_manager(registry.create_manager(lang_property_manager_id, "")), resources(nullptr)
    {
        set_property_manager_registry(&registry);
        write_file(dir.path("skin.xml"), skin_xml);
        write_file(dir.path("texts.xml"), texts_xml);
        write_file(dir.path("resource.xml"), "<ResourceManifest/>");
        // The manifest for language "en" carries the suffix that add_file_name_suffix puts before
        // the extension.
        write_file(dir.path("resource_en.xml"), "<ResourceManifest/>");
        set_resources_file_name(dir.path("resource.xml"));
    }
    // The registry is a member and dies right after this body, so the global pointer to it has to
    // be cleared here.
    ~SkinFixture() override
    {
        set_resources_file_name("properties/resources.xml");
        set_property_manager_registry(nullptr);
    }

    // Each call reads the files again but shares the fixture's managers, so a second skin sees
    // saved texts as well as properties registered earlier.
    Skin make_language_skin() { return Skin(resources, dir.path("skin.xml"), "en", dir.path("texts.xml")); }

    static std::string stored(properties::PropertyManager& manager, const std::string& set,
                              const std::string& key)
    {
        const properties::Properties* found = manager.find_properties(set);
        const properties::Property* property = found ? found->find(key) : nullptr;
        return property ? property->value() : "<none>";
    }
    // Acts like an edit from outside the skin: creates the set if needed, then changes the
    // property or adds it.
    static void put(properties::PropertyManager& manager, const std::string& set, const std::string& key,
                    const std::string& value)
    {
        properties::Properties* found = manager.find_properties(set);
        if (!found)
            found = manager.create_properties(set);
        if (properties::Property* property = found->find(key))
            property->set_value(value);
        else
            found->add_property(std::make_shared<properties::Property>(key, value));
    }

    TempDir dir;
    PropertyManagerRegistry registry;
    LumoPropertyManager& common_manager;
    LumoPropertyManager& lang_manager;
    Zest::ResourceManager resources;
};

// Reading has a side effect: the value is stored in the manager in its own notation, "10,20" as
// "10; 20", and a missing flag is stored as "false". Malformed values fall back instead of
// throwing: the size becomes 0 x 0 and the colour opaque black. Three colour numbers get an alpha
// of 255.
TEST_F(SkinFixture, TypedReadsParseTheXmlAndRegisterProperties)
{
    Skin skin = make_language_skin();
    const std::string node = "root/menu/start";
    EXPECT_EQ(skin.position(node), math::Point2<int>(10, 20));
    EXPECT_EQ(stored(lang_manager, node, "position"), "10; 20");
    EXPECT_EQ(skin.dimensions(node), math::Dimensions2<int>(0, 0)) << "three numbers are no size";
    EXPECT_EQ(skin.color(node), Zest::Color(255, 128, 0, 255));
    EXPECT_EQ(skin.color("root/menu/logo"), Zest::Color(0, 0, 0, 255));
    EXPECT_TRUE(skin.bool_value(node, "flag"));
    EXPECT_FALSE(skin.bool_value(node, "missing"));
    EXPECT_EQ(stored(lang_manager, node, "missing"), "false");
    EXPECT_FLOAT_EQ(skin.float_value(node, "scale"), 2.5f);
    // The same attribute, "2.5", reads as 2 when a whole number is asked for.
    EXPECT_EQ(skin.int_value(node, "scale"), 2);
    EXPECT_EQ(skin.int_value(node, "absent", 7), 7);
    EXPECT_EQ(skin.string_value("root/menu/logo", "path"), "images/logo_%state%.png");
    EXPECT_EQ(stored(common_manager, node, "position"), "<none>") << "the language skin uses its own manager";
}

// The position was read, and so registered, before its edit, while colour and flag were not; the
// property wins in both cases. A fourth colour number is the alpha.
TEST_F(SkinFixture, LaterPropertyEditsWinOverTheXml)
{
    Skin skin = make_language_skin();
    const std::string node = "root/menu/start";
    skin.position(node);
    put(lang_manager, node, "position", "15; 25");
    put(lang_manager, node, "color", "1; 2; 3; 4");
    put(lang_manager, node, "flag", "false");
    EXPECT_EQ(skin.position(node), math::Point2<int>(15, 25));
    EXPECT_EQ(skin.color(node), Zest::Color(1, 2, 3, 4));
    EXPECT_FALSE(skin.bool_value(node, "flag"));
}

// The first read still answers from the XML with (10, 20) while the key changes managers; the
// moved value (3, 4) shows from the second read on.
TEST_F(SkinFixture, AKeyOfTheOtherManagerIsMovedOnFirstRead)
{
    put(common_manager, "root/menu/start", "position", "3; 4");
    Skin skin = make_language_skin();
    EXPECT_EQ(skin.position("root/menu/start"), math::Point2<int>(10, 20));
    EXPECT_EQ(skin.position("root/menu/start"), math::Point2<int>(3, 4));
}

// A default covers an XML value that is no number, such as "1.5px", but not a stored property that
// is none. Without a default, a missing value throws too.
TEST_F(SkinFixture, UnreadableNumbersThrowTheCastErrorUnlessDefaulted)
{
    Skin skin = make_language_skin();
    const std::string node = "root/menu/start";
    EXPECT_FLOAT_EQ(skin.float_value(node, "size", 4.0f), 4.0f);
    put(lang_manager, node, "scale", "wide");
    try
    {
        skin.float_value(node, "scale", 1.0f);
        FAIL() << "a stored text that is no number must throw even with a default";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ(error.what(),
                     "Attempt to read incorrect value of parameter 'scale' on a path 'root/menu/start'");
    }
    EXPECT_THROW(skin.int_value(node, "nothing"), std::runtime_error);
}

// Asking whether a value exists also registers it, here as the raw "TRUE" and not as a parsed
// flag. A value known only to the manager counts as well. The path must name an attribute after
// "/@", or value_exist throws.
TEST_F(SkinFixture, ValueExistenceLooksAtPropertiesThenTheXml)
{
    Skin skin = make_language_skin();
    EXPECT_TRUE(skin.value_exist("root/menu/start/@flag"));
    EXPECT_EQ(stored(lang_manager, "root/menu/start", "flag"), "TRUE");
    EXPECT_FALSE(skin.attribute_exist("root/menu/start", "nothing"));
    put(lang_manager, "root/menu/extra", "k", "v");
    EXPECT_TRUE(skin.attribute_exist("root/menu/extra", "k"));
    EXPECT_THROW(skin.value_exist("root/menu/start"), std::runtime_error);

    // A failed read_string leaves the output as it was, so callers can set their default
    // beforehand.
    std::string out = "kept";
    EXPECT_FALSE(skin.read_string("root/menu/start", "nothing", out));
    EXPECT_EQ(out, "kept");
    EXPECT_TRUE(skin.read_string("root/menu/logo", "path", out));
    EXPECT_EQ(out, "images/logo_%state%.png");
}

// The attribute's path goes behind "data/" once its variables are filled in; a node that does not
// exist leaves just the prefix.
TEST_F(SkinFixture, ResourcePathsReplaceVariables)
{
    Skin skin = make_language_skin();
    EXPECT_EQ(skin.resource_path("root/menu/logo", {{"%state%", "normal"}}), "data/images/logo_normal.png");
    EXPECT_EQ(skin.resource_path("root/menu/none"), "data/");
}

TEST_F(SkinFixture, TextsComeFromTheLanguageDocumentAndAMissingOneShowsItsPath)
{
    Skin skin = make_language_skin();
    EXPECT_EQ(skin.text("texts/menu"), L"Welcome");
    EXPECT_EQ(skin.text("texts/menu/@missing"), L"texts/menu/@missing");
    EXPECT_EQ(skin.formatted_text("texts/menu/@title", {{L"%name%", L"Ann"}}), L"Start Ann, Ann!");
    // The path shown for a missing text is not formatted: "gone" stays although a replacement for
    // it is given.
    EXPECT_EQ(skin.formatted_text("texts/gone", {{L"gone", L"x"}}), L"texts/gone");
    EXPECT_EQ(skin.text("root/menu/caption"), L"root/menu/caption") << "skin values are no texts";
}

// Counts occurrences that do not overlap, moving on by the length of the part each time. The part
// must not be empty, or the search would stay in place.
std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

TEST_F(SkinFixture, AMissingTextIsLoggedOnceWithItsPathAndAPresentOneNever)
{
    Skin skin = make_language_skin();
    const std::string before = global_log_text();
    skin.text("texts/menu/@unwritten");
    skin.formatted_text("texts/menu/@unwritten", {{L"%name%", L"Ann"}});
    skin.formatted_text("texts/gone_too", {});
    skin.text("texts/menu");
    skin.text("texts/menu/@title");
    const std::string after = global_log_text();
    // The log is shared by the process, so only what this test added is examined. The minimum
    // keeps substr in range should the log have become shorter, as it throws for a start past the
    // end.
    const std::string written = after.substr(std::min(before.size(), after.size()));
    EXPECT_EQ(count_of(written, "missing text \"texts/menu/@unwritten\""), 1u) << written;
    EXPECT_EQ(count_of(written, "missing text \"texts/gone_too\""), 1u) << written;
    // Five calls give two messages: the repeated path is logged once even though it was asked for
    // through two different methods.
    EXPECT_EQ(count_of(written, "missing text"), 2u) << written;
    EXPECT_NE(written.find("[Skin] warning: "), std::string::npos) << written;
}

// Covers replacing a text, creating one under a new node, and creating a node's own text. An empty
// path is ignored.
TEST_F(SkinFixture, SetTextCreatesOrReplacesAndSaves)
{
    Skin skin = make_language_skin();
    skin.set_text("texts/menu/@title", L"Go");
    skin.set_text("texts/new/@label", L"");
    skin.set_text("texts/fresh", L"Made");
    skin.set_text("", L"ignored");
    EXPECT_EQ(skin.text("texts/menu/@title"), L"Go");
    // An empty text reads back as the last part of its path, without the "@".
    EXPECT_EQ(skin.text("texts/new/@label"), L"label");
    EXPECT_EQ(skin.text("texts/fresh"), L"Made");
    ASSERT_TRUE(skin.save());
    // A new skin reads the file again, which shows that the text was saved and not just held in
    // memory.
    Skin again = make_language_skin();
    EXPECT_EQ(again.text("texts/fresh"), L"Made");
}

// Each case has one bad file, in the role of skin, texts or manifest, with the others left empty
// or valid, so the name in the message can only come from that file.
TEST_F(SkinFixture, BrokenFilesNameTheFileAndTheFault)
{
    write_file(dir.path("broken.xml"), "<root><a x=\"1\"></b></root>");
    struct Case
    {
        std::string skin_file;
        std::string texts_file;
        std::string resources_file;
        std::string named;
    };
    const Case cases[] = {
        {dir.path("broken.xml"), "", dir.path("resource.xml"), "broken.xml"},
        {dir.path("absent.xml"), "", dir.path("resource.xml"), "absent.xml"},
        {"", dir.path("absent_texts.xml"), dir.path("resource.xml"), "absent_texts.xml"},
        {"", dir.path("broken.xml"), dir.path("resource.xml"),
         "broken.xml cannot be read: the file is cut short or damaged"},
        {"", "", dir.path("no_manifest.xml"), "no_manifest.xml"},
    };
    for (const Case& each : cases)
    {
        // Set before the skin is built, since the constructor is what reads the manifest and
        // throws.
        set_resources_file_name(each.resources_file);
        try
        {
            Skin skin(resources, each.skin_file, "en", each.texts_file);
            ADD_FAILURE() << "no error for " << each.named;
        }
        catch (const std::runtime_error& error)
        {
            EXPECT_NE(std::string(error.what()).find(each.named), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(read_file(dir.path("broken.xml")), "<root><a x=\"1\"></b></root>")
        << "data files stay in place";
}

// The "_or_null" methods report a missing resource as null where the plain ones throw. font_at
// finds no id in a skin without a file and gives null as well.
TEST_F(SkinFixture, MissingResourcesThrowOrGiveNull)
{
    Skin skin(resources, "", "en", "", true);
    EXPECT_EQ(skin.image_or_null("IMAGE_NONE"), nullptr);
    EXPECT_EQ(skin.font_or_null("FONT_NONE"), nullptr);
    EXPECT_THROW(skin.image("IMAGE_NONE"), std::runtime_error);
    EXPECT_THROW(skin.font("FONT_NONE"), std::runtime_error);
    EXPECT_EQ(skin.font_at("root/menu/start"), nullptr) << "an empty id is no font";
}

TEST_F(SkinFixture, AGroupIsDeclaredWhenTheManifestListsAResourceInIt)
{
    // Replaces the empty manifest from the fixture, and has to do so before the skin is built.
    write_file(dir.path("resource.xml"), R"(<ResourceManifest>
  <Resources id="field"><SetDefaults path="data" idprefix=""/><Image id="rock" path="rock"/></Resources>
  <Resources id="empty"/>
</ResourceManifest>)");
    const Skin skin = make_language_skin();
    EXPECT_TRUE(skin.declares_resources("field"));
    EXPECT_FALSE(skin.declares_resources("empty"));
    EXPECT_FALSE(skin.declares_resources("meadow"));
    EXPECT_FALSE(skin.declares_resources("")) << "not every resource's group";
}

// The manifest named here does not exist, which makes a language skin throw, but a common skin is
// built without it. With no texts file either, a text shows its path.
TEST_F(SkinFixture, CommonSkinUsesTheCommonManagerAndNoManifest)
{
    set_resources_file_name(dir.path("no_manifest.xml"));
    Skin skin(resources, dir.path("skin.xml"), "en", "", true);
    EXPECT_EQ(skin.position("root/menu/start"), math::Point2<int>(10, 20));
    EXPECT_EQ(stored(common_manager, "root/menu/start", "position"), "10; 20");
    EXPECT_EQ(skin.text("texts/menu"), L"texts/menu");
}

// One request may try several paths, so the checks compare with the count after the first request
// instead of expecting exactly 1.
TEST_F(SkinFixture, FailedImageLoadsAreCachedUnlessAskedNotTo)
{
    Skin skin(resources, dir.path("skin.xml"), "en", "", true);
    std::atomic<int> calls = 0;
    skin.set_image_loader(
        [&](const std::string& path) -> std::shared_ptr<Zest::Image>
        {
            ++calls;
            if (path == "data/images/good.png")
                return std::make_shared<Zest::MemoryImage>();
            return nullptr;
        });
    EXPECT_EQ(skin.get_image("data/images/bad.png"), nullptr);
    const int first = calls;
    EXPECT_GE(first, 1);
    EXPECT_EQ(skin.get_image("data/images/bad.png"), nullptr);
    EXPECT_EQ(calls, first) << "a failed load is not retried";
    skin.get_image("data/images/other.png", true);
    const int uncached = calls;
    skin.get_image("data/images/other.png", true);
    EXPECT_GT(calls, uncached) << "an uncached failure is tried again";

    const auto good = skin.get_image("data/images/good.png");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(skin.get_image("data/images/good.png"), good);
    skin.clear_image_cache();
    // The old image is still held by "good", so its address cannot be reused and a different
    // pointer really means a new load.
    EXPECT_NE(skin.get_image("data/images/good.png"), good);
}

// Both threads ask for the same 20 paths, ten times each, so they meet on loads and on cache hits
// alike, while the main thread reads texts as well. The loader uses the skin by reference and must
// be joined before the skin goes.
TEST_F(SkinFixture, TheImageCacheIsSharedSafelyWithTheLoadingThread)
{
    Skin skin(resources, dir.path("skin.xml"), "en", dir.path("texts.xml"), true);
    skin.set_image_loader([](const std::string&) { return std::make_shared<Zest::MemoryImage>(); });
    std::thread loader(
        [&]
        {
            for (int i = 0; i < 200; ++i)
                skin.get_image("data/p" + std::to_string(i % 20) + ".png");
        });
    for (int i = 0; i < 200; ++i)
    {
        const auto image = skin.get_image("data/p" + std::to_string(i % 20) + ".png");
        EXPECT_NE(image, nullptr);
        skin.text("texts/menu");
    }
    loader.join();
    EXPECT_EQ(skin.get_image("data/p3.png"), skin.get_image("data/p3.png"));
}

// Only a dot in the file name starts an extension; the one in the folder "x.y" is passed over and
// the suffix goes at the end.
TEST(SkinFiles, SuffixGoesBeforeTheExtension)
{
    EXPECT_EQ(add_file_name_suffix("xml/resource.xml", "en"), "xml/resource_en.xml");
    EXPECT_EQ(add_file_name_suffix("x.y/resource", "en"), "x.y/resource_en");
}

// Inserted text is not searched again. Otherwise "<%a%>", which contains its own variable, would
// keep growing without end.
TEST(SkinFiles, PathVariablesInsertEachReplacementOnce)
{
    std::string text = "data/sounds/buttons/simple_button_%state%";
    PathVariables{{"%state%", "normal"}}.apply(text);
    EXPECT_EQ(text, "data/sounds/buttons/simple_button_normal");
    std::string looped = "%a%-%a%";
    PathVariables{{"%a%", "<%a%>"}}.apply(looped);
    EXPECT_EQ(looped, "<%a%>-<%a%>");
}

} // namespace
} // namespace tavok::lumo
