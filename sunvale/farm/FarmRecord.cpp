/*
 * Saves a farm to a binary stream and rebuilds it from one. Writing lays the farm's fields out in
 * one fixed order behind a version number, and reading takes them back in that same order, so the
 * two sides must change together. Counts and several values are checked as they come in, and bad
 * data ends the load with an exception. Once the record is read, the farm is completed from its
 * location's data file: beds are loaded, static obstacles merged, dynamic ones registered and
 * power-up levels loaded last. That order matters because the restored grid already counts cells
 * that beds and obstacles occupy.
 */
#include "sunvale/farm/FarmRecord.h"

#include "lumo/xml/Document.h"
#include "lumo/xml/Node.h"
#include "sunvale/bouquets/Bouquet.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farm/FarmDataError.h"
#include "sunvale/farm/FarmPicture.h"
#include "sunvale/farm/FarmPowerUp.h"
#include "sunvale/farmscreens/WellControl.h"
#include "sunvale/field/Controller.h"
#include "sunvale/field/LocationValues.h"
#include "sunvale/field/Obstacle.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/items/DroppedItem.h"
#include "sunvale/items/Product.h"
#include "sunvale/items/QuestItem.h"
#include "sunvale/pests/Bug.h"
#include "sunvale/pests/BugArriver.h"
#include "sunvale/plants/FlyingProduct.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/settings/FileLocations.h"
#include "tavok/io/Failure.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/io/StreamFunctions.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{

// Written at the head of each record. A field added to the layout needs a higher number here and a
// matching version test in read, or older saves would be read out of step from that field on.
constexpr int32_t farm_version = 4;
// Earlier builds wrote the same layout under 5; such saves still read.
constexpr int32_t farm_version_read = 5;

// Marks the stream as failed as well as throwing, so the fault can also be seen on the stream. It
// never returns, which lets callers use the checked value straight after the call without an else.
[[noreturn]] void refuse(io::IStream& in, const std::string& message)
{
    in.fail_format(message);
    throw io::Failure(message.c_str());
}

// Turns a failed stream state into an exception. Call it before a value just read decides
// anything, such as a branch, a size or a map key.
void require_ok(io::IStream& in)
{
    if (!in.ok())
        throw io::Failure("the saved farm ends early or is damaged");
}

// Reads the length that stands before each list and refuses one the stream cannot hold, so a
// damaged count does not lead to a huge allocation or a very long loop.
int32_t read_count(io::IStream& in, const char* what)
{
    int32_t count = 0;
    io::read_int(in, count);
    require_ok(in);
    // The sign is tested before the cast: -1 as uint64_t would become 18446744073709551615.
    if (count < 0 || !in.can_hold(static_cast<uint64_t>(count)))
        refuse(in,
               std::string("bad count of ") + what + " (" + std::to_string(count) + ") in the saved farm");
    return count;
}

// Writes the count, then each key with its item in ascending key order; read_items expects exactly
// this shape.
template <class Item>
void write_items(io::OStream& out, const std::map<int32_t, std::shared_ptr<Item>>& items)
{
    io::write_int(out, static_cast<int32_t>(items.size()));
    for (const auto& [key, item] : items)
    {
        io::write_int(out, key);
        io::write_shared_ptr(out, item);
    }
}

// Replaces the whole map. Null items are refused, so code that walks the map later need not expect
// them from a save. If a key comes twice, the later item wins and the map ends up smaller than the
// count.
template <class Item>
void read_items(io::IStream& in, std::map<int32_t, std::shared_ptr<Item>>& items, const char* what)
{
    items.clear();
    const int32_t count = read_count(in, what);
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t key = 0;
        std::shared_ptr<Item> item;
        io::read_int(in, key);
        io::read_shared_ptr(in, item);
        // Checked before the null test, so that a record cut short is reported as damaged and not
        // as holding an empty entry.
        require_ok(in);
        if (!item)
            refuse(in, std::string("an empty entry of ") + what + " in the saved farm");
        items[key] = item;
    }
}

