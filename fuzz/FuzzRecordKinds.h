#pragma once

#include "tavok/io/IStream.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

// An input whose first byte picks the kind of record and whose rest is an object stream with its
// header. A read that throws ends the input quietly, as a damaged save ends its load.
template <class ReadRecord> int fuzz_record_kinds(const uint8_t* data, size_t size, ReadRecord read_record)
{
    if (size == 0)
        return 0;
    std::stringbuf buffer(std::string(reinterpret_cast<const char*>(data) + 1, size - 1), std::ios_base::in);
    try
    {
        tavok::io::IStream in(&buffer);
        in.read_header();
        read_record(data[0], in);
    }
    catch (const std::exception&)
    {
    }
    return 0;
}
