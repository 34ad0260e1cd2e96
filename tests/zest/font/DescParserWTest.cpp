/*
 * Feeds small files and strings to DescParserW and compares the commands, lists and messages that
 * come out, mostly as text made by ElementToText. The first tests go through ParseFile, which cuts
 * a file into commands and hands each to the recording subclass. The ConversionTest cases skip
 * files: they tokenize a string into a list, fill mDefineMap by hand and call the resolving and
 * reading methods on it. Failures show in the return value and, for some of them only, in mError.
 */
#include "zest/font/DescParserW.h"

#include "FontTestSupport.h"

#include <gtest/gtest.h>

using Zest::DataElement;
using Zest::DescParserW;
using Zest::ListDataElement;
using Zest::SingleDataElementW;

namespace
{

// Records every command as text with the line it began on; fails the command named FAIL.
class RecordingParser : public DescParserW
{
public:
    bool HandleCommand(const ListDataElement& params) override
    {
        commands.push_back(ElementToText(&params));
        lines.push_back(mCurrentLineNum);
        // The cast holds because a command must begin with a plain word: one that begins with a
        // list, such as (A) 1, ends in Missing Command before it gets here.
        const auto& first = static_cast<const SingleDataElementW&>(*params.mElementVector[0]);
        return first.mString != L"FAIL";
    }

