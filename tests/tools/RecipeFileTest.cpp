/*
 * Tests the line reader that the data tools share for their recipes. Text is parsed into lines of
 * words and options, and accessors then check one word or option at a time and throw a fault with
 * file, line and word. The tests cover what counts as a comment, the wording of the faults, the
 * naming of fragment files and a recipe that can't be read.
 */
#include "RecipeFile.h"

#include <functional>
#include <gtest/gtest.h>

using datatools::RecipeError;
using datatools::RecipeFile;

namespace
{

// The message of the fault an accessor raises on the recipe's first line.
std::string FaultOf(const std::string& text,
                    const std::function<void(const RecipeFile&, const datatools::RecipeLine&)>& use)
{
    // Parsing stays outside the try block, so a fault raised there fails the test and is not
    // mistaken for one from the accessor.
    const RecipeFile recipe = RecipeFile::Parse(text, "r.txt");
    try
    {
        use(recipe, recipe.Lines().at(0));
    }
    catch (const RecipeError& e)
    {
        return e.what();
    }
    // An empty result means the accessor accepted the line.
    return "";
}

} // namespace

TEST(RecipeFile, KeepsWordsAndOptionsAndSkipsWholeLineComments)
{
    const RecipeFile recipe =
        RecipeFile::Parse("# a comment\n\n  rect 1 2 #ff0000 radius=3\r\n#x\n", "r.txt");
    ASSERT_EQ(recipe.Lines().size(), 1u);
    const auto& line = recipe.Lines()[0];
    EXPECT_EQ(line.number, 3);
    // The words are rect, 1, 2 and #ff0000; radius=3 is an option and not counted. The carriage
    // return at the end must be dropped, or the option's value would not read as a number.
    EXPECT_EQ(recipe.Count(line), 4u);
    EXPECT_EQ(recipe.Word(line, 3), "#ff0000") << "a colour is a word, not a comment";
    EXPECT_EQ(recipe.NumberOption(line, "radius", 0, 0, 10), 3);
    // An option that is not on the line gives the default, here 7.
    EXPECT_EQ(recipe.NumberOption(line, "blur", 7, 0, 10), 7);
}

TEST(RecipeFile, FaultsNameTheFileTheLineAndTheWord)
{
    struct Case
    {
        const char* text;
        std::function<void(const RecipeFile&, const datatools::RecipeLine&)> use;
        const char* message;
    };
    // Accessors count words from 0 but faults count from 1, so asking for word 2 reports word 3 as
    // missing. A value out of range gives the same fault as a malformed one: 100 against a limit
    // of 99 reads like 12x.
    const Case cases[] = {
        {"a b", [](auto& r, auto& l) { r.Word(l, 2); }, "r.txt:1: word 3 is missing"},
        {"a 1.5", [](auto& r, auto& l) { r.Integer(l, 1, 0, 9); }, "r.txt:1: \"1.5\" is no whole number"},
        {"a 12x", [](auto& r, auto& l) { r.Number(l, 1, 0, 99); }, "r.txt:1: \"12x\" is no number"},
        {"a 100", [](auto& r, auto& l) { r.Number(l, 1, 0, 99); }, "r.txt:1: \"100\" is no number"},
        {"a Big", [](auto& r, auto& l) { r.Name(l, 1); }, "\"Big\" is no data name"},
        {"a _x", [](auto& r, auto& l) { r.Name(l, 1); }, "\"_x\" is no data name"},
        {"a x_", [](auto& r, auto& l) { r.DataPath(l, 1); }, "\"x_\" is no data path"},
        {"a x//y", [](auto& r, auto& l) { r.DataPath(l, 1); }, "\"x//y\" is no data path"},
        {"a x/../y", [](auto& r, auto& l) { r.DataPath(l, 1); }, "is no data path"},
        {"a Com-mon", [](auto& r, auto& l) { r.Group(l, 1); }, "\"Com-mon\" is no group name"},
        {"a root//menu", [](auto& r, auto& l) { r.Group(l, 1); }, "\"root//menu\" is no group name"},
        {"a root/menu/", [](auto& r, auto& l) { r.Group(l, 1); }, "\"root/menu/\" is no group name"},
        {"a colour=red", [](auto& r, auto& l) { r.AllowOptions(l, {"color"}); }, "unknown option \"colour\""},
        {"a w=x", [](auto& r, auto& l) { r.NumberOption(l, "w", 0, 0, 9); }, "option w=x is no number"},
    };
    for (const Case& c : cases)
    {
        const std::string fault = FaultOf(c.text, c.use);
        EXPECT_NE(fault.find(c.message), std::string::npos) << c.text << " gave: " << fault;
    }
    // These valid counterparts show that the accessors don't simply refuse everything: a slash
    // between two names and an underscore within one are fine.
    EXPECT_EQ(FaultOf("a cursors/normal", [](auto& r, auto& l) { r.DataPath(l, 1); }), "");
    EXPECT_EQ(FaultOf("a root/main_menu", [](auto& r, auto& l) { r.Group(l, 1); }), "");
}

TEST(RecipeFile, AScreenGroupListsIntoAFragmentOfItsOwn)
{
    EXPECT_EQ(RecipeFile::FragmentPath("f", "images", "Loading"), "f/images_loading.xml");
    // The slash becomes a dot and capitals become small letters, so a nested group gives one flat
    // file name.
    EXPECT_EQ(RecipeFile::FragmentPath("f", "fonts", "root/Main_menu"), "f/fonts_root.main_menu.xml");
    EXPECT_TRUE(RecipeFile::IsFragmentName("images_root.main_menu"));
    // Two dots in a row would stand for an empty part between slashes, which the group check above
    // refuses as well.
    EXPECT_FALSE(RecipeFile::IsFragmentName("images_root..main_menu"));
    EXPECT_FALSE(RecipeFile::IsFragmentName("images/../x"));
}

TEST(RecipeFile, ReadingAMissingFileNamesIt)
{
    try
    {
        RecipeFile::Read("/nonexistent/recipe.txt");
        // Reached when nothing was thrown; without it a silent success would pass.
        FAIL() << "no error";
    }
    catch (const RecipeError& e)
    {
        EXPECT_STREQ(e.what(), "/nonexistent/recipe.txt: cannot be read");
    }
}
