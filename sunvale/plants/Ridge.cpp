/*
 * Keeps a garden bed's rectangle, picture and plant in step with its property set and with the
 * farm's grid. load() binds the set, and its updaters lead into move() and resize(). These take
 * the old rectangle off the way map, change the obstacle and put the new rectangle on, so the grid
 * follows each edit. The bed keeps its centre while the obstacle keeps the top-left corner, and
 * both come from the same halving. read() restores a bed without binding it, so load() has to
 * follow. The two functions at the end act on the plants of a whole list of beds.
 */
#include "sunvale/plants/Ridge.h"

#include "sunvale/field/Obstacle.h"
#include "sunvale/field/WayMap.h"
#include "sunvale/items/SavedNames.h"
#include "sunvale/plants/PlantField.h"
#include "sunvale/plants/RidgeRectangleHolder.h"
#include "sunvale/plants/Vegetation.h"
#include "tavok/io/PointerOperators.h"
#include "tavok/io/ValueOperators.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "tavok/properties/ValueUpdater.h"

#include <algorithm>
#include <cctype>

namespace tavok::sunvale
{
namespace
{

// Whole-number halves: 75 by 51 gives (37, 25). move() and resize() both go through here, so
// adding and then subtracting the half returns the exact corner, also for odd sizes.
math::Point2<int> half(const math::Dimensions2<int>& d)
{
    return {d.width() / 2, d.height() / 2};
}

// "root/locations/<location>/farm/ridges/<at_start|not_installed>/ridge_<n>": the only sets a
// ridge binds.
bool is_ridge_path(const std::string& path)
{
    const std::string head = "root/locations/";
    if (path.compare(0, head.size(), head) != 0)
        return false;
    // The location is what lies between the head and the next slash, and it must be a plain name.
    // With "farm_location_1" there, the rest to match is "/farm/ridges/at_start/ridge_12" and the
    // number is "12".
    const std::size_t location_end = path.find('/', head.size());
    if (location_end == std::string::npos ||
        !is_plain_name(path.substr(head.size(), location_end - head.size())))
        return false;
    const std::string rest = path.substr(location_end);
    std::string number;
    for (const std::string list : {"/farm/ridges/at_start/ridge_", "/farm/ridges/not_installed/ridge_"})
        if (rest.compare(0, list.size(), list) == 0)
            number = rest.substr(list.size());
    // An empty number means that neither list matched or that nothing followed "ridge_". The cast
    // is needed because isdigit is undefined for negative char values.
    return !number.empty() && number.size() <= 6 &&
           std::all_of(number.begin(), number.end(),
                       [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

} // namespace

Ridge::Ridge() = default;

Ridge::Ridge(const math::Point2<int>& position, const math::Dimensions2<int>& dimensions,
             std::shared_ptr<Obstacle> obstacle, std::string path)
    : position_(position), dimensions_(dimensions), obstacle_(std::move(obstacle)), path_(std::move(path))
{
}

Ridge::~Ridge() = default;

void Ridge::load(PlantField* farm)
{
    using properties::make_property_updater;
    farm_ = farm;
    // The updaters below write into the obstacle without a check, so it must exist before the
    // first binding.
    if (!obstacle_)
        obstacle_ = std::make_shared<Obstacle>();
    holder_ = std::make_shared<RidgeRectangleHolder>(path_, position_, dimensions_,
                                                     farm ? farm->location_name() : std::string());
    holder_->get_point(
        "position", position_,
        make_property_updater<const math::Point2<int>&>([this](const math::Point2<int>& p) { move(p); }));
    holder_->get_dimensions("dimensions", dimensions_,
                            make_property_updater<const math::Dimensions2<int>&>(
                                [this](const math::Dimensions2<int>& d) { resize(d); }));
    // The updaters hold this bare pointer, not a share. The holder must therefore go before the
    // obstacle is replaced, as read() does.
    Obstacle* obstacle = obstacle_.get();
    holder_->get_value("image", obstacle->image_name(),
                       make_property_updater<const std::string&>([obstacle](const std::string& name)
                                                                 { obstacle->set_image_name(name); }));
    holder_->get_point(
        "image_offset", {0, 0},
        make_property_updater<const math::Point2<int>&>([obstacle](const math::Point2<int>& offset)
                                                        { obstacle->set_image_offset(offset); }));
    holder_->get_value("veg_name", veg_name_, properties::make_value_updater(&veg_name_));
}

// Puts the obstacle's present rectangle on the grid or takes it off. Callers pair -1 before a
// change with +1 after it. A bed that is not installed, or has no farm, takes no cells.
void Ridge::mark(int delta)
{
    if (!installed_ || !farm_ || !obstacle_)
        return;
    if (delta > 0)
        farm_->way_map().occupy_rect(obstacle_->position(), obstacle_->dimensions());
    else
        farm_->way_map().free_rect(obstacle_->position(), obstacle_->dimensions());
}

void Ridge::move(const math::Point2<int>& top_left)
{
    position_ = top_left + half(dimensions_);
    // Must come before set_position(): mark() reads the rectangle from the obstacle, and a late
    // call would free the new cells and leave the old ones occupied.
    mark(-1);
    obstacle_->set_position(top_left);
    mark(+1);
}

void Ridge::resize(const math::Dimensions2<int>& dimensions)
{
    // The corner stays fixed and the centre moves. A bed centred on (100, 50) with size 0 by 0
    // that becomes 60 by 40 keeps the corner (100, 50) and gets the centre (130, 70).
    const math::Point2<int> top_left = position_ - half(dimensions_);
    dimensions_ = dimensions;
    position_ = top_left + half(dimensions_);
    mark(-1);
    obstacle_->set_dimensions(dimensions);
    mark(+1);
}

void Ridge::set_vegetation(std::shared_ptr<Vegetation> vegetation)
{
    vegetation_ = std::move(vegetation);
}

void Ridge::remove_vegetation()
{
    if (!vegetation_)
        return;
    vegetation_->mark_removed();
    // A plant kept elsewhere after it left no longer points at the bed.
    vegetation_->set_ridge(nullptr);
    vegetation_.reset();
}

bool Ridge::is_free() const
{
    return !vegetation_ || vegetation_->is_dead();
}

void Ridge::write(io::OStream& out) const
{
    // read() takes the fields in this same order. A missing obstacle is written as a default one,
    // so the record keeps its layout.
    out << int32_t{0} << position_ << dimensions_ << installed_ << path_ << vegetation_ << veg_name_;
    out << (obstacle_ ? *obstacle_ : Obstacle());
}

void Ridge::read(io::IStream& in)
{
    // The old binding's updaters write into the obstacle about to be replaced; the farm binds anew.
    holder_.reset();
    int32_t version = 0;
    in >> version >> position_ >> dimensions_ >> installed_ >> path_;
    // A broken stream stops here, before a half-read path is judged or used.
    if (!in.ok())
        return;
    // The path becomes a property set: only a ridge set the data already has.
    if (!is_ridge_path(path_))
    {
        in.fail_format("Ridge of an unknown property set \"" + path_ + "\".");
        return;
    }
    require_saved_set(path_, "the ridge \"" + path_ + "\"");
    in >> vegetation_ >> veg_name_;
    // Read into a new object, so whoever still shares the old obstacle does not see it change.
    auto obstacle = std::make_shared<Obstacle>();
    in >> *obstacle;
    obstacle_ = std::move(obstacle);
}

// Counts as watering by the player. Plants that are not thirsty ignore it, since pour() returns at
// once for them.
void pour_all(const std::vector<std::shared_ptr<Ridge>>& ridges)
{
    for (const auto& ridge : ridges)
        if (ridge && ridge->is_installed() && ridge->vegetation())
            ridge->vegetation()->pour(true);
}

void new_product_all(const std::vector<std::shared_ptr<Ridge>>& ridges)
{
    for (const auto& ridge : ridges)
        if (ridge && ridge->is_installed() && ridge->vegetation())
            ridge->vegetation()->choose_new_product();
}

} // namespace tavok::sunvale