void write_ridges(io::OStream& out, const std::vector<std::shared_ptr<Ridge>>& ridges)
{
    io::write_int(out, static_cast<int32_t>(ridges.size()));
    for (const std::shared_ptr<Ridge>& ridge : ridges)
        ridge->write(out);
}

// The beds are only read here; complete() ties them to the farm later, when the location is known
// and the grid is back.
void read_ridges(io::IStream& in, std::vector<std::shared_ptr<Ridge>>& ridges)
{
    ridges.clear();
    const int32_t count = read_count(in, "ridges");
    for (int32_t i = 0; i < count; ++i)
    {
        auto ridge = std::make_shared<Ridge>();
        ridge->read(in);
        require_ok(in);
        ridges.push_back(ridge);
    }
}

// Only real pests have a record; the farm holds no other kind in play.
void write_bugs(io::OStream& out, const std::list<std::shared_ptr<FarmPest>>& pests)
{
    // Collected first because the count precedes the records and must match them: of five pests
    // with one whose as_bug() is null, the count written is 4.
    std::vector<const Bug*> bugs;
    for (const std::shared_ptr<FarmPest>& pest : pests)
        if (const Bug* bug = pest->as_bug())
            bugs.push_back(bug);
    io::write_int(out, static_cast<int32_t>(bugs.size()));
    for (const Bug* bug : bugs)
        Bug::write(out, *bug);
}

void write_strings(io::OStream& out, const std::vector<std::string>& texts)
{
    io::write_int(out, static_cast<int32_t>(texts.size()));
    for (const std::string& text : texts)
        io::write_string(out, text);
}

// The vector is sized at once, which is acceptable only because read_count has already bounded the
// number. One check after the loop covers all the strings.
std::vector<std::string> read_strings(io::IStream& in, const char* what)
{
    std::vector<std::string> texts(static_cast<std::size_t>(read_count(in, what)));
    for (std::string& text : texts)
        io::read_string(in, text);
    require_ok(in);
    return texts;
}

} // namespace

io::OStream& FarmRecord::write(io::OStream& out, const Farm& farm)
{
    const DayClock& clock = farm.clock_;
    io::write_int(out, farm_version);
    io::write_string(out, farm.location_);
    // These are floats, and read takes them back into floats. Their order is also the argument
    // order of DayClock::restore.
    for (const float value :
         {clock.day_length(), clock.min_time(), clock.max_time(), clock.inc_time(), clock.time_left()})
        io::write_int(out, value);
    // Two placeholder values that read takes and drops. They must stay, or everything after them
    // would shift.
    io::write_int(out, int32_t{0});
    io::write_int(out, int32_t{0});
    out << farm.way_map_;
    const BouquetOrders& orders = farm.bouquet_orders_;
    io::write_int(out, static_cast<int32_t>(orders.orders_.size()));
    for (const Bouquet& order : orders.orders_)
        write_bouquet(out, order);
    io::write_int(out, int32_t{orders.next_bouquet_});
    BugArriver::write(out, *farm.bug_arriver_);
    write_inventory_manager(out, farm.inventory_);
    out << farm.controllers_;
    io::write_int(out, static_cast<int32_t>(farm.flying_products_.size()));
    for (const std::shared_ptr<FlyingProduct>& flying : farm.flying_products_)
        flying->write(out);
    farm.water_storage_.write(out);
    farm.product_storage_.write(out);
    // The owl first, then the altar, neptun, the horn and the clock: the slots' order.
    for (const std::shared_ptr<FarmPowerUp>& power_up : farm.power_ups_)
        power_up->write(out);
    io::write_int(out, farm.bug_speed_factor_);
    write_items(out, farm.quest_items_);
    write_items(out, farm.dropped_items_);
    io::write_bool(out, farm.weather_chosen_);
    io::write_int(out, farm.whether_kind_);
    write_strings(out, farm.buy_vegetations_);
    io::write_bool(out, farm.well_enabled_);
    io::write_bool(out, farm.buy_water_enabled_);
    io::write_bool(out, farm.farm_enabled_);
    farm.auto_bouquet_level_.write(out);
    farm.marks_obstacle_.write(out);
    // Kept apart from the orders written above, since read expects it at this place and only from
    // version 3 on.
    io::write_string_set(out, orders.products_in_stock_);
    // The flag tells read_well whether a well's record follows; the count after it is written
    // either way.
    io::write_bool(out, farm.well_control_ != nullptr);
    if (farm.well_control_)
        farm.well_control_->write_well(out);
    io::write_int(out, farm.well_count_);
    write_bugs(out, farm.bugs_);
    io::write_int(out, static_cast<int32_t>(farm.obstacles_.size()));
    for (const std::shared_ptr<Obstacle>& obstacle : farm.obstacles_)
        out << *obstacle;
    write_ridges(out, farm.ridges_);
    write_ridges(out, farm.buyable_ridges_);
    write_ridges(out, farm.locked_ridges_);
    // The day count is read from version 2 on and the three combo values from version 4 on.
    io::write_int(out, farm.day_count_);
    io::write_int(out, farm.combo_timer_);
    io::write_int(out, farm.combo_time_);
    io::write_int(out, farm.combo_count_);
    return out;
}

