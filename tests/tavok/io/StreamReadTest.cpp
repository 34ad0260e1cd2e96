/*
 * Checks that object streams read back what was written, and how they fail when the bytes are
 * wrong. Tests write through a Writer or build the bytes by hand with Bytes, then compare values,
 * pointer identity and state bits on the reading side. The default exception mask turns a short
 * read or a skipped object into a Failure, so tests that expect a bad state without a throw first
 * clear or narrow the mask. Where use counts of read objects are compared, the reader lives in an
 * inner scope and is gone before the check.
 */
#include "StreamTestObjects.h"
#include "tavok/io/Failure.h"
#include "tavok/object/Factory.h"

#include <gtest/gtest.h>
#include <list>
#include <map>
#include <set>
#include <vector>

namespace
{
using namespace streamtest;
using tavok::Ptr;
using tavok::io::Stream;

TEST(StreamRead, PlainValuesStringsAndContainersRoundTrip)
{
    Writer w;
    w.out.write_header();
    // The stream stores wide text as 16-bit units, so U+1F600 travels as the pair 0xD83D 0xDE00
    // and has to come back in the form that wchar_t has on this platform.
    const std::wstring wide = L"\u00e9t\u00e9 \U0001F600";
    w.out << false << int32_t{-7} << 2.25f << tavok::math::Point2<float>(1.5f, -2) << std::string("farm")
          << wide << std::vector<std::string>{"a", "", "ccc"} << std::set<std::string>{"q", "p"}
          << std::map<std::string, int32_t>{{"x", 1}, {"y", 2}};
    Reader r(w.bytes());
    // The starting values differ from the written ones, so a read that leaves its target untouched
    // is noticed.
    bool flag = true;
    int32_t i = 0;
    float f = 0;
    tavok::math::Point2<float> point;
    std::string text;
    std::wstring wtext;
    std::vector<std::string> vec;
    std::set<std::string> set;
    std::map<std::string, int32_t> map;
    // Plain values carry no type mark in the stream: the reads must repeat the order and the types
    // of the writes exactly.
    r.in >> flag >> i >> f >> point >> text >> wtext >> vec >> set >> map;
    EXPECT_TRUE(r.in.good());
    EXPECT_FALSE(flag);
    EXPECT_EQ(i, -7);
    EXPECT_EQ(f, 2.25f);
    EXPECT_EQ(point, tavok::math::Point2<float>(1.5f, -2));
    EXPECT_EQ(text, "farm");
    EXPECT_EQ(wtext, wide);
    EXPECT_EQ(vec, (std::vector<std::string>{"a", "", "ccc"}));
    EXPECT_EQ(set, (std::set<std::string>{"p", "q"}));
    EXPECT_EQ(map, (std::map<std::string, int32_t>{{"x", 1}, {"y", 2}}));
}

TEST(StreamRead, AcceptedAlternativeEncodings)
{
    // 0xFFFFFFFF is an empty string; a leading 0xFFFFFFFE before a sequence's count is a marker;
    // a map with a duplicate key keeps the later value.
    Reader r(Bytes()
                 .header()
                 .u32(0xFFFFFFFF)
                 .u32(0xFFFFFFFE)
                 .u32(2)
                 .str("a")
                 .str("b")
                 .u32(2)
                 .str("k")
                 .u32(1)
                 .str("k")
                 .u32(2)
                 .str());
    // Filled beforehand, so the check below proves that the empty string replaces old content.
    std::string empty = "old";
    std::list<std::string> list;
    std::map<std::string, int32_t> map;
    r.in >> empty >> list >> map;
    EXPECT_TRUE(r.in.good());
    EXPECT_EQ(empty, "");
    EXPECT_EQ(list, (std::list<std::string>{"a", "b"}));
    EXPECT_EQ(map, (std::map<std::string, int32_t>{{"k", 2}}));

    // Maps know no marker: 0xFFFFFFFE is their count, which the data cannot hold.
    Reader m(Bytes().header().u32(0xFFFFFFFE).u32(1).str("k").u32(1).str());
    // With an empty mask the failure stays in the state bits, where ok() can report it, and
    // nothing is thrown.
    m.in.exceptions(0);
    m.in >> map;
    EXPECT_FALSE(m.in.ok());
}

TEST(StreamRead, SequenceFailingMidwayKeepsCountElements)
{
    // The count promises 3 elements. "a" is whole, the second announces 50 bytes with only "bc"
    // left, and the third is never reached. The vector still ends with 3 elements, so its size
    // alone does not tell how many were read.
    Reader r(Bytes().header().u32(3).str("a").u32(50).raw("bc").str());
    r.in.exceptions(0);
    std::vector<std::string> vec;
    r.in >> vec;
    EXPECT_FALSE(r.in.ok());
    ASSERT_EQ(vec.size(), 3u);
    EXPECT_EQ(vec[0], "a");
    EXPECT_EQ(vec[2], "");
}

TEST(StreamRead, SharedAndCyclicGraphsKeepTheirIdentity)
{
    std::string bytes;
    {
        Ptr<Node> a(new Node("a"));
        Ptr<Node> b(new Node("b"));
        Ptr<Leaf> leaf(new Leaf(3));
        a->next = b;
        b->next = a; // a cycle
        a->leaf = leaf;
        b->leaf = leaf; // and a shared leaf
        Writer w;
        w.out.write_header();
        // Writing a already pulls in the whole graph: b goes inside a's body, the leaf inside b's,
        // and b's link to a becomes a back reference. The b and leaf written after it are
        // therefore references only.
        w.out << a << b << leaf;
        bytes = w.bytes();
        // a and b own each other, so without this reset the source nodes would outlive the scope.
        b->next.reset();
    }
    Ptr<Node> a, b;
    Ptr<Leaf> leaf;
    {
        // The reader ends with this block, so the counts below show the owners left once the
        // stream is gone.
        Reader r(bytes);
        r.in >> a >> b >> leaf;
        ASSERT_TRUE(r.in.good());
    }
    ASSERT_TRUE(a && b && leaf);
    EXPECT_EQ(a->name, "a");
    EXPECT_EQ(a->next.get(), b.get());
    EXPECT_EQ(b->next.get(), a.get());
    EXPECT_EQ(a->leaf.get(), leaf.get());
    EXPECT_EQ(b->leaf.get(), leaf.get());
    EXPECT_EQ(leaf->value, 3);
    // The three owners are a->leaf, b->leaf and the local leaf.
    EXPECT_EQ(leaf.use_count(), 3) << "one count per pointer read";
    EXPECT_EQ(leaf.refs()->weak, 3);
    b->next.reset(); // break the cycle
}

TEST(StreamRead, SharedPointersReadBackWithOneOwner)
{
    std::string bytes;
    {
        Holder h;
        h.first = std::make_shared<Leaf>(8);
        h.second = h.first;
        Writer w;
        w.out.write_header();
        // A plain pointer writes the object record alone, without the use count record that
        // follows an owning pointer's object. That is why read_object() reads it back below.
        w.out << &h;
        bytes = w.bytes();
    }
    std::unique_ptr<tavok::io::Object> object;
    {
        Reader r(bytes);
        // read_object() hands over a raw pointer that the caller must own.
        object.reset(r.in.read_object());
        ASSERT_TRUE(r.in.good());
    }
    auto* h = dynamic_cast<Holder*>(object.get());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->first, h->second);
    EXPECT_EQ(h->first->value, 8);
    // Only first and second own the leaf; a count of 3 would mean that something besides the
    // holder had kept a share.
    EXPECT_EQ(h->first.use_count(), 2);
}

