#pragma once

#include "../../tavok/io/StreamTestObjects.h"
#include "sunvale/items/UnknownSavedName.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace gametest
{

// Record bytes written out by hand, little-endian.
class Bytes
{
public:
    Bytes& i32(int32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data_ += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
        return *this;
    }
    Bytes& f32(float v)
    {
        int32_t bits = 0;
        std::memcpy(&bits, &v, 4);
        return i32(bits);
    }
    Bytes& u8(uint8_t v)
    {
        data_ += static_cast<char>(v);
        return *this;
    }
    Bytes& str(const std::string& text)
    {
        i32(static_cast<int32_t>(text.size()));
        data_ += text;
        return *this;
    }
    const std::string& bytes() const { return data_; }

private:
    std::string data_;
};

using streamtest::Writer;

// An input stream over memory, without header.
struct Reader : streamtest::Reader
{
    explicit Reader(const std::string& bytes) : streamtest::Reader(bytes, false) {}
    bool at_end() { return buffer.sgetc() == std::char_traits<char>::eof(); }
};

// What a read throws of a name the game's data do not know; empty when it throws none.
template <class Read> std::string unknown_saved_name(Read&& read)
{
    try
    {
        read();
    }
    catch (const tavok::sunvale::UnknownSavedName& unknown)
    {
        return unknown.what();
    }
    return {};
}

// A golden record file of tests/data/game.
inline std::string golden(const std::string& name)
{
    std::ifstream in(std::filesystem::path(SUNVALE_TEST_DATA_DIR) / "game" / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace gametest