// Overwrites the farm in place and can throw at almost any step, leaving it half old and half new,
// so a farm whose read failed must not be played on. The pest arriver and the power-ups must
// already exist: their records are read into the present objects.
io::IStream& FarmRecord::read(io::IStream& in, Farm& farm)
{
    int32_t version = 0;
    io::read_int(in, version);
    require_ok(in);
    // Versions 0 to 5 pass; 5 meets every version test below just as 4 does.
    if (version < 0 || version > farm_version_read)
        refuse(in, "unknown farm record version " + std::to_string(version));
    io::read_string(in, farm.location_);
    require_ok(in);
    // The name reaches the location file's path.
    if (!is_plain_name(farm.location_))
        refuse(in, "bad location \"" + farm.location_ + "\" in the saved farm");
    farm.load_pictures();
    float times[5] = {};
    for (float& value : times)
        io::read_int(in, value);
    farm.clock_.restore(times[0], times[1], times[2], times[3], times[4]);
    int32_t reserved = 0;
    io::read_int(in, reserved);
    io::read_int(in, reserved);
    in >> farm.way_map_;
    require_ok(in);
    BouquetOrders& orders = farm.bouquet_orders_;
    const int32_t order_count = read_count(in, "bouquet orders");
    // The basket keeps pointers to the orders: there are never more than four.
    if (order_count > 4)
        refuse(in, "bad count of bouquet orders (" + std::to_string(order_count) + ") in the saved farm");
    // Cleared before resizing so that each order starts fresh and nothing of a former one
    // survives.
    orders.orders_.clear();
    orders.orders_.resize(static_cast<std::size_t>(order_count));
    for (Bouquet& order : orders.orders_)
    {
        read_bouquet(in, order);
        require_ok(in);
    }
    int32_t next_bouquet = 0;
    io::read_int(in, next_bouquet);
    // A negative index is raised to zero, so -3 becomes 0.
    orders.next_bouquet_ = std::max(next_bouquet, 0);
    BugArriver::read(in, *farm.bug_arriver_);
    require_ok(in);
    read_inventory_manager(in, farm.inventory_);
    in >> farm.controllers_;
    require_ok(in);
    farm.flying_products_.clear();
    const int32_t flying = read_count(in, "flying products");
    for (int32_t i = 0; i < flying; ++i)
    {
        auto product = std::make_shared<FlyingProduct>();
        product->read(in);
        require_ok(in);
        farm.flying_products_.push_back(product);
    }
    farm.water_storage_.read(in);
    farm.product_storage_.read(in);
    // The record holds no count of power-ups, so the farm must have as many, in the same order, as
    // when it was saved.
    for (const std::shared_ptr<FarmPowerUp>& power_up : farm.power_ups_)
    {
        power_up->read_record(in);
        require_ok(in);
    }
    io::read_int(in, farm.bug_speed_factor_);
    read_items(in, farm.quest_items_, "quest items");
    read_items(in, farm.dropped_items_, "dropped items");
    io::read_bool(in, farm.weather_chosen_);
    io::read_int(in, farm.whether_kind_);
    require_ok(in);
    // Only 0, 1 and 2 are accepted; 3 or -1 ends the load.
    if (farm.whether_kind_ < 0 || farm.whether_kind_ > 2)
        refuse(in, "bad weather " + std::to_string(farm.whether_kind_) + " in the saved farm");
    farm.buy_vegetations_ = read_strings(in, "shop plants");
    io::read_bool(in, farm.well_enabled_);
    io::read_bool(in, farm.buy_water_enabled_);
    io::read_bool(in, farm.farm_enabled_);
    // The farm's own location's level table, not that of the location current while loading.
    farm.auto_bouquet_level_.bind_location(farm.location_);
    if (version >= 1)
        farm.auto_bouquet_level_.read(in);
    // The entries come from the location's data again; only the shown one is in the record.
    in >> farm.marks_obstacle_;
    require_ok(in);
    if (version >= 3)
        io::read_string_set(in, orders.products_in_stock_);
    read_well(in, farm);
    farm.bugs_.clear();
    const int32_t bugs = read_count(in, "pests");
    for (int32_t i = 0; i < bugs; ++i)
    {
        auto bug = std::make_shared<Bug>(&farm);
        Bug::read(in, *bug);
        require_ok(in);
        farm.bugs_.push_back(bug);
    }
    farm.obstacles_.clear();
    const int32_t obstacles = read_count(in, "obstacles");
    for (int32_t i = 0; i < obstacles; ++i)
    {
        auto obstacle = std::make_shared<Obstacle>();
        in >> *obstacle;
        require_ok(in);
        farm.obstacles_.push_back(obstacle);
    }
    read_ridges(in, farm.ridges_);
    read_ridges(in, farm.buyable_ridges_);
    read_ridges(in, farm.locked_ridges_);
    // A version 3 record gives the day count here but no combo values, which then stay as the farm
    // had them.
    if (version >= 2)
        io::read_int(in, farm.day_count_);
    if (version >= 4)
    {
        io::read_int(in, farm.combo_timer_);
        io::read_int(in, farm.combo_time_);
        io::read_int(in, farm.combo_count_);
    }
    require_ok(in);
    // Runs last, as it needs the location, the grid, the beds and the obstacles from the record.
    complete(farm);
    return in;
}

