#pragma once

#include <string>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::sunvale
{

// One result of a won game: the profile's name at the time, the game days it took (-1: no
// result) and the money earned. A row read from a file may be marked new: the same player's next
// result replaces it.
struct ScoreEntry
{
    std::string name;
    int days = -1;
    int money = 0;
    bool is_new = false;
};

// The row record: version 0, name, days, money, the new mark.
void write_score_entry(io::OStream& out, const ScoreEntry& entry);
void read_score_entry(io::IStream& in, ScoreEntry& entry);

} // namespace tavok::sunvale