    std::vector<std::wstring> commands;
    std::vector<int> lines;
};

// One file and what parsing it must give; commands and lines run in parallel, one entry for each
// command handled.
struct ParseCase
{
    std::string file;
    std::vector<std::wstring> commands;
    std::vector<int> lines;
    std::wstring error;
};

TEST(DescParserWTest, CutsFilesIntoCommands)
{
    const std::string folder = font_test::TestFolder();
    // A # starts a comment only at the start of a line; after other text it is an ordinary word.
    // Inside quotes that span lines, such a comment line and the indentation are dropped, so the
    // fifth file yields a and b with one line break between them. Repeated commas and empty
    // commands leave nothing behind.
    const ParseCase cases[] = {
        {"A 1 2; B 3", {L"(A, 1, 2)", L"(B, 3)"}, {1, 1}, L""},
        {"\n\nA 1\n  2\n  3;", {L"(A, 1, 2, 3)"}, {3}, L""},
        {"# note\nA 1 # note", {L"(A, 1, #, note)"}, {2}, L""},
        {"A 'x;y'", {L"(A, 'x;y')"}, {1}, L""},
        {"A 'a\n   # gone\n   b'", {L"(A, 'a\nb')"}, {1}, L""},
        {"A (1, 2) (3 (4 5))", {L"(A, (1, 2), (3, (4, 5)))"}, {1}, L""},
        {"A 1,,,2", {L"(A, 1, 2)"}, {1}, L""},
        {"A \"it\\\"s\"", {L"(A, \"it\"s\")"}, {1}, L""},
        {"A x(1)", {}, {}, L"Unexpected List Start"},
        {"A 1)", {}, {}, L"Unexpected List End"},
        {"A (1", {}, {}, L"Unterminated List"},
        {"A 'abc", {}, {}, L"Unterminated Single Quotes"},
        {"A \"abc", {}, {}, L"Unterminated Double Quotes"},
        {"(A) 1", {}, {}, L"Missing Command"},
        {",,, ;  ;", {}, {}, L""},
        {"A 1; FAIL 2; B 3", {L"(A, 1)", L"(FAIL, 2)"}, {1, 1}, L""},
        {std::string(100, '(') + std::string(100, ')'), {}, {}, L"Lists Nested Too Deeply"},
    };
    int n = 0;
    for (const ParseCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        RecordingParser parser;
        const std::string path = font_test::WriteFile(folder + "/d" + std::to_string(n++) + ".txt", c.file);
        // A handler that returns false stops the parse without setting a message, so this case
        // expects failure together with an empty mError, and B 3 is not reached.
        const bool failed = c.file.find("FAIL") != std::string::npos;
        EXPECT_EQ(parser.ParseFile(path), c.error.empty() && !failed);
        EXPECT_EQ(parser.commands, c.commands);
        EXPECT_EQ(parser.lines, c.lines);
        EXPECT_EQ(parser.mError, c.error);
        EXPECT_EQ(parser.mCurrentLineNum, 0);
    }
}

TEST(DescParserWTest, ReadsUtf16AndByteFiles)
{
    const std::string folder = font_test::TestFolder();
    // The lengths are given because the UTF-16 texts hold zero bytes that would end a plain
    // literal. The literal is split after \xFE, or the A that follows would be read as another hex
    // digit. Without a byte-order mark each byte is one character, as \xE9 shows.
    struct Case
    {
        std::string bytes;
        std::wstring command;
    } cases[] = {
        {std::string("\xFF\xFE"
                     "A\0 \0\x10\x04",
                     8),
         L"(A, \x0410)"},
        {std::string("\xFE\xFF\0A\0 \x04\x10", 8), L"(A, \x0410)"},
        {std::string("\xFF\xFE"
                     "A\0 \0B",
                     7),
         L"(A)"}, // a lone last byte ends the text
        {"A \xE9", L"(A, \xE9)"},
        {"A", L"(A)"},
    };
    for (const Case& c : cases)
    {
        RecordingParser parser;
        ASSERT_TRUE(parser.ParseFile(font_test::WriteFile(folder + "/f.txt", c.bytes)));
        ASSERT_EQ(parser.commands.size(), 1u);
        EXPECT_EQ(parser.commands[0], c.command);
    }
    // A file that cannot be opened fails without a message.
    RecordingParser parser;
    EXPECT_FALSE(parser.ParseFile(folder + "/missing.txt"));
    EXPECT_TRUE(parser.mError.empty());
}

TEST(DescParserWTest, IndentationCanSeparateCommands)
{
    RecordingParser parser;
    parser.mCmdSep = DescParserW::CMDSEP_NO_INDENT;
    ASSERT_TRUE(
        parser.ParseFile(font_test::WriteFile(font_test::TestFolder() + "/i.txt", "A 1\n  2\nB 3\n")));
    EXPECT_EQ(parser.commands, (std::vector<std::wstring>{L"(A, 1, 2)", L"(B, 3)"}));
    EXPECT_EQ(parser.lines, (std::vector<int>{1, 3}));
}

TEST(DescParserWTest, StripQuotes)
{
    // Only a matching outer pair is removed. A doubled single quote inside single quotes becomes
    // one, while doubled double quotes stay as they are.
    EXPECT_EQ(DescParserW::StripQuotes(L"'it''s'"), L"it's");
    EXPECT_EQ(DescParserW::StripQuotes(L"\"a\"\"\""), L"a\"\"");
    EXPECT_EQ(DescParserW::StripQuotes(L"x'y"), L"x'y");
    EXPECT_EQ(DescParserW::StripQuotes(L"'a\"b'"), L"a\"b");
}

class ConversionTest : public ::testing::Test
{
protected:
    // Returns the outer list that holds the parsed elements, so the text (1, 2) gives a list whose
    // first element is the list of 1 and 2.
    std::unique_ptr<ListDataElement> Parse(const std::wstring& text)
    {
        auto list = std::make_unique<ListDataElement>();
        EXPECT_TRUE(parser.TokenizeList(text, list.get(), false, nullptr));
        return list;
    }
    // The pointer belongs to the given list. With a temporary from Parse it lasts until the end of
    // the full expression, which is enough for one call but not for keeping it.
    const DataElement* First(const std::unique_ptr<ListDataElement>& list)
    {
        return list->mElementVector.at(0).get();
    }

