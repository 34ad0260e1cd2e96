/*
 * Writes and reads one score row as a fixed sequence of untagged fields, so the reader must take
 * them in exactly the order the writer puts them.
 */
#include "sunvale/scores/ScoreEntry.h"

#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/io/StreamFunctions.h"

#include <cstdint>

namespace tavok::sunvale
{

void write_score_entry(io::OStream& out, const ScoreEntry& entry)
{
    io::write_int(out, int32_t{0});
    io::write_string(out, entry.name);
    io::write_int(out, static_cast<int32_t>(entry.days));
    io::write_int(out, static_cast<int32_t>(entry.money));
    io::write_bool(out, entry.is_new);
}

void read_score_entry(io::IStream& in, ScoreEntry& entry)
{
    // The version is read only to step past it; no field depends on its value.
    int32_t version = 0;
    int32_t days = -1;
    int32_t money = 0;
    io::read_int(in, version);
    io::read_string(in, entry.name);
    io::read_int(in, days);
    io::read_int(in, money);
    io::read_bool(in, entry.is_new);
    entry.days = days;
    entry.money = money;
}

} // namespace tavok::sunvale
