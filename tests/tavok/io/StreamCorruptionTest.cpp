#include "StreamTestObjects.h"
#include "tavok/io/Failure.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{
using namespace streamtest;
using tavok::Ptr;
using tavok::io::Stream;

// A stream holding a graph with every record kind: engine and shared pointers, back references,
// values and containers. (No cycle: engine pointers in a cycle keep each other, read or not.)
std::string sample_stream()
{
    Ptr<Node> a(new Node("alpha"));
    Ptr<Node> b(new Node("beta"));
    a->next = b;
    b->next.reset(new Node("gamma"));
    a->leaf.reset(new Leaf(1));
    b->leaf = a->leaf;
    Holder h;
    h.first = std::make_shared<Leaf>(2);
    h.second = h.first;
    Writer w;
    w.out.write_header();
    w.out << a << &h << std::vector<std::string>{"x", "y"} << std::wstring(L"w");
    return w.bytes();
}

// Reads the sample's values the way their writer wrote them; answers whether all went well.
bool read_sample(tavok::io::IStream& in)
{
    Ptr<Node> a;
    in >> a;
    std::unique_ptr<tavok::io::Object> holder(in.read_object());
    std::vector<std::string> vec;
    std::wstring text;
    in >> vec >> text;
    return in.good();
}

TEST(StreamCorruption, TruncatedAtEveryByteFailsCleanly)
{
    const std::string full = sample_stream();
    {
        Reader r(full);
        ASSERT_TRUE(read_sample(r.in));
    }
    for (std::size_t size = 0; size < full.size(); ++size)
    {
        bool failed = false;
        try
        {
            Reader r(full.substr(0, size));
            failed = !read_sample(r.in);
        }
        catch (const tavok::io::Failure&)
        {
            failed = true;
        }
        EXPECT_TRUE(failed) << "truncated to " << size << " bytes";
    }
}

void read_string(tavok::io::IStream& in)
{
    std::string text;
    in >> text;
}
void read_wide(tavok::io::IStream& in)
{
    std::wstring text;
    in >> text;
}
void read_vector(tavok::io::IStream& in)
{
    std::vector<std::string> items;
    in >> items;
    EXPECT_LT(items.capacity(), 16u) << "nothing reserved for a count the data cannot hold";
}
void read_leaf(tavok::io::IStream& in)
{
    Ptr<Leaf> leaf;
    in >> leaf;
}

// Hand-made broken streams: each must end in a failed stream, never a crash or a huge allocation.
TEST(StreamCorruption, BrokenRecordsFail)
{
    struct Case
    {
        const char* what;
        std::string bytes;
        void (*read)(tavok::io::IStream&);
    };
    const std::string leaf = Bytes().u32(2).key(leaf_name).u32(8).u32(0).u32(1).str();
    const std::vector<Case> cases = {
        {"huge string count", Bytes().header().u32(0xFFFFFF00).raw("abc").str(), read_string},
        {"huge wide string count", Bytes().header().u32(0x7FFFFFFF).u16('a').str(), read_wide},
        {"huge sequence count", Bytes().header().u32(0xFFFFFFF0).str("a").str(), read_vector},
        {"factory id never named", Bytes().header().u32(2).u32(1).u32(8).u32(0).u32(0).str(), read_leaf},
        {"factory name of 4097 bytes",
         Bytes().header().u32(2).u32(0).u32(4097).raw(std::string(4097, 'a')).str(), read_leaf},
        {"factory name of length 0", Bytes().header().u32(2).u32(0).u32(0).str(), read_leaf},
        {"count record of 8 bytes", Bytes().header().raw(leaf).u32(3).key("long").u32(8).u32(0).u32(0).str(),
         read_leaf},
        {"count record with a huge size", Bytes().header().u32(0).u32(3).key("long").u32(0xFFFFFFFF).str(),
         read_leaf},
        {"object tag reused for a count", Bytes().header().raw(leaf).u32(2).str(), read_leaf},
        {"skip past the end", Bytes().header().u32(2).key(ghost_name).u32(1000).u32(0).str(), read_leaf},
        {"unfilled length", Bytes().header().u32(2).key(ghost_name).u32(0xFFFFFFFF).u32(0).str(), read_leaf},
    };
    for (const Case& c : cases)
    {
        Reader r(c.bytes);
        r.in.exceptions(0);
        c.read(r.in);
        EXPECT_FALSE(r.in.ok()) << c.what;
    }
}

TEST(StreamCorruption, FactoryNameLimitsAndIds)
{
    // A name of exactly 4096 bytes is read (it names no factory, so the object is skipped).
    Reader longest(Bytes().header().u32(2).key(std::string(4096, 'n')).u32(0).str());
    longest.in.exceptions(0);
    EXPECT_EQ(longest.in.read_object(), nullptr);
    EXPECT_TRUE(longest.in.good());
    EXPECT_EQ(longest.in.state(), Stream::skip_bit);

    // An id equal to the names read so far resolves; one more fails, naming both numbers.
    const Bytes two =
        Bytes().header().u32(2).key(leaf_name).u32(8).u32(0).u32(4).u32(3).u32(1).u32(8).u32(0).u32(5);
    Reader ok(two.str());
    std::unique_ptr<tavok::io::Object> a(ok.in.read_object()), b(ok.in.read_object());
    EXPECT_TRUE(ok.in.good());
    Reader bad(Bytes().header().u32(2).key(leaf_name).u32(8).u32(0).u32(4).u32(3).u32(2).str());
    std::unique_ptr<tavok::io::Object> first(bad.in.read_object());
    try
    {
        bad.in.read_object();
        FAIL() << "an unknown id throws under the default mask";
    }
    catch (const tavok::io::Failure& failure)
    {
        EXPECT_EQ(std::string(failure.what())
                      .rfind("Invalid factory id (2) while loading object. There are 1 "
                             "factories loaded at this time.",
                             0),
                  0u)
            << failure.what();
    }
}

TEST(StreamCorruption, DeepNestingFailsInsteadOfOverflowing)
{
    // Node bodies nested 10000 deep, each opening the next one (lengths left unfilled).
    Bytes b;
    b.header();
    b.u32(2).key(node_name).u32(0xFFFFFFFF).str("n");
    for (uint32_t tag = 3; tag < 10003; ++tag)
        b.u32(tag).u32(1).u32(0xFFFFFFFF).str("n");
    Reader r(b.str());
    Ptr<Node> node;
    EXPECT_THROW(r.in >> node, tavok::io::Failure);
    EXPECT_FALSE(r.in.ok());
}

TEST(StreamCorruption, ForgedCountsAndConflictingOwnersAreRefused)
{
    // A stored use count other than 0 is not taken over: the object is freed with its pointers.
    const Bytes leaf_ptr = Bytes().u32(2).key(leaf_name).u32(8).u32(0).u32(1).u32(3).key("long").u32(4);
    {
        Reader r(Bytes().header().raw(leaf_ptr.str()).u32(5).str());
        Ptr<Leaf> leaf;
        r.in >> leaf;
        ASSERT_TRUE(r.in.good());
        r.in.reset();
        EXPECT_EQ(leaf.use_count(), 1);
    } // the leak checker sees the leaf freed here

    // The same object given a second, new count block would have two owners.
    Reader r(Bytes().header().raw(leaf_ptr.str()).u32(0).u32(2).u32(4).u32(1).u32(4).u32(0).str());
    r.in.exceptions(0);
    Ptr<Leaf> first, second;
    r.in >> first >> second;
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(r.in.ok());
}

} // namespace
