/*
 * Builds XML documents from slash-separated paths, then checks the exact bytes they produce, what
 * lookups find and what is saved to disk. Nodes are created and found by path, carry attributes
 * and text, and are written with two-space indentation and Windows line ends. The encoding chosen
 * for a document decides its declaration and whether a byte order mark comes first.
 */
#include "tavok/lumo/xml/Document.h"

#include "tavok/properties/TempFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace tavok::lumo::xml
{
namespace
{

using namespace tavok::test;

// Output in the default encoding starts with this, including the blank line before the root.
const std::string declaration = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n\r\n";

TEST(Document, WritesTheEngineLayoutWithEscapedValues)
{
    Document doc;
    const Node::Ptr root = doc.create_node("root");
    // Set in the order b, a, but written sorted by name; child nodes keep the order in which they
    // were added.
    root->set_attribute("b", L"x<y");
    root->set_attribute("a", L"1");
    root->add_child("c")->set_text(L"t");
    root->add_child("empty");
    doc.create_node("root/only_attributes")->set_attribute("k", L"v");

    EXPECT_EQ(doc.to_bytes(), declaration +
                                  "<root\r\n"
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
    // A line break is written as &cr; and the plain semicolon after it is kept, which gives the
    // double semicolon in the expected text.
    doc.create_node("n")->set_attribute("v", L"&\"<>'\n;");
    EXPECT_EQ(doc.to_bytes(), declaration + "<n\r\n  v=\"&amp;&quot;&lt;&gt;&apos;&cr;;\"\r\n/>");
}

TEST(Document, PathsFindTheFirstNodeOfEachName)
{
    Document doc;
    const Node::Ptr first_b = doc.create_node("a/b");
    // Only the last name of a path makes a new node: the existing a is reused and gets a second b.
    const Node::Ptr second_b = doc.create_node("a/b");
    EXPECT_NE(first_b, second_b);
    EXPECT_EQ(doc.find_node("a/b"), first_b);
    EXPECT_EQ(doc.find_node("a\\b"), first_b);
    // With a trailing slash, b is no longer the last name, so the existing node is found and
    // nothing is added: a still has two children. The same path given to find_node finds nothing.
    EXPECT_EQ(doc.create_node("a/b/"), first_b);
    EXPECT_EQ(doc.find_node("a")->children().size(), 2u);
    for (const char* absent : {"", "/a", "a//b", "a/b/", "a/x", "x"})
        EXPECT_EQ(doc.find_node(absent), nullptr) << absent;
}

TEST(Document, SetAttributeKeepsAnExistingValue)
{
    Document doc;
    doc.set_attribute("root/app", "title", L"Sunvale");
    // Has no effect, because the attribute exists; changing a value takes a removal first.
    doc.set_attribute("root/app", "title", L"Other");
    std::wstring value;
    ASSERT_TRUE(doc.get_attribute("root/app", "title", value));
    EXPECT_EQ(value, L"Sunvale");
    doc.remove_attribute("root/app", "title");
    EXPECT_FALSE(doc.get_attribute("root/app", "title", value));
    EXPECT_FALSE(doc.get_attribute("root/none", "title", value));
}

// Numbers are read from the front of the text: leading space is skipped and the rest is ignored,
// so " -12x" gives -12 and "2.5" gives 2 as an integer. Text that does not start with a number
// gives 0.
TEST(Document, AttributesReadAsNumbers)
{
    const struct { const wchar_t* text; int as_int; float as_float; bool as_bool; } cases[] = {
        {L" -12x", -12, -12.0f, false}, {L"2.5", 2, 2.5f, false}, {L"true", 0, 0.0f, true}, {L"", 0, 0.0f, false},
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
    // The folder sub does not exist yet, so saving has to create it.
    const std::string file = dir.path("sub/doc.xml");
    Document doc;
    doc.create_node("root")->set_attribute("v", L"1");
    ASSERT_TRUE(doc.save(file));
    EXPECT_EQ(read_file(file), doc.to_bytes());

    Document utf8;
    utf8.set_encoding(Document::utf8);
    utf8.create_node("root");
    // This document is shorter than the one before, so leftover bytes would show if the file were
    // overwritten in place.
    ASSERT_TRUE(utf8.save(file));
    EXPECT_EQ(read_file(file), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n\r\n<root/>");
    EXPECT_FALSE(doc.save(""));
}

} // namespace
} // namespace tavok::lumo::xml