TEST(StreamRead, AnObjectReachedThroughABaseAndADerivedPointerReadsBackAsOne)
{
    auto leaf = std::make_shared<Leaf>(5);
    const std::shared_ptr<tavok::io::Object> as_base = leaf;
    Ptr<Leaf> engine_leaf(new Leaf(6));
    const Ptr<tavok::io::Object> engine_base = engine_leaf;
    Writer w;
    w.out.write_header();
    // The two pairs go in opposite orders: the shared one meets the object through the base first,
    // the engine one through the derived type first. Identity must not depend on which pointer
    // type created the object.
    w.out << as_base << leaf << engine_leaf << engine_base;
    Reader r(w.bytes());
    std::shared_ptr<tavok::io::Object> base;
    std::shared_ptr<Leaf> derived;
    Ptr<Leaf> engine_derived;
    Ptr<tavok::io::Object> engine_base_read;
    r.in >> base >> derived >> engine_derived >> engine_base_read;
    ASSERT_TRUE(r.in.good());
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(base.get(), derived.get());
    EXPECT_EQ(derived->value, 5);
    ASSERT_TRUE(engine_derived);
    EXPECT_EQ(engine_base_read.get(), engine_derived.get());
    EXPECT_EQ(engine_derived->value, 6);
}

TEST(StreamRead, IdentityIsPerStream)
{
    Ptr<Leaf> leaf(new Leaf(1));
    Writer w1, w2;
    w1.out.write_header();
    w2.out.write_header();
    w1.out << leaf;
    w2.out << leaf;
    Ptr<Leaf> x, y;
    // Both streams hold the same leaf, yet each reader resolves tags only against its own objects,
    // so two separate leaves come out.
    Reader r1(w1.bytes()), r2(w2.bytes());
    r1.in >> x;
    r2.in >> y;
    ASSERT_TRUE(x && y);
    EXPECT_NE(x.get(), y.get());
}

