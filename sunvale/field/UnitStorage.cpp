/*
 * Runs a row of storage units that are gained one after the other at places listed in the location
 * data. last_unit_ is the index of the newest unit, -1 for none, and units 0 to last_unit_ have a
 * picture each. Changing the count remakes the pictures and notifies the inventory; one overall
 * fill, held goods over capacity, is then spread across the units from the first on. The saved
 * record holds the index, the fill and the limit, while the places are loaded afresh.
 */
#include "sunvale/field/UnitStorage.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/xml/Document.h"
#include "sunvale/field/FarmField.h"
#include "sunvale/field/FillProgressImage.h"
#include "sunvale/field/LocationValues.h"
#include "sunvale/images/GameDocuments.h"
#include "tavok/error/ReportThrow.h"
#include "tavok/io/StreamFunctions.h"

#include <cmath>

namespace tavok::sunvale
{
namespace
{
constexpr int32_t unit_storage_record_version = 2;

lumo::Skin& unit_storage_skin()
{
    // A missing skin is an error here, not an empty picture; rebuild_units asks only when there is
    // a unit to make, so an empty storage loads without a skin.
    lumo::Skin* skin = lumo::skin();
    if (!skin)
        throw_runtime_error(SourceLocation::here(), "Storage pictures asked for before the skin exists");
    return *skin;
}
} // namespace

UnitStorage::UnitStorage(FarmField* farm, const Kind& kind) : farm_(farm), kind_(kind) {}

UnitStorage::~UnitStorage() = default;

int UnitStorage::draw_order() const
{
    if (units_.empty())
        return 0;
    // The whole row sorts as one object, by the bottom edge of its last unit.
    const FillProgressImage& last = *units_.back();
    return last.position().y() + last.dimensions().height();
}

void UnitStorage::draw(Zest::Graphics* graphics)
{
    for (const std::shared_ptr<FillProgressImage>& unit : units_)
        unit->draw(graphics);
}

void UnitStorage::clear()
{
    last_unit_ = -1;
    places_.clear();
    units_.clear();
}

void UnitStorage::add_place(const std::string& object, const math::Point2<int>& position, int progress_height,
                            int capacity, int price)
{
    places_.push_back({object, position, progress_height, capacity, price});
}

bool UnitStorage::can_add_unit() const
{
    return last_unit_ + 1 < static_cast<int>(places_.size());
}

int UnitStorage::next_unit_price() const
{
    // The next unit stands at last_unit_ + 1, which is 0 for an empty storage; 0 is returned when
    // the places are used up.
    return can_add_unit() ? places_[static_cast<std::size_t>(last_unit_ + 1)].price : 0;
}

int UnitStorage::max_units() const
{
    return std::min(limit_, static_cast<int>(places_.size()));
}

void UnitStorage::add_unit()
{
    if (!can_add_unit())
        return;
    if (last_unit_ >= 0)
        farm_->hide_dynamic_obstacle(places_[static_cast<std::size_t>(last_unit_)].object);
    // Must be raised before the rebuild, which makes the units up to this index. The fill is not
    // worked out anew here: the larger row shows the old fraction until update_fill runs.
    ++last_unit_;
    rebuild_units();
    notify_inventory();
}

void UnitStorage::set_max_units(int count)
{
    limit_ = count;
    // Lowering the limit below the owned count takes units away, and with them goods that no
    // longer fit; raising it adds no unit.
    if (count < unit_count())
        set_unit_count(count);
}

void UnitStorage::set_unit_count(int count)
{
    // Turns a count into an index held between -1 and the last place: with 5 places, 3 gives 2, 9
    // gives 4, and 0 or less gives -1.
    last_unit_ = std::max(-1, std::min(count, static_cast<int>(places_.size())) - 1);
    rebuild_units();
    // Measured after the rebuild, because capacity() counts the units that now stand. With 50 held
    // and room for 40, 10 are given up.
    const int excess = held() - capacity();
    if (excess > 0)
        give_up(excess);
    notify_inventory();
}

int UnitStorage::capacity() const
{
    int total = 0;
    for (std::size_t i = 0; i < units_.size() && i < places_.size(); ++i)
        total += places_[i].capacity;
    return total;
}

void UnitStorage::update_fill()
{
    const int room = capacity();
    // Without units there is no room: empty, not a division by zero.
    float fill = room > 0 ? static_cast<float>(held()) / static_cast<float>(room) : 0.0f;
    // With 50 held and room for 40 the fill is 1.25, or 1 when the kind clamps it. Unclamped,
    // fill_ keeps the excess, though distribute still shows no unit above full.
    if (kind_.clamp_fill)
        fill = std::clamp(fill, 0.0f, 1.0f);
    fill_ = fill;
    distribute(fill_);
}

float UnitStorage::unit_fill(unsigned index)
{
    // Brings all units up to date first, so the answer fits what is held now and not the last
    // drawn state.
    update_fill();
    return index < units_.size() ? units_[index]->fill() : 0.0f;
}

int UnitStorage::unit_capacity(unsigned index) const
{
    return index < places_.size() ? places_[index].capacity : 0;
}

math::Dimensions2<int> UnitStorage::last_unit_size() const
{
    return units_.empty() ? math::Dimensions2<int>() : units_.back()->dimensions();
}

void UnitStorage::distribute(float fill)
{
    if (units_.empty())
        return;
    // Each unit stands for an equal part of the fill, whatever its own capacity. Two units at 0.75
    // have a share of 0.5: the first is full, 0.25 is left, and the second shows 0.25 / 0.5 = 0.5.
    const double share = 1.0 / static_cast<double>(units_.size());
    float left = fill;
    for (const std::shared_ptr<FillProgressImage>& unit : units_)
    {
        unit->set_fill(left > share ? 1.0f : static_cast<float>(left / share));
        left = std::max(0.0f, left - static_cast<float>(share));
    }
}

void UnitStorage::rebuild_units()
{
    // An index beyond the places leaves the present units untouched; the loop below would read
    // past the end of places_.
    if (last_unit_ >= static_cast<int>(places_.size()))
        return;
    units_.clear();
    if (last_unit_ < 0)
        return;
    lumo::Skin& skin = unit_storage_skin();
    for (int i = 0; i <= last_unit_; ++i)
    {
        const Place& place = places_[static_cast<std::size_t>(i)];
        const std::string root = kind_.skin_root + place.object;
        auto unit = std::make_shared<FillProgressImage>(skin.image(root + kind_.back_picture),
                                                        skin.image(root + kind_.content_picture),
                                                        skin.image(root + "/mask"), place.progress_height);
        unit->set_position(place.position);
        farm_->show_dynamic_obstacle(place.object);
        units_.push_back(std::move(unit));
    }
    // The new pictures start at fill 0, so the known level has to be handed out again.
    distribute(fill_);
}

void UnitStorage::write(io::OStream& out) const
{
    io::write_int(out, unit_storage_record_version);
    io::write_int(out, int32_t(last_unit_));
    io::write_int(out, fill_);
    io::write_int(out, int32_t(limit_));
}

void UnitStorage::read(io::IStream& in)
{
    int32_t version = 0;
    int32_t last_unit = -1;
    float fill = 0;
    // Starts from the present limit, which therefore stays in force for records before version 2,
    // as they hold none.
    int32_t limit = limit_;
    io::read_int(in, version);
    io::read_int(in, last_unit);
    if (version == 0)
    {
        // The places were saved once; they come from the location data now.
        uint32_t count = 0;
        io::detail::read_count(in, count, true);
        // The values are dropped, but they must be read through to reach the fill behind them.
        // Testing the stream on each round ends the loop early when the count is larger than the
        // data.
        for (uint32_t i = 0; i < count && in.ok(); ++i)
        {
            int32_t place_version = 0;
            std::string object;
            math::Point2<int> position;
            int32_t numbers[3] = {};
            io::read_int(in, place_version);
            io::read_string(in, object);
            io::read_raw8(in, position);
            for (int32_t& number : numbers)
                io::read_int(in, number);
        }
    }
    io::read_int(in, fill);
    if (version > 1)
        io::read_int(in, limit);
    if (!in.ok())
        return;
    // Members are assigned only below this test, so a refused record changes nothing in the
    // storage.
    if (version < 0 || version > unit_storage_record_version || last_unit < -1)
    {
        // Widened to 64 bits before adding 1, since the largest 32-bit index would overflow.
        in.fail_format("Storage record of version " + std::to_string(version) + " owns " +
                       std::to_string(int64_t{last_unit} + 1) + " units");
        return;
    }
    last_unit_ = last_unit;
    // An infinite or NaN fill would otherwise be passed on to the unit pictures.
    fill_ = std::isfinite(fill) ? fill : 0.0f;
    limit_ = limit;
    // The places must be there before rebuild_units looks them up by index; after_read runs in
    // between, before any picture is made.
    load_places();
    after_read();
    rebuild_units();
}

void UnitStorage::load_places()
{
    places_.clear();
    const lumo::xml::Node::Ptr list =
        location_document(farm_->location_name())->find_node(kind_.location_node);
    if (!list)
        return;
    for (const lumo::xml::Node::Ptr& child : list->children())
    {
        // A node lacking one of the five attributes is left out and later ones move up, so
        // last_unit_ in a saved game counts accepted nodes only.
        if (!has_value(*child, "object") || !has_value(*child, "position") ||
            !has_value(*child, "progress_height") || !has_value(*child, "capacity") ||
            !has_value(*child, "price"))
            continue;
        add_place(text_value(*child, "object"), int_pair(*child, "position").value_or(math::Point2<int>()),
                  int_value(*child, "progress_height"), int_value(*child, "capacity"),
                  int_value(*child, "price"));
    }
}

} // namespace tavok::sunvale
