/*
 * Stores, restores and raises medals, and looks them up by key in a profile's list. Each record is
 * read back in the order it was written, with a version word first.
 */
#include "sunvale/medals/Medal.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "tavok/io/StreamFunctions.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{

constexpr int32_t base_version = 0;
constexpr int32_t list_version = 0;

} // namespace

void Medal::write(io::OStream& out) const
{
    write_base(out);
}

void Medal::read(io::IStream& in)
{
    read_base(in);
}

void Medal::write_base(io::OStream& out) const
{
    io::write_int(out, base_version);
    io::write_string(out, name_);
    io::write_int(out, level_);
    io::write_bool(out, raised_);
}

// The stored name replaces the one given at construction, and find_medal goes by it from then on.
// A stored level of 3 for a medal with one level becomes 1; the inner max keeps a negative maximum
// from turning into a huge unsigned number.
void Medal::read_base(io::IStream& in)
{
    int32_t version = 0;
    io::read_int(in, version);
    io::read_string(in, name_);
    io::read_int(in, level_);
    io::read_bool(in, raised_);
    // No level beyond the last one exists, so a stored one is taken as the last.
    level_ = std::min(level_, static_cast<unsigned>(std::max(max_level(), 0)));
}

// For the key bug_kill at level 2 the path is "root/medals/@bug_kill_2".
std::wstring Medal::description() const
{
    const std::string path = "root/medals/@" + name_ + "_" + std::to_string(level_);
    if (const lumo::Skin* skin = lumo::skin())
        return skin->text(path);
    return std::wstring(path.begin(), path.end());
}

// From level 2 of 3 the first call gives 3 and true, the next one false.
bool Medal::raise_level()
{
    if (!can_rise())
        return false;
    ++level_;
    raised_ = true;
    return true;
}

std::shared_ptr<Medal> find_medal(const Medals& medals, const std::string& key)
{
    for (const auto& medal : medals)
        if (medal && medal->name() == key)
            return medal;
    return {};
}

// Later entries with the same key stay in the list.
void remove_medal(Medals& medals, const std::string& key)
{
    const auto found = std::find_if(medals.begin(), medals.end(),
                                    [&key](const auto& medal) { return medal && medal->name() == key; });
    if (found != medals.end())
        medals.erase(found);
}

io::OStream& write_medals(io::OStream& out, const Medals& medals)
{
    io::write_int(out, list_version);
    return io::write_shared_ptr_vector(out, medals);
}

io::IStream& read_medals(io::IStream& in, Medals& medals)
{
    int32_t version = 0;
    io::read_int(in, version);
    io::read_shared_ptr_vector(in, medals);
    std::erase(medals, nullptr);
    return in;
}

} // namespace tavok::sunvale