TEST(StreamRead, ReferenceToItselfInsideItsBody)
{
    // A node whose next pointer is the node itself.
    const Bytes body = Bytes().str("me").u32(2).u32(3).key("long").u32(4).u32(0).u32(0).u32(0);
    // The node has tag 2, and the 2 inside its body refers back to it while it is still being
    // read, so the reader must know an object before calling its read(). The count record gets tag
    // 3 inside the body, for next; the closing 3 refers to it for the outer pointer. The two zeros
    // that end the body are the empty leaf pointer.
    const Bytes stream = Bytes()
                             .header()
                             .u32(2)
                             .key(node_name)
                             .u32(static_cast<uint32_t>(body.str().size()))
                             .raw(body.str())
                             .u32(3);
    Ptr<Node> node;
    {
        Reader r(stream.str());
        r.in >> node;
        ASSERT_TRUE(r.in.good());
    }
    ASSERT_TRUE(node);
    EXPECT_EQ(node->next.get(), node.get());
    // One count for the local pointer and one for the node's own next.
    EXPECT_EQ(node.use_count(), 2);
    // Without this the node would keep itself alive for good.
    node->next.reset();
}

// The writer of an object of a type that the reader cannot make, between two known records.
std::string stream_with_ghost()
{
    // Registered only until this function returns: the writer finds a name for Ghost, and a reader
    // created later finds no factory for it.
    const tavok::Factory<Ghost> ghost_factory(ghost_name);
    Ghost ghost, other;
    Leaf a(1), b(2);
    Writer w;
    w.out.write_header();
    // The tags are 2 for ghost, 3 for a, 2 again as a back reference, 4 for other and 5 for b.
    // Ghost takes type id 1 and Leaf type id 2.
    w.out << &ghost << &a << &ghost << &other << &b;
    return w.bytes();
}

TEST(StreamRead, UnknownTypeIsSkippedAndLaterIdsStayAligned)
{
    const std::string bytes = stream_with_ghost();
    Reader r(bytes);
    // skip_bit is left out of the mask, so skipping an object is recorded without a throw.
    r.in.exceptions(Stream::bad_bit | Stream::fail_bit);
    tavok::io::Object* ghost = r.in.read_object();
    EXPECT_EQ(ghost, nullptr);
    EXPECT_EQ(r.in.state(), Stream::skip_bit);
    EXPECT_TRUE(r.in.good()) << "reading goes on after a skipped object";
    std::unique_ptr<tavok::io::Object> a(r.in.read_object());
    EXPECT_EQ(r.in.read_object(), nullptr) << "a back reference to a skipped object is null";
    EXPECT_EQ(r.in.read_object(), nullptr)
        << "a second object of the unknown type, keyed by its id, is skipped";
    EXPECT_TRUE(r.in.good());
    std::unique_ptr<tavok::io::Object> b(r.in.read_object());
    // The skipped record must still use up its tag and its type id. If it did not, the later
    // records would resolve to the wrong object or type.
    ASSERT_TRUE(dynamic_cast<Leaf*>(a.get()) && dynamic_cast<Leaf*>(b.get()));
    EXPECT_EQ(static_cast<Leaf*>(a.get())->value, 1);
    EXPECT_EQ(static_cast<Leaf*>(b.get())->value, 2)
        << "its type id (2) resolved after the unknown name took id 1";

    Reader strict(bytes);
    EXPECT_THROW(strict.in.read_object(), tavok::io::Failure) << "the default mask throws on a skip";
}

