#pragma once

#include "tavok/io/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace tavok::sunvale
{

// An award with levels that the profile keeps across games: its key, the levels won (0: none
// yet) and whether the level rose since the trophy room last showed it. Each kind adds its own
// counter, which a medal manager advances from the game's events.
class Medal : public io::Object
{
public:
    ~Medal() override = default;

    // The kind's version word, then the base part: version 0, name, level and the raised byte.
    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;

    virtual int max_level() const = 0;
    // The skin text "root/medals/@<key>_<level>"; its path when the skin has none.
    virtual std::wstring description() const;

    const std::string& name() const { return name_; }
    unsigned level() const { return level_; }
    bool raised() const { return raised_; }
    // Whether another level can still be won.
    bool can_rise() const { return level_ < static_cast<unsigned>(max_level()); }
    // One level more, marked raised; false, changing nothing, at the highest level already (a
    // key queued twice must not carry a medal past it).
    bool raise_level();
    void clear_raised() { raised_ = false; }

protected:
    explicit Medal(std::string name) : name_(std::move(name)) {}
    Medal(const Medal&) = default;
    Medal& operator=(const Medal&) = default;

    // The base part alone, for the kinds' records.
    void write_base(io::OStream& out) const;
    void read_base(io::IStream& in);

private:
    bool raised_ = true;
    std::string name_;
    unsigned level_ = 0;
};

using Medals = std::vector<std::shared_ptr<Medal>>;

// The eleven keys in the order a profile gets its medals.
const std::vector<std::string>& medal_keys();
// The first medal of the key, or empty.
std::shared_ptr<Medal> find_medal(const Medals& medals, const std::string& key);
// Erases the first medal of the key, if any.
void remove_medal(Medals& medals, const std::string& key);
// Appends a new medal of every kind the list lacks, in the kinds' order.
void create_missing_medals(Medals& medals);

// The profile's medal list: version 0 and the medals as shared objects of their kinds. Reading
// drops empty entries; a record of another type fails the stream.
io::OStream& write_medals(io::OStream& out, const Medals& medals);
io::IStream& read_medals(io::IStream& in, Medals& medals);

} // namespace tavok::sunvale
