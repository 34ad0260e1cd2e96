#pragma once

#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace tavok::sunvale::field_test
{

// Record bytes written without a stream header, as records nest inside the farm's.
struct RecordWriter
{
    std::stringbuf buffer{std::ios_base::out};
    io::OStream out{&buffer};
    std::string bytes() const { return buffer.str(); }
};

// Reads record bytes; failures set the state instead of throwing, so tests can look at it.
struct RecordReader
{
    explicit RecordReader(const std::string& bytes) : buffer(bytes, std::ios_base::in) { in.exceptions(0); }
    std::stringbuf buffer;
    io::IStream in{&buffer};
};

inline std::string read_data_file(const std::string& name)
{
    std::ifstream file(std::string(SUNVALE_TEST_DATA_DIR) + "/field/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Little-endian words for hand-made records.
inline std::string le32(int32_t value)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    return out;
}
inline std::string le_float(float value)
{
    int32_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return le32(bits);
}
inline std::string text(const std::string& value)
{
    return le32(static_cast<int32_t>(value.size())) + value;
}

} // namespace tavok::sunvale::field_test