    RecordingParser parser;
};

TEST_F(ConversionTest, ResolveReplacesDefinesAndUnquotes)
{
    // Cloned because the parsed list is destroyed at the end of this statement.
    parser.mDefineMap[L"NAME"] = First(Parse(L"(1, 2)"))->Clone();
    auto source = Parse(L"'a b' 12 -3 name");
    ListDataElement result;
    ASSERT_TRUE(parser.ResolveList(source.get(), &result));
    EXPECT_EQ(DescParserW::ElementToText(&result), L"(a b, 12, -3, (1, 2))");
    auto undefined = Parse(L"1 OTHER");
    EXPECT_FALSE(parser.ResolveList(undefined.get(), &result));
    EXPECT_EQ(parser.mError, L"Unable to Dereference \"OTHER\"");
}

TEST_F(ConversionTest, DefinesCannotNestWithoutBound)
{
    // Each define wraps the one before; resolution refuses once the depth passes the limit.
    parser.mDefineMap[L"D0"] = std::make_unique<SingleDataElementW>(L"1");
    bool refused = false;
    // D1 becomes (1), D2 becomes ((1)) and so on, one level deeper each time; the bound of 200
    // ends the loop even if nothing is refused.
    for (int i = 1; i < 200 && !refused; ++i)
    {
        auto source = Parse(L"(D" + std::to_wstring(i - 1) + L")");
        auto result = std::make_unique<ListDataElement>();
        if (!parser.ResolveList(static_cast<const ListDataElement*>(First(source)), result.get()))
            refused = true;
        else
            parser.mDefineMap[L"D" + std::to_wstring(i)] = std::move(result);
    }
    EXPECT_TRUE(refused);
    EXPECT_EQ(parser.mError, L"Lists Nested Too Deeply");
}

TEST_F(ConversionTest, ReadersConvertLists)
{
    parser.mDefineMap[L"COL"] = std::make_unique<SingleDataElementW>(L"'red'");
    std::vector<int> ints;
    EXPECT_TRUE(parser.ReadIntList(First(Parse(L"(1, 0x10, -7)")), &ints));
    EXPECT_EQ(ints, (std::vector<int>{1, 16, -7}));
    // A minus sign is accepted but a plus sign is not. The list is emptied before reading and
    // keeps what was read before a bad element, so (1, 2x) leaves just the 1.
    EXPECT_FALSE(parser.ReadIntList(First(Parse(L"(+5)")), &ints));
    EXPECT_FALSE(parser.ReadIntList(First(Parse(L"(1, 2x)")), &ints));
    EXPECT_EQ(ints, std::vector<int>{1});
    std::vector<double> doubles;
    EXPECT_TRUE(parser.ReadDoubleList(First(Parse(L"(0.5, -2)")), &doubles));
    EXPECT_EQ(doubles, (std::vector<double>{0.5, -2.0}));

    std::wstring text;
    EXPECT_TRUE(parser.ReadText(First(Parse(L"W")), &text));
    EXPECT_EQ(text, L"W");
    EXPECT_TRUE(parser.ReadText(First(Parse(L"col")), &text));
    EXPECT_EQ(text, L"red") << "defines match in any case";
    EXPECT_FALSE(parser.ReadText(First(Parse(L"(1)")), &text));
    std::vector<std::wstring> texts;
    EXPECT_FALSE(parser.ReadTextList(First(Parse(L"COL")), &texts)) << "a single define is no list";
    EXPECT_FALSE(parser.ReadTextList(First(Parse(L"((1))")), &texts));
    EXPECT_EQ(DescParserW::ElementToText(First(Parse(L"(1 (2 3))"))), L"(1, (2, 3))");
}

// Names are resolved before any text is stored, so a failed read leaves the result empty and drops
// its old content. An unknown name sets a message, but a nested list fails without one. Quotes are
// stripped from literals, while a text that comes from a define keeps them, as 'red' does.
TEST_F(ConversionTest, TextListsResolveTheirNamesAndRefuseLists)
{
    parser.mDefineMap[L"COL"] = std::make_unique<SingleDataElementW>(L"'red'");
    parser.mDefineMap[L"PAIR"] = First(Parse(L"(1, 2)"))->Clone();
    struct Case
    {
        const wchar_t* list;
        bool read;
        std::vector<std::wstring> texts;
        std::wstring error;
    } cases[] = {
        {L"('a b', 12, -3, col)", true, {L"a b", L"12", L"-3", L"'red'"}, L""},
        {L"(1, OTHER, 2)", false, {}, L"Unable to Dereference \"OTHER\""},
        {L"(1, pair, OTHER)", false, {}, L"Unable to Dereference \"OTHER\""}, // every name is looked up first
        {L"(1, pair)", false, {}, L""},
        {L"(1, (2), OTHER)", false, {}, L"Unable to Dereference \"OTHER\""},
        {L"(1, (2))", false, {}, L""},
        {L"PAIR", true, {L"1", L"2"}, L""},
    };
    for (const Case& c : cases)
    {
        // The parser is shared by all the cases, so a message left by one must not be taken for
        // the next one's.
        parser.mError.clear();
        std::vector<std::wstring> texts{L"stale"};
        EXPECT_EQ(parser.ReadTextList(First(Parse(c.list)), &texts), c.read) << c.list;
        EXPECT_EQ(texts, c.texts) << c.list;
        EXPECT_EQ(parser.mError, c.error) << c.list;
    }
}

} // namespace
