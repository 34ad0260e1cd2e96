/*
 * Checks the XML parser mostly by flattening a whole parse into one string. Trace() writes the
 * given bytes to a temporary file and TraceFile() pulls elements until the parser stops, adding
 * the error text if it failed, so one comparison covers kinds, paths, values, order and errors.
 * The other tests drive the parser directly for line numbers, failed opens and the nesting limit,
 * or read entries from an archive built on the spot.
 */
#include "zest/xml/XMLParser.h"

#include "zest/pak/PakAccess.h"
#include "zest/pak/PakInterface.h"
#include "zest/pak/PakTestSupport.h"
#include "zest/pak/PakWriter.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace
{

// A literal's bytes, zeros included.
template <size_t N> std::string Bytes(const char (&text)[N])
{
    // The length is passed explicitly because a plain conversion would stop at the first zero
    // byte; N - 1 drops the literal's own terminator.
    return std::string(text, N - 1);
}

// Named after the running test, so tests don't share a file. A second call in the same test
// overwrites the first file, and outside a running test there is no name to use.
std::string TempFile(const std::string& bytes)
{
    const std::filesystem::path path =
        std::filesystem::path(testing::TempDir()) /
        ("zest_xml_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".xml");
    // The unnamed stream closes at the end of this statement, so the bytes are on file before the
    // path is returned. Binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// Every element of a file as one line: kind, parent path in brackets, value, attributes, body.
std::wstring TraceFile(const std::string& fileName, std::wstring* error = nullptr)
{
    Zest::XMLParser parser;
    EXPECT_TRUE(parser.OpenFile(fileName));
    // Indexed by the element's Kind, so the order must follow that enumeration.
    static const wchar_t* const kKinds[] = {L"none", L"S", L"E", L"T", L"I", L"C"};
    std::wstring out;
    Zest::XMLElement e;
    while (parser.NextElement(e))
    {
        out += kKinds[e.Kind];
        out += L"[" + e.ParentPath + L"]" + e.Value;
        // Attributes come out sorted by name, not in file order: k=v j is traced as " j= k=v".
        for (const auto& [name, value] : e.Attributes)
            out += L" " + name + L"=" + value;
        if (!e.Body.empty())
            out += L" |" + e.Body + L"|";
        out += L";";
    }
    // Elements read before the error stay in the trace, which shows how far the parse got.
    if (parser.HasFailed())
        out += L"ERROR " + parser.GetErrorText();
    if (error)
        *error = parser.GetErrorText();
    return out;
}

std::wstring Trace(const std::string& bytes, std::wstring* error = nullptr)
{
    return TraceFile(TempFile(bytes), error);
}

TEST(XMLParser, ReadsADocument)
{
    const std::string xml = "<?xml version=\"1.0\"?>\n"
                            "<root a=\"1\">\n"
                            "  <item name=\"x\" value=\"a &lt; b\"/>\n"
                            "  some   text\n  here &amp; there\n"
                            "  <!-- a comment -->\n"
                            "  <empty />\n"
                            "</root>\n";
    // An end element's path already includes the element itself, while a start's path names only
    // its parents: S[root]item, then E[root/item]item. Entities are decoded, runs of white space
    // in text shrink to one space, and the comment leaves no element.
    EXPECT_EQ(Trace(xml), L"I[]xml | version=\"1.0\"|;"
                          L"S[]root a=1;"
                          L"S[root]item name=x value=a < b;"
                          L"E[root/item]item;"
                          L"T[root]some text here & there;"
                          L"S[root]empty;"
                          L"E[root/empty]empty;"
                          L"E[root]root;");
}

TEST(XMLParser, EdgeCases)
{
    struct Case
    {
        const char* xml;
        const wchar_t* trace;
    };
    // An empty-element tag yields a start and an end. In the dir="data/" rows that end has already
    // closed a, so the written </a> meets r, or nothing at all, and fails. Input that stops
    // between tags with elements still open is no error, as <a k=v j> shows, but input that stops
    // inside a tag is.
    const Case cases[] = {
        // Empty-element tags, with or without a space and attributes.
        {"<a/>", L"S[]a;E[a]a;"},
        {"<a k=\"v\"/>", L"S[]a k=v;E[a]a;"},
        {"<a k=\"v\" />", L"S[]a k=v;E[a]a;"},
        // A slash with an attribute-like tail still closes the element.
        {"<r><a /=x></r>", L"S[]r;S[r]a;E[r/a]a;E[r]r;"},
        {"<r><a k=v /=\"x\"></r>", L"S[]r;S[r]a k=v;E[r/a]a;E[r]r;"},
        // A value ending in "/" loses it and makes the element empty.
        {"<r><a dir=\"data/\"></a></r>",
         L"S[]r;S[r]a dir=data;E[r/a]a;ERROR End 'a' Doesn't Match Start 'r'"},
        {"<a dir=\"data/\"></a>", L"S[]a dir=data;E[a]a;ERROR Unexpected End"},
        // Attributes: unquoted, without "=", spaced "=", quoted white space and markup, repeated.
        {"<a k=v j>", L"S[]a j= k=v;"},
        {"<a k = \"v\">", L"S[]a k=v;"},
        {"<a k=\"  x > <y \">", L"S[]a k=  x > <y ;"},
        {"<a k=\"1\" k=\"2\">", L"S[]a k=2;"},
        {"<a k=\"\" j=\"2\">", L"S[]a j=2 k=;"},
        {"<a k=\"a&amp;b\" &lt;=\"x\">", L"S[]a <=x k=a&b;"},
        // Text.
        {"<a> x  &lt;\t y </a>", L"S[]a;T[a]x < y;E[a]a;"},
        {"<a>say \"<b>\" now</a>", L"S[]a;T[a]say \"<b>\" now;E[a]a;"},
        {"<a>  \n </a>", L"S[]a;E[a]a;"},
        {"<a></a>text", L"S[]a;E[a]a;ERROR Unexpected End of File"},
        {"<a></a>  \n", L"S[]a;E[a]a;"},
        // Comments need white space after "<!--".
        {"<!-- c --><a/>", L"S[]a;E[a]a;"},
        {"<!--x--><a/>", L"S[]!--x--;S[!--x--]a;E[!--x--/a]a;"},
        {"<?pi?>", L"I[]pi;"},
        // Errors.
        {"</b>", L"ERROR Unexpected End"},
        {"<a></b>", L"S[]a;ERROR End 'b' Doesn't Match Start 'a'"},
        {"<a <b>", L"ERROR Unexpected '<'"},
        {"text>", L"ERROR Unexpected '>'"},
        {"<a\x01>", L"ERROR Illegal Character"},
        {"<a", L"ERROR Unexpected End of File"},
        {"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Trace(c.xml), c.trace) << c.xml;
}

TEST(XMLParser, Encodings)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        const wchar_t* trace;
    };
    // The mark at the front selects the encoding; without one, each byte becomes a character, so
    // C3 A9 gives two. In the pair case the units D83D and DE00 combine to 10000 + (3D << 10) +
    // 200 = 1F600, all hexadecimal. A lone half turns into U+FFFD and reading goes on with the x,
    // and an odd last byte is dropped.
    const Case cases[] = {
        {"UTF-8 with a mark", "\xEF\xBB\xBF<a>\xC3\xA9</a>", L"S[]a;T[a]\u00e9;E[a]a;"},
        {"no mark: ISO 8859-1", "<a>\xC3\xA9</a>", L"S[]a;T[a]\u00c3\u00a9;E[a]a;"},
        {"UTF-8 beyond 16 bits", "\xEF\xBB\xBF<a>\xF0\x9F\x98\x80</a>", L"S[]a;T[a]\U0001F600;E[a]a;"},
        {"UTF-16LE", Bytes("\xFF\xFE<\0a\0>\0\xE9\0<\0/\0a\0>\0"), L"S[]a;T[a]\u00e9;E[a]a;"},
        {"UTF-16BE", Bytes("\xFE\xFF\0<\0a\0>\x20\xAC\0<\0/\0a\0>"), L"S[]a;T[a]\u20ac;E[a]a;"},
        {"UTF-16 pair", Bytes("\xFF\xFE<\0a\0>\0\x3D\xD8\x00\xDE<\0/\0a\0>\0"),
         L"S[]a;T[a]\U0001F600;E[a]a;"},
        {"UTF-16 lone half", Bytes("\xFF\xFE<\0a\0>\0\x3D\xD8x\0<\0/\0a\0>\0"), L"S[]a;T[a]\ufffdx;E[a]a;"},
        {"UTF-16 odd byte", Bytes("\xFF\xFE<\0a\0/\0>\0x"), L"S[]a;E[a]a;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Trace(c.bytes), c.trace) << c.what;

    // The mark makes these UTF-8, so a malformed sequence stops the parse instead of being read
    // byte by byte. The start of a has been delivered by then. None holds a zero byte, so plain
    // strings will do.
    const char* const illegal[] = {
        "\xEF\xBB\xBF<a>\x80</a>",         // continuation byte first
        "\xEF\xBB\xBF<a>\xC0\xAF</a>",     // overlong
        "\xEF\xBB\xBF<a>\xE0\x80\xAF</a>", // overlong
        "\xEF\xBB\xBF<a>\xED\xA0\x80</a>", // surrogate
        "\xEF\xBB\xBF<a>\xEF\xBF\xBF</a>", // U+FFFF
        "\xEF\xBB\xBF<a>\xFC</a>",         // no such lead byte
        "\xEF\xBB\xBF<a>\xC3",             // cut inside a sequence
    };
    for (const char* bytes : illegal)
        EXPECT_EQ(Trace(bytes), L"S[]a;ERROR Illegal Character") << bytes;
}

TEST(XMLParser, CountsLinesAndReportsOpenFailures)
{
    Zest::XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(TempFile("<a>\n\n<b>\n</c>")));
    EXPECT_EQ(parser.GetLine(), 1);
    Zest::XMLElement e;
    while (parser.NextElement(e))
    {
    }
    EXPECT_TRUE(parser.HasFailed());
    EXPECT_EQ(parser.GetLine(), 4);
    EXPECT_EQ(parser.GetErrorText(), L"End 'c' Doesn't Match Start 'b'");
    EXPECT_FALSE(parser.NextElement(e)) << "a failed parse stays failed";

    Zest::XMLParser missing;
    ASSERT_TRUE(missing.OpenFile(TempFile("<a/>")));
    // A failed open also discards the file opened before: the name is empty and the line is 0.
    EXPECT_FALSE(missing.OpenFile("no/such/file.xml"));
    EXPECT_TRUE(missing.HasFailed());
    EXPECT_EQ(missing.GetLine(), 0);
    EXPECT_EQ(missing.GetErrorText(), L"Unable to open file no/such/file.xml");
    EXPECT_EQ(missing.GetFileName(), "") << "no file is open";
}

TEST(XMLParser, DeepNestingIsRefusedAtItsLine)
{
    struct Case
    {
        int depth;
        bool refused;
    };
    // 1000 levels are the most accepted. The last case shows that far deeper input stops at the
    // same place as 1001.
    for (const Case c : {Case{1000, false}, Case{1001, true}, Case{200000, true}})
    {
        std::string xml;
        for (int i = 0; i < c.depth; ++i)
            xml += "<a>\n";
        for (int i = 0; i < c.depth; ++i)
            xml += "</a>";
        Zest::XMLParser parser;
        ASSERT_TRUE(parser.OpenFile(TempFile(xml)));
        Zest::XMLElement e;
        int starts = 0;
        while (parser.NextElement(e))
            starts += e.Kind == Zest::XMLElement::Start;
        EXPECT_EQ(parser.HasFailed(), c.refused) << c.depth;
        if (c.refused)
        {
            EXPECT_EQ(parser.GetErrorText(), L"Elements nested too deeply");
            EXPECT_EQ(parser.GetLine(), 1001) << "the line of the first element too deep";
            EXPECT_EQ(starts, 1000);
        }
    }
}

TEST(XMLParser, ReadsFilesInsideAnArchive)
{
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "zest_xml_pak";
    std::filesystem::create_directories(folder);
    std::filesystem::create_directories(folder / "src/xml");
    // The stream closes within the statement, before AddTree reads the folder.
    std::ofstream(folder / "src/xml/App.xml") << "<app title=\"Sunvale\"/>";
    Zest::PakWriter writer;
    ASSERT_TRUE(writer.AddTree((folder / "src").string(), "", nullptr));
    ASSERT_TRUE(writer.Write((folder / "xml.pak").string(), nullptr));
    // With the loose files gone, the archive holds the only copy left.
    std::filesystem::remove_all(folder / "src");

    paktest::FreshProcessPak fresh;
    ASSERT_TRUE(Zest::gPakInterfaceInstance->AddPakFile((folder / "xml.pak").string()));
    Zest::XMLParser parser;
    // The case differs from the stored xml/App.xml on purpose: archive names are matched without
    // regard to case.
    ASSERT_TRUE(parser.OpenFile("XML/app.xml"));
    Zest::XMLElement e;
    ASSERT_TRUE(parser.NextElement(e));
    EXPECT_EQ(e.Value, L"app");
    EXPECT_EQ(e.Attributes[L"title"], L"Sunvale");
    std::filesystem::remove_all(folder);
}

// The archive's character reads skip carriage returns while a step back is one byte: the
// encoding test must not read and push back, or an entry would lose its first characters.
TEST(XMLParser, AnArchiveEntryWithACarriageReturnInItsFirstBytesReadsWhole)
{
    // The carriage return is the third byte of one entry and the first of the other, so both have
    // it within the first three characters.
    const std::pair<const char*, std::string> cases[] = {
        {"short.xml", "<a\r\n/>"},
        {"blank.xml", "\r\n<a/>"},
    };
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "zest_xml_cr_pak";
    std::filesystem::create_directories(folder / "src");
    // Binary mode matters here, since the test depends on the exact position of the carriage
    // return.
    for (const auto& [name, bytes] : cases)
        std::ofstream(folder / "src" / name, std::ios::binary) << bytes;
    Zest::PakWriter writer;
    ASSERT_TRUE(writer.AddTree((folder / "src").string(), "", nullptr));
    ASSERT_TRUE(writer.Write((folder / "cr.pak").string(), nullptr));
    std::filesystem::remove_all(folder / "src");

    paktest::FreshProcessPak fresh;
    ASSERT_TRUE(Zest::gPakInterfaceInstance->AddPakFile((folder / "cr.pak").string()));
    {
        // Three characters read and pushed back: the entry now starts one byte late.
        Zest::PakFilePtr file = Zest::PakFOpen("short.xml", "r");
        ASSERT_TRUE(file);
        // Braced initializers run left to right, so the reads are in order: '<', 'a', then the
        // line feed, with the carriage return skipped. That is four bytes consumed, and three
        // steps back end at offset 1, the 'a'.
        const int read[3] = {Zest::PakFGetC(file.get()), Zest::PakFGetC(file.get()),
                             Zest::PakFGetC(file.get())};
        for (int i = 2; i >= 0; --i)
            Zest::PakUnGetC(read[i], file.get());
        EXPECT_EQ(Zest::PakFGetC(file.get()), 'a');
    }
    for (const auto& [name, bytes] : cases)
    {
        // Makes sure the name is found in the archive, so that the trace below tests archive
        // reading. TraceFile() is used directly because Trace() would write a loose file.
        ASSERT_TRUE(Zest::gPakInterfaceInstance->IsInPak(name)) << name;
        EXPECT_EQ(TraceFile(name), L"S[]a;E[a]a;") << name;
    }
    std::filesystem::remove_all(folder);
}

} // namespace