// The old well is dropped first, and the new one reaches the farm only when its record has been
// read whole, so a failure leaves no half-read well behind.
void FarmRecord::read_well(io::IStream& in, Farm& farm)
{
    bool has_well = false;
    io::read_bool(in, has_well);
    require_ok(in);
    farm.well_control_.reset();
    if (has_well)
    {
        auto well = std::make_unique<WellControl>(&farm);
        well->read_well(in);
        require_ok(in);
        farm.well_control_ = std::move(well);
    }
    io::read_int(in, farm.well_count_);
    require_ok(in);
}

// Joins the restored state with the location's data. Throws FarmDataError when the location file
// is damaged or missing or its picture cannot be used.
void FarmRecord::complete(Farm& farm)
{
    for (auto* list : {&farm.ridges_, &farm.buyable_ridges_, &farm.locked_ridges_})
        for (const std::shared_ptr<Ridge>& ridge : *list)
        {
            // The grid record already counts the installed beds' cells.
            ridge->set_installed(false);
            ridge->load(&farm);
            // Set only after loading, and only for the beds in ridges_; buyable and locked beds
            // stay uninstalled.
            ridge->set_installed(list == &farm.ridges_);
            // The plant gets a plain pointer to its bed. It stays valid when the vector grows,
            // because the bed itself lives behind a shared pointer.
            if (list == &farm.ridges_ && ridge->vegetation())
                ridge->vegetation()->set_ridge(ridge.get());
        }
    farm.bouquet_orders_.load(farm.location_);

    const std::string file = location_file_path(farm.location_);
    const lumo::xml::Document* document = location_document(farm.location_);
    if (!document->load_error().empty())
        throw FarmDataError(file, lumo::xml::damaged_file_words);
    if (location_file_missing(farm.location_))
        throw FarmDataError(file, "the file is missing");
    require_farm_picture(farm.location_);
    if (const lumo::xml::Node::Ptr node = document->find_node("farm"))
    {
        farm.clock_.apply_fixed_time(*node);
        // The record holds the static obstacles already: one the data has gained joins, one it
        // has kept stays once, so saving and loading never doubles an obstacle or its cells.
        for (const lumo::xml::Node::Ptr& child : node->children())
            if (child->name() == "obstacle")
            {
                const std::shared_ptr<Obstacle> obstacle = Obstacle::from_node(*child);
                // Compared by value, since an obstacle just built from the data never shares a
                // pointer with a restored one. With three in the record and the same three plus a
                // new one in the data, only the new one is added. One that the data no longer
                // lists stays, as nothing here removes it.
                if (std::none_of(farm.obstacles_.begin(), farm.obstacles_.end(),
                                 [&](const auto& held) { return *held == *obstacle; }))
                    farm.add_obstacle(obstacle);
            }
    }
    read_dynamic_obstacles(farm);
    // After the grid and the obstacles: a bought power-up takes its cells back once.
    for (const std::shared_ptr<FarmPowerUp>& power_up : farm.power_ups_)
        power_up->load_level();
}