TEST(StreamRead, UnknownTypeCannotBeSkippedWithoutLengths)
{
    Bytes legacy;
    // A legacy record goes straight from the type name to the body. With no length there is no way
    // to find the end of an unknown body, so the read fails where a current stream would skip.
    legacy.u32(2).str(ghost_name).str("boo");
    Reader r(legacy.str());
    ASSERT_TRUE(r.in.is_legacy());
    r.in.exceptions(0);
    EXPECT_EQ(r.in.read_object(), nullptr);
    EXPECT_FALSE(r.in.ok());
}

TEST(StreamRead, BodyReadingLessThanItsLengthFails)
{
    Sloppy sloppy;
    Writer w;
    w.out.write_header();
    // The body is 8 bytes long, but read() consumes only 4 of them.
    w.out << &sloppy;
    Reader r(w.bytes());
    r.in.exceptions(0);
    std::unique_ptr<tavok::io::Object> object(r.in.read_object());
    // The object is still handed out although the stream has failed, so the caller has to check
    // the state and also free the object.
    EXPECT_NE(object, nullptr);
    EXPECT_EQ(r.in.state() & (Stream::bad_bit | Stream::fail_bit), Stream::bad_bit | Stream::fail_bit);
}

TEST(StreamRead, LegacyStreamsAndHeaderEdges)
{
    // No header: read from the first byte, with legacy keys.
    Reader legacy(Bytes().u32(2).str(leaf_name).u32(0).u32(5).u32(3).u32(0).u32(1).u32(0).u32(6).str());
    // The bytes hold two leaves: tag 2, the type name, version 0 and value 5, then tag 3, the pair
    // 0 and 1 that names type id 1, version 0 and value 6.
    ASSERT_TRUE(legacy.in.is_legacy());
    std::unique_ptr<tavok::io::Object> a(legacy.in.read_object());
    std::unique_ptr<tavok::io::Object> b(legacy.in.read_object());
    ASSERT_TRUE(legacy.in.good());
    EXPECT_EQ(dynamic_cast<Leaf&>(*a).value, 5);
    EXPECT_EQ(dynamic_cast<Leaf&>(*b).value, 6);

    // An empty file is a legacy stream whose first read fails.
    Reader empty("");
    EXPECT_TRUE(empty.in.is_legacy());
    EXPECT_TRUE(empty.in.good());
    int32_t v = 0;
    EXPECT_THROW(empty.in >> v, tavok::io::Failure);

    // The magic alone fails at the flag word.
    std::stringbuf magic_only(std::string("tavok::io::Stream"), std::ios_base::in);
    tavok::io::IStream in(&magic_only);
    EXPECT_THROW(in.read_header(), tavok::io::Failure);

    // The stored flag word decides about lengths; bit value 1 is ignored, other bits kept.
    Reader flags(Bytes().header(0x13).str());
    EXPECT_EQ(flags.in.flags(), 0x12u);
    // 17 bytes of magic and 4 bytes of flag word.
    EXPECT_EQ(flags.in.header_length(), 21);
}

// A file cut inside the header, or one that only begins like it, has no header: it is read as an
// older stream from its first byte. Only a file that stops right after "tavo" fails at once.
TEST(StreamRead, ACutOrFalseHeaderIsALegacyStream)
{
    // Each case shares at least the first four bytes with the magic, so the reader has to look
    // further before it can rule out a header.
    const struct
    {
        const char* what;
        std::string bytes;
    } legacy[] = {
        {"cut after five bytes", "tavok"},
        {"cut one byte short of the magic", "tavok::io::Strea"},
        {"a different word", "tavoXXXXXXXXXXXXXXXXXXXX"},
    };
    for (const auto& c : legacy)
    {
        SCOPED_TRACE(c.what);
        Reader r(c.bytes);
        EXPECT_TRUE(r.in.is_legacy());
        EXPECT_EQ(r.in.state(), 0u) << "the short read leaves no trace";
        // Without a header there is no stored flag word, so records are taken to have no lengths.
        EXPECT_EQ(r.in.flags() & Stream::lengths_flag, 0u);
        char first[4] = {};
        ASSERT_TRUE(r.in.read(first, sizeof first)) << "rewound to the first byte";
        EXPECT_EQ(std::string(first, sizeof first), "tavo");
    }

    std::stringbuf four(std::string("tavo"), std::ios_base::in);
    tavok::io::IStream in(&four);
    try
    {
        in.read_header();
        FAIL() << "nothing after the first four bytes fails";
    }
    catch (const tavok::io::Failure& failure)
    {
        // rfind with position 0 can match only at the start, so a result of 0 means that the
        // message begins with this text.
        EXPECT_EQ(std::string(failure.what()).rfind("the file ends early ('", 0), 0u) << failure.what();
        EXPECT_NE(std::string(failure.what()).find("stringbuf"), std::string::npos) << "names the stream";
    }
    // The bits are set even though the call threw, so a handler can still ask the stream what went
    // wrong.
    EXPECT_EQ(in.state() & (Stream::short_bit | Stream::fail_bit), Stream::short_bit | Stream::fail_bit);
}

