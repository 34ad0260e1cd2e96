/*
 * Covers Document from building a tree in memory to reading and writing files. Nodes are made and
 * found by slash-separated paths, to_bytes lays them out in a fixed form, and save puts those same
 * bytes on disk. Loading replaces the old content, picks the encoding for later saves and merges
 * in patches registered for that path. A failed load leaves an empty document that refuses to
 * overwrite the file it could not read, until another load succeeds.
 */
#include "lumo/xml/Document.h"

#include "tavok/properties/TempFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tavok::lumo::xml
{
namespace
{

using namespace tavok::test;

// The header a new document writes by default: no byte order mark, CRLF line ends and one blank
// line before the first element.
const std::string declaration = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n\r\n";

// Attributes come out sorted by name, each on its own line, while children keep the order they
// were added in. A node without text or children closes with "/>". The later
// create_node("root/only_attributes") reuses the existing root and adds only the last part of the
// path.
TEST(Document, WritesTheEngineLayoutWithEscapedValues)
{
    Document doc;
    const Node::Ptr root = doc.create_node("root");
    root->set_attribute("b", L"x<y");
    root->set_attribute("a", L"1");
    root->add_child("c")->set_text(L"t");
    root->add_child("empty");
    doc.create_node("root/only_attributes")->set_attribute("k", L"v");

    EXPECT_EQ(doc.to_bytes(), declaration + "<root\r\n"
                                            "  a=\"1\"\r\n"
                                            "  b=\"x&lt;y\"\r\n"
                                            ">\r\n"
                                            "  <c>\r\n"
                                            "    t\r\n"
                                            "  </c>\r\n"
                                            "  <empty/>\r\n"
                                            "  <only_attributes\r\n"
                                            "    k=\"v\"\r\n"
                                            "  />\r\n"
                                            "</root>");
}

TEST(Document, EscapesEveryMarkupCharacter)
{
    Document doc;
    doc.create_node("n")->set_attribute("v", L"&\"<>'\n;");
    // A line break becomes "&cr;", which is not one of XML's predefined entities, so reading it
    // back depends on Document's own decoding. The bare semicolon needs no escape.
    EXPECT_EQ(doc.to_bytes(), declaration + "<n\r\n  v=\"&amp;&quot;&lt;&gt;&apos;&cr;;\"\r\n/>");
}

TEST(Document, PathsFindTheFirstNodeOfEachName)
{
    Document doc;
    const Node::Ptr first_b = doc.create_node("a/b");
    // The parent "a" is reused but the last name gets a new node each time, so this makes a second
    // "b" that path lookups do not reach.
    const Node::Ptr second_b = doc.create_node("a/b");
    EXPECT_NE(first_b, second_b);
    EXPECT_EQ(doc.find_node("a/b"), first_b);
    EXPECT_EQ(doc.find_node("a\\b"), first_b);
    // With a trailing slash create_node hands back the existing first "b" and adds nothing, as the
    // count of two below confirms. find_node is stricter and finds nothing for the same path.
    EXPECT_EQ(doc.create_node("a/b/"), first_b);
    EXPECT_EQ(doc.find_node("a")->children().size(), 2u);
    for (const char* absent : {"", "/a", "a//b", "a/b/", "a/x", "x"})
        EXPECT_EQ(doc.find_node(absent), nullptr) << absent;
}

TEST(Document, SetAttributeKeepsAnExistingValue)
{
    Document doc;
    doc.set_attribute("root/app", "title", L"Sunvale");
    // The first value wins: setting a name that is already there is silently ignored, not treated
    // as an update.
    doc.set_attribute("root/app", "title", L"Other");
    std::wstring value;
    ASSERT_TRUE(doc.get_attribute("root/app", "title", value));
    EXPECT_EQ(value, L"Sunvale");
    doc.remove_attribute("root/app", "title");
    EXPECT_FALSE(doc.get_attribute("root/app", "title", value));
    EXPECT_FALSE(doc.get_attribute("root/none", "title", value));
}

TEST(Document, AttributesReadAsNumbers)
{
    // Parsing skips leading blanks and stops at the first character that does not fit, so " -12x"
    // reads as -12 and "2.5" as the integer 2. Text without a number gives 0 instead of an error,
    // and a nonzero number such as 2.5 is still false as a bool.
    const struct
    {
        const wchar_t* text;
        int as_int;
        float as_float;
        bool as_bool;
    } cases[] = {
        {L" -12x", -12, -12.0f, false},
        {L"2.5", 2, 2.5f, false},
        {L"true", 0, 0.0f, true},
        {L"", 0, 0.0f, false},
    };
    for (const auto& c : cases)
    {
        const Attribute attribute("a", c.text);
        EXPECT_EQ(attribute.value_int(), c.as_int);
        EXPECT_EQ(attribute.value_float(), c.as_float);
        EXPECT_EQ(attribute.value_bool(), c.as_bool);
    }
}

TEST(Document, SavingReplacesTheFileWhole)
{
    const TempDir dir;
    const std::string file = dir.path("sub/doc.xml");
    Document doc;
    doc.create_node("root")->set_attribute("v", L"1");
    ASSERT_TRUE(doc.save(file));
    EXPECT_EQ(read_file(file), doc.to_bytes());

    Document utf8;
    utf8.set_encoding(Document::utf8);
    utf8.create_node("root");
    // This document is shorter than the one saved to the same path before, so any bytes left over
    // from the old file would show up in the comparison.
    ASSERT_TRUE(utf8.save(file));
    EXPECT_EQ(read_file(file), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n\r\n<root/>");
    EXPECT_FALSE(doc.save(""));
}

class DocumentFiles : public testing::Test
{
protected:
    // The test framework builds a new fixture for each test, so every test gets its own folder.
    // Within one test, reusing a name overwrites the file.
    TempDir dir;
    std::string file(const std::string& name, const std::string& bytes)
    {
        const std::string path = dir.path(name);
        write_file(path, bytes);
        return path;
    }
};

TEST_F(DocumentFiles, LoadingThenSavingSortsAttributesAndKeepsTexts)
{
    Document doc;
    ASSERT_TRUE(doc.load(file("in.xml", "<root b=\"2\" a=\"1\"><c>t</c></root>")));
    // The input has no declaration and no byte order mark, so the default encoding applies.
    EXPECT_EQ(doc.encoding(), Document::windows_1251);
    const std::string out = dir.path("out.xml");
    ASSERT_TRUE(doc.save(out));
    EXPECT_EQ(read_file(out),
              declaration + "<root\r\n  a=\"1\"\r\n  b=\"2\"\r\n>\r\n  <c>\r\n    t\r\n  </c>\r\n</root>");
}

TEST_F(DocumentFiles, AnyTextSurvivesASaveAndAReload)
{
    struct Case
    {
        std::wstring text;
        std::wstring back;
    };
    // "a &amp; b;" already looks escaped, so its ampersand has to be escaped again or it would
    // come back as "a & b;". The accented word has a letter that windows-1251 lacks beside
    // Cyrillic that it has, and neither may be lost under the default encoding. 0xD800 is a lone
    // surrogate and 0x110000 lies just past the last Unicode code point; each comes back as
    // U+FFFD. The latter needs a wchar_t wider than 16 bits.
    const Case cases[] = {
        {L"line one\nline two", L"line one\nline two"},
        {L"a &amp; b;", L"a &amp; b;"},
        {L"<tag attr=\"x\">", L"<tag attr=\"x\">"},
        {L"it's", L"it's"},
        {L"  padded  twice  ", L"  padded  twice  "},
        {L"caf\u00e9 \u0417\u0438\u043c\u0430", L"caf\u00e9 \u0417\u0438\u043c\u0430"},
        {L"", L""},
        // A character without a UTF-8 form costs only itself, not the whole file.
        {{L'a', wchar_t(0xD800), L'b'}, L"a\uFFFDb"},
        {{L'x', wchar_t(0x110000)}, L"x\uFFFD"},
    };
    for (const Case& c : cases)
    {
        Document doc;
        const Node::Ptr node = doc.create_node("root/item");
        node->set_attribute("value", c.text);
        // The same string goes into the attribute and the body because the two are laid out
        // differently: the writer puts line breaks and indentation around body text, and the
        // reader must remove exactly those while keeping the text's own padding.
        node->set_text(c.text);
        const std::string path = dir.path("round.xml");
        ASSERT_TRUE(doc.save(path));

        Document back;
        ASSERT_TRUE(back.load(path));
        std::wstring value;
        ASSERT_TRUE(back.get_attribute("root/item", "value", value));
        EXPECT_EQ(value, c.back);
        EXPECT_EQ(back.find_node("root/item")->text(), c.back);
    }
}

TEST_F(DocumentFiles, TheByteOrderMarkChoosesTheSavedEncoding)
{
    Document doc;
    // The mark alone has to decide, since the input has no declaration. The bytes C3 A9 are U+00E9
    // in UTF-8.
    ASSERT_TRUE(doc.load(file("bom.xml", "\xEF\xBB\xBF<root v=\"\xC3\xA9\"/>")));
    EXPECT_EQ(doc.encoding(), Document::utf8);
    std::wstring value;
    ASSERT_TRUE(doc.get_attribute("root", "v", value));
    EXPECT_EQ(value, L"\u00e9");
    EXPECT_EQ(
        doc.to_bytes(),
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n\r\n<root\r\n  v=\"\xC3\xA9\"\r\n/>");
}

TEST_F(DocumentFiles, ADamagedFileStaysWhereItIsAndReadsAsEmpty)
{
    // The game's data files are read at every start: one set aside would be missing at the next.
    const std::string broken = "<root><a x=\"1\"/>\n<b></c></root>";
    std::string deep;
    for (int i = 0; i < 5000; ++i)
        deep += "<a>";
    // Cut between two elements: every tag read is whole, but the root never closes.
    const std::string cut = "<root>\n<a x=\"1\"/>\n<b/>\n";
    for (const std::string& bytes : {broken, deep, cut})
    {
        Document doc;
        // Content from before the load, there to show that even a failed load clears the document.
        doc.create_node("root/old");
        const std::string path = file(bytes == broken ? "broken.xml"
                                      : bytes == cut  ? "cut.xml"
                                                      : "deep.xml",
                                      bytes);
        EXPECT_FALSE(doc.load(path));
        EXPECT_TRUE(doc.roots().empty());
        // rfind with position 0 matches only at the start, so this checks that the message begins
        // with "line ".
        EXPECT_EQ(doc.load_error().rfind("line ", 0), 0u) << doc.load_error();
        EXPECT_FALSE(std::filesystem::exists(path + ".bad"));
        EXPECT_FALSE(doc.save(path)) << "the empty document would replace the damaged file";
        EXPECT_EQ(read_file(path), bytes);
        // A successful load clears the error and lifts the ban on saving. The save below therefore
        // really does replace the damaged file at `path`.
        ASSERT_TRUE(doc.load(file("good.xml", "<root/>")));
        EXPECT_EQ(doc.load_error(), "");
        EXPECT_TRUE(doc.save(path)) << "a document read whole may be written anywhere";
    }
    Document damaged;
    damaged.load(file("broken.xml", broken));
    EXPECT_EQ(damaged.load_error().rfind("line 2: ", 0), 0u) << damaged.load_error();
    damaged.load(file("cut.xml", cut));
    EXPECT_EQ(damaged.load_error(), "line 4: Unexpected End of File");
    Document doc;
    EXPECT_FALSE(doc.load(dir.path("missing.xml")));
    EXPECT_TRUE(doc.roots().empty());
    EXPECT_FALSE(doc.load(""));
}

// A file that holds no element, or only empty ones, closes as a whole one does: it is read as it
// is, and what its users need of it is theirs to say.
TEST_F(DocumentFiles, AFileThatHoldsNothingLoadsAsItIs)
{
    const std::string prolog = "<?xml version=\"1.0\"?>\n";
    // Success here means only that everything opened was closed. Zero bytes pass, and so do two
    // elements side by side at the top level, which both become roots.
    const struct
    {
        std::string bytes;
        std::vector<std::string> roots;
    } cases[] = {
        {"", {}},
        {prolog, {}},
        {prolog + "<root/>\n", {"root"}},
        {prolog + "<root>\n  \n</root>", {"root"}},
        {"<!-- none -->\n<a/><b></b>", {"a", "b"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        Document doc;
        doc.create_node("root/old");
        const std::string path = file("empty.xml", c.bytes);
        EXPECT_TRUE(doc.load(path));
        EXPECT_EQ(doc.load_error(), "");
        std::vector<std::string> roots;
        for (const Node::Ptr& root : doc.roots())
        {
            roots.push_back(root->name());
            EXPECT_TRUE(root->children().empty() && root->attributes().empty()) << root->name();
        }
        EXPECT_EQ(roots, c.roots) << "the old content is replaced";
        EXPECT_TRUE(doc.save(path)) << "a document read whole may be written back";
    }

    // A patch may give an empty file all it holds.
    const std::string base = file("base.xml", prolog);
    // Registering the patch does not touch the base file; the merge happens when the base is
    // loaded. This base has no root to merge into, so the patch's root is taken as it is.
    add_patch(base, file("filled.xml", "<root><a k=\"v\"/></root>"));
    Document patched;
    EXPECT_TRUE(patched.load(base));
    EXPECT_NE(patched.find_node("root/a"), nullptr);
}

TEST_F(DocumentFiles, PatchesMergeIntoTheirRootWithoutDuplicates)
{
    // Elements are matched by name and attributes are merged one by one: "title" becomes "New"
    // while "w" keeps 800. The patch's "item" updates the existing one from 1 to 2 instead of
    // joining it as a second item, and "extra", having no match, is added.
    const std::string base =
        file("skin.xml", "<root><app title=\"Old\" w=\"800\"/><list><item a=\"1\"/></list></root>");
    add_patch(base, file("patch1.xml",
                         "<root><app title=\"New\"/><extra k=\"v\"/><list><item a=\"2\"/></list></root>"));
    add_patch(base, file("missing_is_skipped.xml", ""));
    // The patch stays registered but its file is gone by load time, which must not make the load
    // fail.
    std::filesystem::remove(dir.path("missing_is_skipped.xml"));
    Document doc(base);

    ASSERT_EQ(doc.roots().size(), 1u);
    std::wstring value;
    ASSERT_TRUE(doc.get_attribute("root/app", "title", value));
    EXPECT_EQ(value, L"New");
    ASSERT_TRUE(doc.get_attribute("root/app", "w", value));
    EXPECT_EQ(value, L"800");
    EXPECT_NE(doc.find_node("root/extra"), nullptr);
    const Node::Ptr root = doc.find_node("root");
    EXPECT_EQ(root->children().size(), 3u) << "app and list merged in place are not added again";
    EXPECT_EQ(doc.find_node("root/list")->children().size(), 1u);
    EXPECT_EQ(doc.find_node("root/list/item")->find_attribute("a")->value(), L"2");
}

TEST_F(DocumentFiles, APatchWithAnotherRootReplacesTheFirstRoot)
{
    const std::string base = file("strings.xml", "<root a=\"1\"/>");
    add_patch(base, file("other_root.xml", "<other b=\"2\"/>"));
    Document doc(base);
    // The root names differ, so nothing is merged: "root" and its attribute give way to "other"
    // and do not stand beside it.
    ASSERT_EQ(doc.roots().size(), 1u);
    EXPECT_EQ(doc.roots().front()->name(), "other");
}

} // namespace
} // namespace tavok::lumo::xml
