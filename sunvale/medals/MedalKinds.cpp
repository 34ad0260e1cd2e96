/*
 * Defines how the medal kinds are stored and made. One table of keys and makers sets their order:
 * medal_keys copies the keys from it, and create_missing_medals walks it to fill the gaps in a
 * profile. A record opens with the kind's version, then the base part, then any counter, and each
 * read must follow its write field by field.
 */
#include "sunvale/medals/MedalKinds.h"

#include "tavok/io/StreamFunctions.h"
#include "tavok/object/Factory.h"

#include <functional>

namespace tavok::sunvale
{
namespace
{

constexpr int32_t kind_version = 0;

// Each kind in the kinds() table also has a factory here, named by its qualified class name with
// the word "class" in front.
const Factory<FastReactionMedal> fast_reaction_factory("class tavok::sunvale::FastReactionMedal");
const Factory<DontHitVegetationMedal> dont_hit_factory("class tavok::sunvale::DontHitVegetationMedal");
const Factory<DontDieVegetationMedal> dont_die_factory("class tavok::sunvale::DontDieVegetationMedal");
const Factory<BugKillMedal> bug_kill_factory("class tavok::sunvale::BugKillMedal");
const Factory<TargetClicksMedal> target_clicks_factory("class tavok::sunvale::TargetClicksMedal");
const Factory<GameCompleteMedal> game_complete_factory("class tavok::sunvale::GameCompleteMedal");
const Factory<GameWinMedal> game_win_factory("class tavok::sunvale::GameWinMedal");
const Factory<BouqetMedal> bouqet_factory("class tavok::sunvale::BouqetMedal");
const Factory<TradeMedal> trade_factory("class tavok::sunvale::TradeMedal");
const Factory<GatherProductMedal> gather_product_factory("class tavok::sunvale::GatherProductMedal");
const Factory<DragonMedal> dragon_factory("class tavok::sunvale::DragonMedal");

struct KindMaker
{
    const char* key;
    std::function<std::shared_ptr<Medal>()> make;
};

// The key can be kept as a bare pointer because each key() returns a string literal.
template <class Kind> KindMaker maker()
{
    return {Kind::key(), [] { return std::make_shared<Kind>(); }};
}

// The order in which a profile gets its medals.
const std::vector<KindMaker>& kinds()
{
    static const std::vector<KindMaker> table = {
        maker<FastReactionMedal>(),
        maker<DontHitVegetationMedal>(),
        maker<TargetClicksMedal>(),
        maker<GameCompleteMedal>(),
        maker<DontDieVegetationMedal>(),
        maker<BugKillMedal>(),
        maker<GameWinMedal>(),
        maker<BouqetMedal>(),
        maker<TradeMedal>(),
        maker<GatherProductMedal>(),
        maker<DragonMedal>(),
    };
    return table;
}

// The number is read only to move the stream on to the base part; its value is not used.
void read_kind_version(io::IStream& in)
{
    int32_t version = 0;
    io::read_int(in, version);
}

} // namespace

template <class Kind> void PlainMedal<Kind>::write(io::OStream& out) const
{
    io::write_int(out, kind_version);
    write_base(out);
}

template <class Kind> void PlainMedal<Kind>::read(io::IStream& in)
{
    read_kind_version(in);
    read_base(in);
}

// The template's write and read are defined in this source file, so they must be instantiated here
// for other files to link. Another plain kind needs its own line.
template class PlainMedal<GameCompleteMedal>;
template class PlainMedal<GameWinMedal>;

void CountingMedal::write(io::OStream& out) const
{
    io::write_int(out, kind_version);
    write_base(out);
    io::write_int(out, count_);
}

void CountingMedal::read(io::IStream& in)
{
    read_kind_version(in);
    read_base(in);
    io::read_int(in, count_);
}

// The failed flag is stored with the count, so a day spoiled by a miss is still spoiled after a
// reload.
void TargetClicksMedal::write(io::OStream& out) const
{
    io::write_int(out, kind_version);
    write_base(out);
    io::write_int(out, count_);
    io::write_bool(out, failed_);
}

void TargetClicksMedal::read(io::IStream& in)
{
    read_kind_version(in);
    read_base(in);
    io::read_int(in, count_);
    io::read_bool(in, failed_);
}

// A kind missing from an older list goes to the end, so that list's order can differ from the
// table's. A second call adds nothing.
void create_missing_medals(Medals& medals)
{
    for (const KindMaker& kind : kinds())
        if (!find_medal(medals, kind.key))
            medals.push_back(kind.make());
}

const std::vector<std::string>& medal_keys()
{
    static const std::vector<std::string> keys = []
    {
        std::vector<std::string> made;
        for (const KindMaker& kind : kinds())
            made.emplace_back(kind.key);
        return made;
    }();
    return keys;
}

} // namespace tavok::sunvale
