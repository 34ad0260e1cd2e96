#pragma once

#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/io/PointerOperators.h"
#include "tavok/io/ValueOperators.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>

namespace streamtest
{

// A record of a version word and one number.
struct Leaf : tavok::io::Object
{
    Leaf() = default;
    explicit Leaf(int32_t v) : value(v) {}
    void write(tavok::io::OStream& out) const override { out << uint32_t{0} << value; }
    void read(tavok::io::IStream& in) override
    {
        uint32_t version = 0;
        in >> version >> value;
    }

    int32_t value = 0;
};

// A named node of a graph: engine pointers to the next node and to a leaf.
struct Node : tavok::io::Object
{
    Node() = default;
    explicit Node(std::string n) : name(std::move(n)) {}
    void write(tavok::io::OStream& out) const override { out << name << next << leaf; }
    void read(tavok::io::IStream& in) override { in >> name >> next >> leaf; }

    std::string name;
    tavok::Ptr<Node> next;
    tavok::Ptr<Leaf> leaf;
};

// Two shared pointers that may point to one leaf.
struct Holder : tavok::io::Object
{
    void write(tavok::io::OStream& out) const override { out << first << second; }
    void read(tavok::io::IStream& in) override { in >> first >> second; }

    std::shared_ptr<Leaf> first;
    std::shared_ptr<Leaf> second;
};

// Reads fewer bytes than it wrote.
struct Sloppy : tavok::io::Object
{
    void write(tavok::io::OStream& out) const override { out << int32_t{1} << int32_t{2}; }
    void read(tavok::io::IStream& in) override
    {
        int32_t first = 0;
        in >> first;
    }
};

// A type that the reading side has no factory for (its factory lives only while writing).
struct Ghost : tavok::io::Object
{
    void write(tavok::io::OStream& out) const override { out << std::string("boo") << int32_t{7}; }
    void read(tavok::io::IStream&) override {}
};

inline const std::string leaf_name = "class streamtest::Leaf";
inline const std::string node_name = "class streamtest::Node";
inline const std::string holder_name = "class streamtest::Holder";
inline const std::string sloppy_name = "class streamtest::Sloppy";
inline const std::string ghost_name = "class streamtest::Ghost";

// Hand-made stream bytes.
class Bytes
{
public:
    Bytes& u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data_ += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& i32(int32_t v) { return u32(static_cast<uint32_t>(v)); }
    Bytes& u16(uint16_t v)
    {
        data_ += static_cast<char>(v & 0xFF);
        data_ += static_cast<char>(v >> 8);
        return *this;
    }
    Bytes& u8(uint8_t v)
    {
        data_ += static_cast<char>(v);
        return *this;
    }
    Bytes& raw(const std::string& bytes)
    {
        data_ += bytes;
        return *this;
    }
    // Count and bytes.
    Bytes& str(const std::string& text) { return u32(static_cast<uint32_t>(text.size())).raw(text); }
    // A first-use key of the current layout: 0, length, name.
    Bytes& key(const std::string& name) { return u32(0).str(name); }
    Bytes& header(uint32_t flags = 2) { return raw("tavok::io::Stream").u32(flags); }
    const std::string& str() const { return data_; }

private:
    std::string data_;
};

// An output stream over memory.
struct Writer
{
    std::stringbuf buffer{std::ios_base::out};
    tavok::io::OStream out{&buffer};
    std::string bytes() const { return buffer.str(); }
};

// An input stream over memory.
struct Reader
{
    explicit Reader(const std::string& bytes, bool header = true) : buffer(bytes, std::ios_base::in)
    {
        if (header)
            in.read_header();
    }
    std::stringbuf buffer;
    tavok::io::IStream in{&buffer};
};

// A buffer that cannot tell or change its position.
class UnseekableBuf : public std::streambuf
{
public:
    explicit UnseekableBuf(std::string input = {}) : input_(std::move(input))
    {
        setg(input_.data(), input_.data(), input_.data() + input_.size());
    }
    const std::string& output() const { return output_; }

protected:
    int_type overflow(int_type c) override
    {
        if (c != traits_type::eof())
            output_ += static_cast<char>(c);
        return traits_type::not_eof(c);
    }

private:
    std::string input_;
    std::string output_;
};

} // namespace streamtest
