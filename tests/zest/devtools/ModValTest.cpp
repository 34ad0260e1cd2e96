/*
 * Covers values marked in source code as M(...), which can be edited in the file and read again
 * while the program runs. ParseLiteral reads one literal, ParseFileLine takes a "path,line,number"
 * marker apart, and Parse walks a source text and asks a callback for the record belonging to a
 * line. The registry joins these: Register hands out a record for a marker, and Reload reads
 * changed files again and fills the records. A reload that finds no change or can't open a file
 * returns false and shows a message box.
 */
#include "zest/app/AppTestSupport.h"
#include "zest/devtools/ModValParser.h"
#include "zest/devtools/ModValRegistry.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace Zest
{
namespace
{

TEST(ModValParserTest, Literals)
{
    struct Case
    {
        // The literal has to be followed directly by the closing parenthesis; even a blank before
        // it is refused. Also refused are an unknown escape such as \q, a string left open, "1."
        // without a decimal and "0x" without a digit.
        const char* text;
        bool ok;
        // Hexadecimal fills the 32 bits, so 0xFFFFFFFF is -1. A real number loses its fraction,
        // -2.5 giving -2, and a decimal too large for the type is held at 2147483647 while
        // realValue keeps it in full.
        int32_t intValue;
        double realValue;
        const char* textValue;
    } cases[] = {
        {"0x1F)", true, 31, 31, ""},       {"-12)", true, -12, -12, ""},
        {"0xFFFFFFFF)", true, -1, -1, ""}, {"-2.5f)", true, -2, -2.5, ""},
        {"3.25)", true, 3, 3.25, ""},      {"\"a\\tb\\\"c\\\\\\n\")", true, 0, 0, "a\tb\"c\\\n"},
        {"12 )", false, 0, 0, ""},         {"\"a\\q\")", false, 0, 0, ""},
        {"\"open)", false, 0, 0, ""},      {"\"x\" )", false, 0, 0, ""},
        {"1.)", false, 0, 0, ""},          {")", false, 0, 0, ""},
        {"0x)", false, 0, 0, ""},          {"99999999999)", true, 2147483647, 99999999999.0, ""},
    };
    for (const Case& c : cases)
    {
        ModValRecord record;
        EXPECT_EQ(ModValParser::ParseLiteral(c.text, &record), c.ok) << c.text;
        if (!c.ok)
        {
            // A refused literal leaves the record marked as not valid, which is what callers can
            // go by.
            EXPECT_EQ(record.valid, 0) << c.text;
            continue;
        }
        EXPECT_EQ(record.valid, 1);
        EXPECT_EQ(record.intValue, c.intValue) << c.text;
        EXPECT_DOUBLE_EQ(record.realValue, c.realValue) << c.text;
        EXPECT_EQ(record.textValue, c.textValue) << c.text;
    }
}

TEST(ModValParserTest, MarkerTexts)
{
    struct Case
    {
        const char* marker;
        bool ok;
        // The two numbers are taken from the right end, so a comma inside the path stays part of
        // it, as in "c:\x,y.cpp,7,0".
        const char* path;
        int line;
        int number;
    } cases[] = {
        {"src/a.cpp,12,3", true, "src/a.cpp", 12, 3},
        {"c:\\x,y.cpp,7,0", true, "c:\\x,y.cpp", 7, 0},
        {",12,3", false, "", 0, 0},
        {"a.cpp,12", false, "", 0, 0},
        {"a.cpp,x,3", false, "", 0, 0},
        {"a.cpp,12,", false, "", 0, 0},
    };
    for (const Case& c : cases)
    {
        // A copy, since ParseFileLine cuts the string it is given down to the path.
        std::string text = c.marker;
        int line = 0;
        int number = 0;
        ASSERT_EQ(ModValParser::ParseFileLine(text, &line, &number), c.ok) << c.marker;
        if (!c.ok)
            continue;
        EXPECT_EQ(text, c.path);
        EXPECT_EQ(line, c.line);
        EXPECT_EQ(number, c.number);
    }
}

struct SourceCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char* name;
    const char* source;
    bool ok;
    const char* error;
    // Lines whose literal reached the record.
    std::vector<int> parsedLines;
};

// Empty, but TEST_P needs a fixture that names the parameter type.
class ModValSourceTest : public testing::TestWithParam<SourceCase>
{
};

TEST_P(ModValSourceTest, ParsesTheMarkedLines)
{
    const SourceCase& c = GetParam();
    std::istringstream in(c.source);
    // A map keeps the address of a record valid while further lines are added, and lists the lines
    // in rising order, as parsedLines expects.
    std::map<int, ModValRecord> records;
    std::string error;
    const bool ok = ModValParser::Parse(
        in, "f.cpp", [&](int line) { return &records[line]; }, &error);
    EXPECT_EQ(ok, c.ok) << error;
    EXPECT_EQ(error, c.error);
    std::vector<int> parsed;
    // Being asked for isn't enough: a line may have a record whose literal failed to parse, and
    // that one must not count.
    for (const auto& [line, record] : records)
        if (record.valid)
            parsed.push_back(line);
    EXPECT_EQ(parsed, c.parsedLines);
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ModValSourceTest,
    testing::Values(
        SourceCase{"Plain", "int a = M(1);\nint b = M3(2.5f);\n", true, "", {1, 2}},
        // Preceded by a letter it is another name; after a parenthesis it counts.
        SourceCase{"Names", "QM(1);\nf((M2(4)));\n", true, "", {2}},
        SourceCase{"Comments", "// M(1)\n/* M(2)\n M(3) */ int c = M(4);\n", true, "", {3}},
        SourceCase{"CommentContinued", "// a \\\nM(1)\nM(2)\n", true, "", {3}},
        SourceCase{"StringSkipped", "s = \"M(1) \\\" M(2)\"; M(\"x\");\n", true, "", {1}},
        SourceCase{"StringContinued", "s = \"a\\\nM(1)\"; M(7);\n", true, "", {2}},
        SourceCase{"BadLiteral",
                   "a = M(1);\nb = M(12 );\n",
                   false,
                   "ERROR in f.cpp on line 2.  Parsing Error.",
                   {1}},
        SourceCase{
            "OpenString", "s = \"abc;\nM(1);\n", false, "ERROR in f.cpp on line 1: Error parsing quotes", {}},
        SourceCase{"OpenBlockComment",
                   "M(1);\n/* never\nclosed\n",
                   false,
                   "ERROR in f.cpp on line 3: Error parsing c comment",
                   {1}},
        SourceCase{"OpenLineComment",
                   "M(1); // ends \\",
                   false,
                   "ERROR in f.cpp on line 1: Error parsing c++ comment",
                   {1}}),
    [](const testing::TestParamInfo<SourceCase>& info) { return std::string(info.param.name); });

class ModValRegistryTest : public app_test::AppFixture
{
};

TEST_F(ModValRegistryTest, AReloadWithoutMarkersWarns)
{
    ModValRegistry registry;
    EXPECT_FALSE(registry.Reload());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "MODVAL WARNING!");
    EXPECT_EQ(boxes.shown[0].text, "WARNING: No file changes detected.  Files parsed: \r\n  none");
}

