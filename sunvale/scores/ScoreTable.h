#pragma once

#include "sunvale/scores/ScoreEntry.h"

#include <string>
#include <vector>

namespace tavok::sunvale
{

// The high scores of one game mode and difficulty: at most ten results, best first (fewest days,
// then most money; a result equal to rows already there goes behind them). The table keeps its
// ".hs" file, written through a temporary file whenever a result is entered.
class ScoreTable
{
public:
    static constexpr int max_rows = 10;
    // Longer names in a file make it damaged: profile names are far shorter.
    static constexpr int max_name_bytes = 256;

    // The rows of the table's file in the profiles folder, or the default rows of the language's
    // default scores document when the file is missing or damaged (a damaged file is set aside as
    // ".bad" first); the defaults are written at once.
    void load(const std::string& name);
    // The same from the files given.
    void load(const std::string& name, const std::string& file_path, const std::string& defaults_path);

    // Writes the file (nothing before a load); false when that failed, the rows kept.
    bool save() const;
    // When a game starts: the table's file exists from then on. The name does not enter the file.
    bool save_for_user(const std::string& user_name) const;

    // Drops the player's rows marked new, places the result and writes the file. Returns its row,
    // or -1 when it did not make the table. A result without days (negative) ranks behind every
    // real result.
    int insert(const ScoreEntry& entry);

    int size() const { return static_cast<int>(rows_.size()); }
    const ScoreEntry& at(int index) const { return rows_.at(static_cast<size_t>(index)); }
    const std::vector<ScoreEntry>& rows() const { return rows_; }
    const std::string& file_path() const { return file_path_; }
    // What the player is to be told of a damaged file the last load set aside, naming it; empty
    // when there is nothing to tell. Taking it clears it: it is told once.
    std::string take_set_aside_notice();

private:
    void load_defaults(const std::string& name, const std::string& defaults_path);
    int place(const ScoreEntry& entry);

    std::vector<ScoreEntry> rows_;
    std::string file_path_;
    std::string set_aside_notice_;
};

// The ".hs" body after the stream header: the row count (-2 announces that the real count
// follows) and the rows. Counts and names are checked against the input; a count that cannot be
// real, or a name longer than max_name_bytes, fails the stream. Rows past max_rows are dropped.
void read_score_rows(io::IStream& in, std::vector<ScoreEntry>& rows);
void write_score_rows(io::OStream& out, const std::vector<ScoreEntry>& rows);

} // namespace tavok::sunvale