// Takes from the location's data what the record does not restore: named obstacles, the well and
// pail item names, and the prizes.
void FarmRecord::read_dynamic_obstacles(Farm& farm)
{
    if (const lumo::xml::Node::Ptr node = location_document(farm.location_)->find_node("farm"))
        for (const lumo::xml::Node::Ptr& child : node->children())
        {
            // An entry without a name is skipped, as the name is the key it is registered, hidden
            // and shown by.
            if (child->name() == "dynamic_obstacle" && has_value(*child, "name"))
            {
                const std::string name = text_value(*child, "name");
                const std::shared_ptr<Obstacle> obstacle = Obstacle::from_node(*child);
                farm.set_dynamic_obstacle(name, obstacle);
                // The value is a second name for the same obstacle. With name "log" and removed
                // "stump", a successful hide of "log" enters the obstacle as "stump" and shows it;
                // "log" is erased whether or not the hide succeeded.
                if (has_value(*child, "removed"))
                {
                    if (farm.hide_dynamic_obstacle(name))
                    {
                        const std::string removed = text_value(*child, "removed");
                        // Entered before the call below, which is given only the name.
                        farm.dynamic_obstacles_[removed] = obstacle;
                        farm.show_dynamic_obstacle(removed);
                    }
                    farm.dynamic_obstacles_.erase(name);
                }
            }
            else if (child->name() == "well_object")
            {
                // Each attribute is optional, and an absent one leaves the farm's present item
                // name as it is.
                if (has_value(*child, "well"))
                    farm.well_item_name_ = text_value(*child, "well");
                if (has_value(*child, "pail"))
                    farm.pail_item_name_ = text_value(*child, "pail");
            }
        }
    // Outside the node test, so prizes are loaded even when the file has no farm node.
    farm.prizes_.load(farm.location_);
}

} // namespace tavok::sunvale