TEST_F(ModValRegistryTest, AChangedFileGivesItsMarkedValues)
{
    const std::string path = app_test::FreshFolder("modval") + "/tweak.cpp";
    ModValRegistry registry;
    // The starting point for telling changes, set this far back so that the file written below
    // counts as changed.
    registry.referenceTime = 1;
    ModValRecord* speed = registry.Register(path + ",2,0");
    // The last number tells markers on the same line apart, counting from 0: "x" belongs to 0 and
    // "y" to 1.
    ModValRecord* names[] = {registry.Register(path + ",3,0"), registry.Register(path + ",3,1")};
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(registry.Register("no marker"), nullptr);
    std::ofstream(path) << "// tweakables\nint speed = M(0x1F);\nauto a = M(\"x\"), b = M(\"y\");\n";
    EXPECT_TRUE(registry.Reload());
    // The pointer handed out by Register is still the one to read after a reload; the value is
    // filled in where it points.
    EXPECT_EQ(speed->intValue, 31);
    EXPECT_EQ(names[0]->textValue, "x");
    EXPECT_EQ(names[1]->textValue, "y");
    EXPECT_TRUE(boxes.shown.empty());

    // Nothing changed since: the warning lists the file.
    EXPECT_FALSE(registry.Reload());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "WARNING: No file changes detected.  Files parsed: \r\n  " + path);
}

TEST_F(ModValRegistryTest, AMissingFileIsAnError)
{
    ModValRegistry registry;
    registry.Register("/nonexistent/gone.cpp,1,0");
    EXPECT_FALSE(registry.Reload());
    // Just the error: the warning about no changes doesn't follow it.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, "MODVAL ERROR!");
    EXPECT_EQ(boxes.shown[0].text, "ERROR: Unable to open /nonexistent/gone.cpp for reparsing.");
}

} // namespace
} // namespace Zest
