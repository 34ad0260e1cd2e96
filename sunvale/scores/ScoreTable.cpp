/*
 * Keeps one ranked list of results in memory and mirrors it in a file. Loading reads the rows into
 * a local list and adopts them only when the whole read succeeded; otherwise the default rows are
 * taken and written out. Default rows and new results both go through place, which alone decides
 * order and cuts the list, while rows read from the table's own file keep their stored order. The
 * path is remembered by load, so saving has no effect before it.
 */
#include "sunvale/scores/ScoreTable.h"

#include "lumo/xml/Attribute.h"
#include "lumo/xml/Document.h"
#include "lumo/xml/Node.h"
#include "sunvale/profiles/ProfileFile.h"
#include "sunvale/settings/FileLocations.h"
#include "tavok/fs/Folders.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/io/StreamFunctions.h"
#include "tavok/log/LogChannel.h"
#include "zest/util/StringUtil.h"

#include <climits>
#include <cstdint>
#include <utility>

namespace tavok::sunvale
{
namespace
{

constexpr int32_t announced_count = -2;
// Version, name length, days, money and the mark: the least a row takes.
constexpr uint64_t min_row_bytes = 17;

// Days as ranked: a result without days goes behind every real one.
int64_t rank_days(int days)
{
    // The sum is made in 64 bits because INT_MAX + 1 would overflow an int; even a result of
    // INT_MAX days still ranks ahead of one without days.
    return days < 0 ? int64_t{INT_MAX} + 1 : days;
}

} // namespace

void read_score_rows(io::IStream& in, std::vector<ScoreEntry>& rows)
{
    rows.clear();
    int32_t count = 0;
    io::read_int(in, count);
    if (count == announced_count)
        io::read_int(in, count);
    if (!in.ok())
        return;
    // The sign is tested first, since the cast would turn a negative count into a huge one. A
    // count of 3 needs at least 51 bytes left in the input; checking this before the loop keeps a
    // corrupt count from driving it.
    if (count < 0 || !in.can_hold(static_cast<uint64_t>(count) * min_row_bytes))
    {
        in.fail_format("Score row count " + std::to_string(count) + " does not fit the data.");
        return;
    }
    for (int32_t i = 0; i < count && in.ok(); ++i)
    {
        ScoreEntry entry;
        read_score_entry(in, entry);
        if (entry.name.size() > static_cast<size_t>(ScoreTable::max_name_bytes))
        {
            in.fail_format("Score row " + std::to_string(i) + " has a name of " +
                           std::to_string(entry.name.size()) + " bytes.");
            return;
        }
        // Surplus rows are still read and their names checked, so the stream ends behind the last
        // row whatever the count was.
        if (rows.size() < static_cast<size_t>(ScoreTable::max_rows))
            rows.push_back(std::move(entry));
    }
}

void write_score_rows(io::OStream& out, const std::vector<ScoreEntry>& rows)
{
    io::write_int(out, static_cast<int32_t>(rows.size()));
    for (const ScoreEntry& entry : rows)
        write_score_entry(out, entry);
}

void ScoreTable::load(const std::string& name)
{
    load(name, score_file_path(name), default_scores_path());
}

void ScoreTable::load(const std::string& name, const std::string& file_path, const std::string& defaults_path)
{
    file_path_ = file_path;
    // Filled apart from rows_, so that a file that turns out damaged halfway leaves no partial
    // rows in the table.
    std::vector<ScoreEntry> rows;
    std::string error;
    const ProfileFileResult read = read_profile_file(
        file_path_, [&rows](io::IStream& in) { read_score_rows(in, rows); }, &error);
    if (read == ProfileFileResult::read)
    {
        rows_ = std::move(rows);
        return;
    }
    // Only a damaged file gives a notice; any other failed read falls back to the defaults without
    // one.
    if (read == ProfileFileResult::damaged)
        set_aside_notice_ = error;
    load_defaults(name, defaults_path);
    save();
}

std::string ScoreTable::take_set_aside_notice()
{
    return std::exchange(set_aside_notice_, std::string());
}

void ScoreTable::load_defaults(const std::string& name, const std::string& defaults_path)
{
    rows_.clear();
    lumo::xml::Document document;
    if (!document.load(defaults_path))
    {
        default_warning_log.line_named("scores")
            << "score table \"" << name << "\": no default rows in \"" << defaults_path << "\"";
        return;
    }
    const lumo::xml::Node::Ptr node = document.find_node("root/scores/" + name);
    if (!node)
        return;
    for (const lumo::xml::Node::Ptr& child : node->children())
    {
        const lumo::xml::Attribute* player = child->find_attribute("name");
        const lumo::xml::Attribute* days = child->find_attribute("days");
        const lumo::xml::Attribute* money = child->find_attribute("money");
        if (!player || !days || !money)
            continue;
        // Placed one by one, so the document need not be sorted. With the mark false, a default
        // row is never replaced by a later result of the same name.
        place({Zest::WStringToString(player->value()), days->value_int(), money->value_int(), false});
    }
}

bool ScoreTable::save() const
{
    if (file_path_.empty())
        return false;
    return write_profile_file(file_path_, [this](io::OStream& out) { write_score_rows(out, rows_); });
}

bool ScoreTable::save_for_user(const std::string& /*user_name*/) const
{
    return save();
}

int ScoreTable::insert(const ScoreEntry& entry)
{
    const int result = place(entry);
    save();
    return result;
}

int ScoreTable::place(const ScoreEntry& entry)
{
    // Removed before the search, so that the replaced row neither takes up one of the ten places
    // nor shifts the index returned.
    std::erase_if(rows_, [&entry](const ScoreEntry& row) { return row.is_new && row.name == entry.name; });
    const int64_t days = rank_days(entry.days);
    size_t index = 0;
    // Walks past each row at least as good. With rows of 10 days and 500 money, then 12 days and
    // 900, a result of 12 days and 950 stops at index 1, while 12 days and 900 goes to index 2.
    while (index < rows_.size() &&
           !(days < rank_days(rows_[index].days) ||
             (days == rank_days(rows_[index].days) && rows_[index].money < entry.money)))
        ++index;
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(index), entry);
    // In a full table a result worse than all ten rows is inserted at index 10, cut off again here
    // and reported as -1.
    if (rows_.size() > static_cast<size_t>(max_rows))
        rows_.resize(max_rows);
    return index < static_cast<size_t>(max_rows) ? static_cast<int>(index) : -1;
}

} // namespace tavok::sunvale
