// Reads arbitrary bytes as a ".hs" score table: header, row count and rows. Every input must end
// in at most ten rows with short names, or a failed stream, never a crash or a leak.
#include "sunvale/scores/ScoreTable.h"
#include "tavok/io/IStream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using tavok::sunvale::ScoreTable;
    std::stringbuf buffer(std::string(reinterpret_cast<const char*>(data), size), std::ios_base::in);
    std::vector<tavok::sunvale::ScoreEntry> rows;
    try
    {
        tavok::io::IStream in(&buffer);
        in.read_header();
        tavok::sunvale::read_score_rows(in, rows);
    }
    catch (const std::exception&)
    {
    }
    if (rows.size() > static_cast<size_t>(ScoreTable::max_rows))
        std::abort();
    for (const auto& row : rows)
        if (row.name.size() > static_cast<size_t>(ScoreTable::max_name_bytes))
            std::abort();
    return 0;
}