TEST(StreamRead, UnseekableBuffersRoundTripWithoutLengths)
{
    UnseekableBuf sink;
    tavok::io::OStream out(&sink);
    out.write_header();
    Leaf leaf(12);
    out << &leaf << std::string("x");
    ASSERT_TRUE(out.good());

    UnseekableBuf source(sink.output());
    tavok::io::IStream in(&source);
    in.read_header();
    // The writer could not go back to fill in lengths, so it stored a flag word of 0 and the
    // reader expects none.
    EXPECT_EQ(in.flags(), 0u);
    std::unique_ptr<tavok::io::Object> object(in.read_object());
    std::string x;
    in >> x;
    ASSERT_TRUE(in.good());
    EXPECT_EQ(dynamic_cast<Leaf&>(*object).value, 12);
    EXPECT_EQ(x, "x");

    // A header that announces lengths, read where positions cannot be told, fails at the size check.
    Writer w;
    w.out.write_header();
    w.out << &leaf;
    UnseekableBuf blind(w.bytes());
    tavok::io::IStream blind_in(&blind);
    blind_in.read_header();
    // Cleared only after the header, which reads well without positions; the failure expected next
    // is the object's.
    blind_in.exceptions(0);
    std::unique_ptr<tavok::io::Object> late(blind_in.read_object());
    EXPECT_FALSE(blind_in.ok());
}

TEST(StreamState, BitsAndMask)
{
    std::stringbuf buffer(std::string("ab"), std::ios_base::in);
    tavok::io::IStream in(&buffer);
    EXPECT_EQ(in.exceptions(), 13u);
    EXPECT_EQ(in.flags(), Stream::lengths_flag);

    in.exceptions(Stream::bad_bit);
    // The buffer holds 2 bytes and an int32_t needs 4.
    int32_t v = 0;
    in >> v; // short read: short_bit and fail_bit, not thrown under this mask
    EXPECT_EQ(in.state(), Stream::short_bit | Stream::fail_bit);
    EXPECT_FALSE(in.ok());
    EXPECT_FALSE(in.good());

    in.exceptions(0);
    in.setstate(Stream::skip_bit);
    // Changing the mask does not throw by itself, unlike in the standard streams. The state is
    // compared with the mask at the next setstate, even when that adds no bit.
    in.exceptions(Stream::default_exceptions);
    EXPECT_THROW(in.setstate(0), tavok::io::Failure) << "setstate raises when the state meets the mask";

    tavok::io::IStream orphan(nullptr);
    EXPECT_EQ(orphan.state(), Stream::bad_bit);
    // The default mask includes skip_bit, so the setstate below would throw if the mask were kept.
    orphan.exceptions(0);
    orphan.setstate(Stream::skip_bit);
    EXPECT_EQ(orphan.state(), Stream::bad_bit | Stream::skip_bit);
    EXPECT_EQ(orphan.tell(), -1);
    EXPECT_EQ(orphan.seek(0, 0), -1);
}

TEST(StreamState, SkippedObjectStaysGood)
{
    std::stringbuf buffer(std::ios_base::in);
    tavok::io::IStream in(&buffer);
    in.exceptions(0);
    // skip_bit alone counts neither against good() nor against ok(), which lets a caller read on
    // after an unknown object.
    in.setstate(Stream::skip_bit);
    EXPECT_TRUE(in.good());
    EXPECT_TRUE(in.ok());
}

TEST(StreamState, FailureNamesTheStream)
{
    // An empty buffer makes the very first read run short, here without any header being read.
    std::stringbuf buffer(std::ios_base::in);
    tavok::io::IStream in(&buffer);
    try
    {
        int32_t v = 0;
        in >> v;
        FAIL() << "a short read under the default mask throws";
    }
    catch (const tavok::io::Failure& failure)
    {
        EXPECT_EQ(std::string(failure.what()).rfind("the file ends early ('", 0), 0u) << failure.what();
        EXPECT_NE(std::string(failure.what()).find("stringbuf"), std::string::npos) << failure.what();
    }
}

} // namespace
