/*
 * Pins down the exact bytes that output streams produce, by comparing them with sequences built by
 * hand. Objects go out as a tag, a type key, a length where the stream has them, and the body;
 * owning pointers add a use count record. Tags and type ids are handed out in order of first use
 * within one stream, so the expected numbers depend on the order of the writes. The last test goes
 * through the named stream functions and also reads their output back.
 */
#include "StreamTestObjects.h"
#include "tavok/io/Registry1.h"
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

// Leaf(v) record of a new object in a current stream with lengths.
Bytes leaf_record(Bytes b, uint32_t tag, bool first_use, int32_t v)
{
    b.u32(tag);
    // Id 1 is fixed here, so this helper fits only streams in which Leaf is the first type
    // written.
    if (first_use)
        b.key(leaf_name);
    else
        b.u32(1);
    // The length covers the body alone: 4 bytes of version and 4 of value make 8.
    return b.u32(8).u32(0).u32(static_cast<uint32_t>(v));
}

TEST(StreamWriteFormat, HeaderAndFlagWord)
{
    Writer w;
    w.out.write_header();
    EXPECT_EQ(w.bytes(), Bytes().header(2).str());
    EXPECT_EQ(w.out.header_length(), 21);
    EXPECT_EQ(w.out.state(), 0u);
}

TEST(StreamWriteFormat, ObjectRecordCases)
{
    Leaf a(5), b(6);
    Writer w;
    const Leaf* none = nullptr;
    w.out << none;                             // null
    w.out << &a << &a;                         // new object, then a back reference
    tavok::io::write_pointer(w.out, &b, true); // untracked: always in full,
    tavok::io::write_pointer(w.out, &b, true); // with the type's id after its first use
    w.out << &b;                               // tracked now: a new tag
    Bytes want;
    want.u32(0);
    // leaf_record works on a copy, so its result must be assigned back or the bytes are lost.
    want = leaf_record(want, 2, true, 5);
    want.u32(2);
    want = leaf_record(want, 1, false, 6);
    want = leaf_record(want, 1, false, 6);
    // Tag 1 marks an untracked object and uses up no number: after 2 for a, the tracked b gets 3.
    // The untracked writes also leave no trace of b, which is why it is written in full once more.
    want = leaf_record(want, 3, false, 6);
    EXPECT_EQ(w.bytes(), want.str());
}

TEST(StreamWriteFormat, FactoryKeysInBothLayouts)
{
    Leaf a1(1), a2(2);
    Node b("n");
    // Each empty pointer takes two zero words, so the body is 5 + 16 = 21 bytes long.
    const Bytes node_body = Bytes().str("n").u32(0).u32(0).u32(0).u32(0); // name, two null Ptr

    Writer current;
    // No header is written, yet the records carry lengths: that is the stream's setting from the
    // start.
    current.out << &a1 << &b << &a2;
    Bytes want;
    want = leaf_record(want, 2, true, 1);
    want.u32(3).key(node_name).u32(static_cast<uint32_t>(node_body.str().size())).raw(node_body.str());
    // Tag 4, then type id 1 because Leaf came before Node, then length 8, version 0 and value 2.
    want.u32(4).u32(1).u32(8).u32(0).u32(2);
    EXPECT_EQ(current.bytes(), want.str());

    // The legacy layout: name length and name on first use, then 0 and the id. Written here
    // through a buffer that cannot tell positions, so records carry no lengths either.
    UnseekableBuf buffer;
    tavok::io::Registry1 legacy;
    // The registry passed in decides the key layout. It and the buffer are declared first so that
    // they outlive the stream using them.
    tavok::io::OStream out(&buffer, &legacy);
    out.write_header();
    out << &a1 << &b << &a2;
    Bytes old;
    old.header(0);
    old.u32(2).str(leaf_name).u32(0).u32(1);
    old.u32(3).str(node_name).raw(node_body.str());
    // In this layout a 0 in the key's place announces a known id, while in the current one it
    // announces a new name. Reading keys with the wrong layout would misread both.
    old.u32(4).u32(0).u32(1).u32(0).u32(2);
    EXPECT_EQ(buffer.output(), old.str());
    EXPECT_EQ(out.flags(), 0u) << "a buffer that cannot tell positions gives records without lengths";
}

TEST(StreamWriteFormat, EnginePointersWriteObjectAndCountRecords)
{
    const Ptr<Leaf> p(new Leaf(9));
    const Ptr<Leaf> q = p;
    const Ptr<Leaf> empty;
    Writer w;
    w.out << p << q << empty;
    Bytes want;
    want = leaf_record(want, 2, true, 9);
    want.u32(3).key("long").u32(4).u32(0); // buffer record: no length field, the use count as 0
    want.u32(2).u32(3);                    // the second pointer: two tags
    want.u32(0).u32(0);                    // an empty pointer: eight zero bytes
    EXPECT_EQ(w.bytes(), want.str());
    // The stored count is 0 although two pointers are alive; on reading, each pointer adds its own
    // count.
    EXPECT_EQ(p.use_count(), 2) << "the count is restored after writing";
}

TEST(StreamWriteFormat, SharedPointersShareOneRecordAndOutliveTheStream)
{
    auto leaf = std::make_shared<Leaf>(4);
    // Watches the leaf without owning it, so any owner left behind by the stream shows up at the
    // end.
    std::weak_ptr<Leaf> watch = leaf;
    Bytes want;
    {
        Writer w;
        w.out << leaf << leaf;
        want = leaf_record(want, 2, true, 4);
        // These are the same bytes that two engine pointers to one object give: the object and
        // count records once, then the two tags.
        want.u32(3).key("long").u32(4).u32(0).u32(2).u32(3);
        EXPECT_EQ(w.bytes(), want.str());
    }
    leaf.reset();
    EXPECT_TRUE(watch.expired()) << "the stream gave the object back to its shared owners only";
}

