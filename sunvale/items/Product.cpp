/*
 * Builds a product from the property set its name selects and keeps it bound to that set. Loading
 * clears old values, stores the name and creates a holder whose updaters refresh the fields, so
 * later edits arrive without a reload. Pictures and per-key node data are fetched on first use and
 * kept in maps. A save holds the name, the field state and the sort index; price, experience and
 * bonuses come from the set when read() binds it again.
 */
#include "sunvale/items/Product.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/spots/AnimationSpot.h"
#include "sunvale/game/Game.h"
#include "sunvale/game/NameList.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/SavedNames.h"
#include "tavok/io/ValueOperators.h"
#include "tavok/object/Factory.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "tavok/properties/ValueUpdater.h"

#include <stdexcept>

namespace tavok::sunvale
{
namespace
{

const Factory<Product> product_factory("class tavok::sunvale::Product");

const std::string products_path = "root/products/";

} // namespace

Product::Product() = default;

Product::Product(const Product& other)
    : InventoryItem(other), bouquet_position_(other.bouquet_position_), name_(other.name_),
      price_(other.price_), exp_(other.exp_), bonuses_(other.bonuses_), shooting_(other.shooting_),
      reserved_(other.reserved_), has_drop_point_(other.has_drop_point_), drop_point_(other.drop_point_),
      orientation_min_(other.orientation_min_), orientation_max_(other.orientation_max_),
      orientation_to_zero_(other.orientation_to_zero_), sort_index_(other.sort_index_),
      images_(other.images_), node_data_(other.node_data_)
{
    // The updaters of the other's holder write into the other's fields, so the copy needs a holder
    // of its own. A product that was never loaded has none, and its copy stays unbound too.
    if (other.holder_)
        load_properties();
}

Product::~Product() = default;

void Product::load(const std::string& name)
{
    // Must come before the name is set, because reset() clears it; the name in turn must be set
    // before load_properties(), which builds the path from it.
    reset();
    name_ = name;
    load_properties();
}

void Product::load_properties()
{
    using properties::make_value_updater;
    holder_ = std::make_shared<lumo::LumoPropertyHolder>(products_path + name_, true);
    price_ = holder_->get_int("price", 1, make_value_updater(&price_));
    exp_ = holder_->get_int("exp", 1, make_value_updater(&exp_));
    holder_->get_value("bonuses", "",
                       properties::make_property_updater<const std::string&>([this](const std::string& value)
                                                                             { on_bonuses_changed(value); }));
    shooting_ = holder_->get_bool("shooting", false, make_value_updater(&shooting_));
    orientation_to_zero_ =
        holder_->get_float("orientation_to_zero", 0.0f, make_value_updater(&orientation_to_zero_));
    orientation_min_ = holder_->get_float("orientation_min", 0.0f, make_value_updater(&orientation_min_));
    orientation_max_ = holder_->get_float("orientation_max", 0.0f, make_value_updater(&orientation_max_));
    sort_index_ = holder_->get_int("sort_index", 0, make_value_updater(&sort_index_));
}

void Product::on_bonuses_changed(const std::string& value)
{
    bonuses_ = split_name_list(value);
}

void Product::reset()
{
    name_.clear();
    node_data_.clear();
    price_ = 0;
    exp_ = 1;
    bonuses_.clear();
    images_.clear();
    shooting_ = false;
    reserved_ = false;
    has_drop_point_ = false;
}

std::shared_ptr<lumo::BasicSpot> Product::create_icon() const
{
    auto icon = std::make_shared<lumo::AnimationSpot>();
    lumo::load_animation_spot(icon.get(), "root/shop_items/" + name_);
    return icon;
}

std::shared_ptr<InventoryItem> Product::clone() const
{
    // Starts from the name alone: a claim, a drop point or a bouquet position is not carried over,
    // unlike with the copy constructor.
    auto copy = std::make_shared<Product>();
    copy->load(name_);
    return copy;
}

bool Product::is_limit_reached(Game* game) const
{
    if (!game)
        return true;
    return is_limit_reached(game->inventory_for(this), game->product_capacity());
}

bool Product::is_limit_reached(InventoryManager* inventory, int capacity)
{
    const InventoryGroup* products = inventory ? inventory->group("product") : nullptr;
    // With capacity 20, the 20th product already reaches the limit.
    return !products || products->total_count() >= capacity;
}

void Product::set_drop_point(const math::Point2<int>& point)
{
    drop_point_ = point;
    has_drop_point_ = true;
}

Product::NodeData* Product::node_data(const std::string& key)
{
    // Indexing creates an empty entry for a new key, which the block below fills once; later calls
    // return the same object until reset() drops it.
    std::shared_ptr<NodeData>& entry = node_data_[key];
    if (!entry)
    {
        entry = std::make_shared<NodeData>();
        const std::string set = holder_ ? holder_->properties_name() : products_path + name_;
        entry->holder = std::make_shared<lumo::LumoPropertyHolder>(set + "/" + key, true);
        entry->offset = entry->holder->get_vector("offset", entry->offset,
                                                  properties::make_value_updater(&entry->offset));
        entry->radius = entry->holder->get_int("radius", 25, properties::make_value_updater(&entry->radius));
    }
    return entry.get();
}

Zest::Image* Product::image(const std::string& key)
{
    const auto cached = images_.find(key);
    if (cached != images_.end())
        return cached->second;
    node_data(key);
    const std::string id = products_path + key;
    lumo::Skin* skin = lumo::skin();
    if (!skin)
        throw std::runtime_error("Image resource not found: " + id);
    Zest::Image* found = skin->image(id);
    // Cached only after the lookup has returned, so a call that threw is tried again next time.
    images_[key] = found;
    return found;
}

void Product::write(io::OStream& out) const
{
    out << int32_t{2};
    InventoryItem::write(out);
    out << name_ << reserved_ << has_drop_point_ << drop_point_ << bouquet_position_ << int32_t{sort_index_};
}

void Product::read(io::IStream& in)
{
    int32_t version = 0;
    in >> version;
    InventoryItem::read(in);
    in >> name_ >> reserved_ >> has_drop_point_ >> drop_point_;
    // Version 0 ends at the drop point, version 1 adds the bouquet position and version 2 the sort
    // index; a new field goes at the end under a higher number.
    if (version > 0)
        in >> bouquet_position_;
    if (version > 1)
        in >> sort_index_;
    if (!in.ok())
        return;
    // The name becomes a property set: only one the data already has.
    if (!is_plain_name(name_))
    {
        in.fail_format("Unknown product \"" + name_ + "\".");
        return;
    }
    // A name that is not plain fails the stream above, whereas a plain name without a set throws
    // here. Both come before load_properties(), which would otherwise bind a set the data lack.
    require_saved_set(products_path + name_, "the product \"" + name_ + "\"");
    load_properties();
}

} // namespace tavok::sunvale