TEST(StreamWriteFormat, PlainValuesStringsAndContainers)
{
    enum class Colour : int32_t
    {
        red = 3
    };
    Writer w;
    w.out << true << uint16_t{0x1234} << int32_t{-2} << 1.5f << Colour::red << tavok::math::Point2<int>(7, -1)
          << tavok::math::Vector3f(1, 2, 3);
    w.out << std::string() << std::string("ab") << std::wstring(L"h\u00e9\U0001F600");
    w.out << std::vector<std::string>{"x", "yz"} << std::list<int32_t>{} << std::set<std::string>{"b", "a"}
          << std::map<std::string, int32_t>{{"k", 1}};
    Bytes want;
    // Values go out least significant byte first in their own size: 1 byte for the bool, 2 for the
    // uint16_t. The enum is written as its underlying int32_t.
    want.u8(1).u16(0x1234).u32(0xFFFFFFFE).u32(0x3FC00000).u32(3).u32(7).u32(0xFFFFFFFF);
    want.u32(0x3F800000).u32(0x40000000).u32(0x40400000);
    // The wide count is in 16-bit units, not characters: h, 0xE9 and the pair for U+1F600 make 4.
    want.u32(0).str("ab").u32(4).u16('h').u16(0xE9).u16(0xD83D).u16(0xDE00);
    // The set is written in its sorted order, so "a" comes first although "b" was inserted first.
    // The empty list is just a count of 0.
    want.u32(2).str("x").str("yz").u32(0).u32(2).str("a").str("b").u32(1).str("k").u32(1);
    EXPECT_EQ(w.bytes(), want.str());
}

TEST(StreamWriteFormat, EmptyTypeNameThrowsAfterTheTag)
{
    struct Unnamed : tavok::io::Object
    {
        void write(tavok::io::OStream&) const override {}
        void read(tavok::io::IStream&) override {}
    } unnamed;
    Writer w;
    // No factory is registered for this type, so it has no name to write. The tag has gone out by
    // the time this is noticed, and it stays in the output after the throw.
    EXPECT_THROW(w.out << &unnamed, tavok::Exception);
    EXPECT_EQ(w.bytes(), Bytes().u32(2).str());
}

TEST(StreamWriteFormat, StreamWithoutBufferFailsAndThrows)
{
    tavok::io::OStream out(nullptr);
    EXPECT_EQ(out.state(), Stream::bad_bit);
    // Cleared so that the refused write shows in its return value.
    out.exceptions(0);
    EXPECT_FALSE(out.write_value(int32_t{1})) << "the sentry refuses a stream that is not good";
    EXPECT_EQ(out.tell(), -1);
}

} // namespace

#include "tavok/io/StreamFunctions.h"

namespace
{
using namespace streamtest;

// The named primitives are the operators under other names: same bytes, read back alike.
TEST(StreamFunctions, NamedPrimitivesRoundTrip)
{
    Writer w;
    w.out.write_header();
    tavok::io::write_int(w.out, int32_t{-3});
    tavok::io::write_int(w.out, 0.5f);
    tavok::io::write_bool(w.out, true);
    tavok::io::write_point2(w.out, tavok::math::Point2<int>(4, 5));
    tavok::io::write_chars(w.out, "abc");
    tavok::io::write_wchars(w.out, L"w");
    tavok::io::write_string_vector(w.out, {"v"});
    tavok::io::write_string_int_map(w.out, std::map<std::string, int32_t>{{"m", 9}});
    tavok::io::write_shared_ptr(w.out, std::make_shared<Leaf>(6));
    // Skips the 21 header bytes and compares the next 24: int, float, bool, point, and "abc" with
    // its 4-byte count. The values after that are checked only by reading them back.
    EXPECT_EQ(w.bytes().substr(21, 4 + 4 + 1 + 8 + 7),
              Bytes().u32(0xFFFFFFFD).u32(0x3F000000).u8(1).u32(4).u32(5).str("abc").str());

    Reader r(w.bytes());
    int32_t i = 0;
    float f = 0;
    bool b = false;
    tavok::math::Point2<int> p;
    std::string s;
    std::wstring ws;
    std::vector<std::string> v;
    std::map<std::string, int32_t> m;
    std::shared_ptr<Leaf> leaf;
    tavok::io::read_int(r.in, i);
    tavok::io::read_int(r.in, f);
    tavok::io::read_bool(r.in, b);
    // A Point2<int> is two 4-byte numbers, which makes up the 8 bytes read here.
    tavok::io::read_raw8(r.in, p);
    tavok::io::read_string(r.in, s);
    tavok::io::read_wstring(r.in, ws);
    tavok::io::read_string_vector(r.in, v);
    tavok::io::read_string_int_map(r.in, m);
    tavok::io::read_shared_ptr(r.in, leaf);
    ASSERT_TRUE(r.in.good());
    EXPECT_EQ(i, -3);
    EXPECT_EQ(f, 0.5f);
    EXPECT_TRUE(b);
    EXPECT_EQ(p, tavok::math::Point2<int>(4, 5));
    EXPECT_EQ(s, "abc");
    EXPECT_EQ(ws, L"w");
    EXPECT_EQ(v, std::vector<std::string>{"v"});
    EXPECT_EQ(m.at("m"), 9);
    ASSERT_TRUE(leaf);
    EXPECT_EQ(leaf->value, 6);
}

} // namespace
