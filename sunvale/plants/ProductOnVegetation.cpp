/*
 * Grows, draws and gives away the products hanging on one plant. The node properties set how many
 * slots there are, and slot, node and slot state share one index; until load has filled the nodes,
 * nothing can grow, be gathered or be drawn. grow_product puts a product into a free slot or
 * throws it onto the field, update swells it to full size, and gather hands it to the farm and
 * frees the slot. A hanging product is held in both the product list and its slot, while the
 * growth map knows it only by raw pointer, so removal must go through all three.
 */
#include "sunvale/plants/ProductOnVegetation.h"

#include "lumo/config/GlobalConfig.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/field/ProductStorage.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/Product.h"
#include "sunvale/plants/BonusRegistry.h"
#include "sunvale/plants/PlantField.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "tavok/io/PointerOperators.h"
#include "tavok/io/ValueOperators.h"
#include "tavok/log/LogChannel.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "tavok/properties/ValueUpdater.h"
#include "tavok/random/Random.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"
#include "zest/graphics/Transform2D.h"

#include <algorithm>
#include <cmath>

namespace tavok::sunvale
{
namespace
{

const char* const idol_tree = "idol_tree";
// A product swells from a fifth of its size to whole in 0.16 seconds.
const float growth_start = 0.2f;
const float growth_speed = 5.0f;
// Added to the drawing scale, so a grown product swings between 0.975 and 1.025 of its size.
const float breathing_depth = 0.025f;

int truncated_distance(const math::Point2<int>& a, const math::Point2<int>& b)
{
    return math::Vector2<int>(a.x() - b.x(), a.y() - b.y()).length();
}

math::Point2<int> to_point(const math::Vector2<int>& v)
{
    return {v.x(), v.y()};
}

// The skin's picture of a product; a missing one is told once and the product drawn invisible.
Zest::Image* product_image(const std::string& name)
{
    lumo::Skin* skin = lumo::skin();
    Zest::Image* image = skin ? skin->image_or_null("root/products/" + name) : nullptr;
    if (!image)
        default_warning_log.line_named("plants")
            << "no picture of the product \"" << name << "\"; it is not drawn";
    return image;
}

} // namespace

ProductOnVegetation::ProductOnVegetation(Vegetation* owner) : owner_(owner)
{
    clock_.expire_now(0);
}

// The copy shares the product objects with the original, which is why the raw pointers in the
// growth map still match.
ProductOnVegetation::ProductOnVegetation(const ProductOnVegetation& other, Vegetation* owner)
    : owner_(owner), products_(other.products_), slot_states_(other.slot_states_), slots_(other.slots_),
      growth_(other.growth_), clock_(other.clock_)
{
    // The property callbacks capture the object they belong to, so the copy binds its own nodes
    // instead of taking over the other's. Slots copied above keep their products as far as the
    // node count reaches.
    if (other.nodes_holder_)
        load();
}

ProductOnVegetation::~ProductOnVegetation() = default;

std::string ProductOnVegetation::kind_path() const
{
    return "root/vegetations/" + owner_->name_string();
}

void ProductOnVegetation::load()
{
    using properties::make_property_updater;
    const std::string path = kind_path();
    nodes_holder_ = std::make_shared<lumo::LumoPropertyHolder>(path + "/nodes", true);
    const int count = nodes_holder_->get_int(
        "nodes_count", 0, make_property_updater<int>([this](int value) { on_nodes_count_changed(value); }));
    // An unbound holder has only the returned count to offer, so it is applied by hand; otherwise
    // the slots would not be sized here.
    if (!nodes_holder_->is_bound())
        on_nodes_count_changed(count);
    products_holder_ = std::make_shared<lumo::LumoPropertyHolder>(path + "/products", true);
    products_holder_->get_int(
        "available_products", 0,
        make_property_updater<int>([this, path](int value)
                                   { bind_chances(value, chances_, path + "/products"); }));
}

// Drops the hanging products together with the nodes, so a reload leaves the plant bare. The slot
// states stay until the next node count resizes them.
void ProductOnVegetation::reset()
{
    chances_.clear();
    nodes_.clear();
    products_.clear();
    slots_.clear();
    growth_.clear();
}

void ProductOnVegetation::reload()
{
    reset();
    load();
}

void ProductOnVegetation::bind_chances(int count, std::vector<std::shared_ptr<ProductChance>>& list,
                                       const std::string& path)
{
    using properties::make_value_updater;
    // The count may change later and call this again, so the old entries go first. Entries are
    // numbered from 1: a count of 2 reads product_1 and product_2, and zero or less leaves the
    // list empty.
    list.clear();
    for (int j = 1; j <= count; ++j)
    {
        auto chance = std::make_shared<ProductChance>();
        chance->holder =
            std::make_shared<lumo::LumoPropertyHolder>(path + "/product_" + std::to_string(j), true);
        // The updater keeps the address of this field. Each chance lives in its own shared object,
        // so the address holds when the vector grows. Without a probability an entry weighs 1, so
        // three such entries share the draw equally.
        chance->probability =
            chance->holder->get_float("probability", 1.0f, make_value_updater(&chance->probability));
        chance->product = chance->holder->get_value("product", "", make_value_updater(&chance->product));
        list.push_back(std::move(chance));
    }
}

void ProductOnVegetation::on_nodes_count_changed(int count)
{
    using properties::make_property_updater;
    using properties::make_value_updater;
    // A negative count would turn into a huge size without the clamp.
    const std::size_t n = static_cast<std::size_t>(std::max(count, 0));
    slot_states_.resize(n);
    nodes_.clear();
    const std::string path = kind_path() + "/nodes/node_";
    for (std::size_t i = 1; i <= n; ++i)
    {
        auto node = std::make_shared<ProductNode>();
        const std::string node_path = path + std::to_string(i);
        node->holder = std::make_shared<lumo::LumoPropertyHolder>(node_path, true);
        // The node owns the holder that gets this callback; a shared pointer kept in there would
        // make the node own itself.
        ProductNode* raw = node.get();
        node->holder->get_int(
            "available_products", 0,
            make_property_updater<int>([raw, node_path](int value)
                                       { bind_chances(value, raw->available, node_path); }));
        node->offset = node->holder->get_vector("offset", {0, 0}, make_value_updater(&raw->offset));
        node->base_angle = node->holder->get_float("base_angle", 0.0f, make_value_updater(&raw->base_angle));
        nodes_.push_back(std::move(node));
    }
    // Products in slots about to be cut off must also leave the product list and the growth map,
    // or has_plain_product would go on counting what is no longer drawn. Going from 4 nodes to 2
    // removes those in slots 2 and 3; the first two stay.
    if (slots_.size() > n)
    {
        for (std::size_t i = n; i < slots_.size(); ++i)
            if (const std::shared_ptr<Product> product = slots_[i])
                remove_product(product.get());
    }
    slots_.resize(n);
}

void ProductOnVegetation::update(float dt)
{
    PlantField* farm = owner_->field();
    for (auto entry = growth_.begin(); entry != growth_.end();)
    {
        // The stored value is the drawing scale itself. With steps of 0.1 seconds it goes from 0.2
        // to 0.7 and then to 1.2, which ends the growth.
        entry->second += dt * growth_speed;
        if (entry->second < 1.0f)
        {
            ++entry;
            continue;
        }
        // Runs once for each product that finishes growing. The flag is marked even when the hint
        // was already queued, but the tutorial gets this plant only for a newly queued hint and
        // while the plant has a ridge. Without a farm the product just finishes growing.
        if (farm)
        {
            const bool queued =
                farm->queue_hint("farm_" + farm->location_name(), "flower", entry->first->drop_point());
            farm->mark_tutorial_shown("first_flower");
            if (queued && owner_->ridge())
                if (Game* game = farm->game())
                    game->set_tutorial_vegetation(owner_);
        }
        // No entry means full size, so draw takes 1.0 from here on. Erasing returns the next
        // entry, which keeps the loop going.
        entry = growth_.erase(entry);
    }
}

// A plant without slots has no free node either.
bool ProductOnVegetation::has_free_node() const
{
    return std::any_of(slots_.begin(), slots_.end(), [](const auto& slot) { return !slot; });
}

// Draws slots at random and strikes out the taken ones, so every free slot has the same chance.
// With only slot 1 free of three, draws of 6 and 7 strike out 0 (6 % 3) and then 2 (7 % 2 picks
// the second of {1, 2}), which leaves 1. Returns -1 when all are taken.
int ProductOnVegetation::free_node() const
{
    std::vector<int> candidates(slots_.size());
    for (std::size_t i = 0; i < candidates.size(); ++i)
        candidates[i] = static_cast<int>(i);
    while (!candidates.empty())
    {
        const std::size_t k = static_cast<std::size_t>(tavok::rand()) % candidates.size();
        if (!slots_[static_cast<std::size_t>(candidates[k])])
            return candidates[k];
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return -1;
}

std::string ProductOnVegetation::pick(const std::vector<std::shared_ptr<ProductChance>>& candidates, float r)
{
    float sum = 0.0f;
    for (const auto& chance : candidates)
    {
        // Each entry owns a half-open stretch as long as its probability. With 1, 2 and 1, a draw
        // of 2.5 falls into [1, 3) and takes the second. An entry of probability 0 has no stretch.
        if (sum <= r && r < sum + chance->probability)
            return chance->product;
        sum += chance->probability;
    }
    // Reached when the draw lies outside every stretch, for instance exactly at the total; the
    // last entry then stands in.
    return candidates.empty() ? std::string() : candidates.back()->product;
}

void ProductOnVegetation::grow_product(const std::string& name)
{
    const int n = free_node();
    // The slots can outnumber the nodes, for instance after reading and before loading, so the
    // node index is checked as well.
    if (n < 0 || static_cast<std::size_t>(n) >= nodes_.size())
        return;
    const std::size_t index = static_cast<std::size_t>(n);
    const ProductNode& node = *nodes_[index];
    // A node's own list replaces the plant's list completely; the two are not mixed.
    const auto& candidates = node.available.empty() ? chances_ : node.available;
    float total = 0.0f;
    // The draw is scaled by this total, so the probabilities need not add up to 1.
    for (const auto& chance : candidates)
        total += chance->probability;
    // The draw is made even when a name is asked for, so the generator's sequence stays the same.
    std::string chosen = pick(candidates, Vegetation::random_unit() * total);
    if (!name.empty())
        chosen = name;
    // Happens when no name was asked for and there are no candidates, or when the drawn entry
    // names no product.
    if (chosen.empty())
        return;

    auto product = std::make_shared<Product>();
    product->load(chosen);
    Game* game = owner_->game();
    if (game && !game->item_creator().has(chosen))
        game->item_creator().add(product.get());
    const math::Point2<int> origin = owner_->ridge() ? owner_->ridge()->position() : math::Point2<int>{};
    const math::Point2<int> hang = origin + to_point(owner_->image_offset()) +
                                   to_point(product->node_data(chosen)->offset) + to_point(node.offset);
    NodeSlotState& state = slot_states_[index];
    // Wipes what the slot's former product left, including its cached picture, which would
    // otherwise be drawn for the new one.
    state = NodeSlotState{};
    // A shooting product never enters the slot, so its node stays free for the next one. The clone
    // is thrown, while the original still supplies the orientation range below.
    if (product->is_shooting())
    {
        auto thrown = std::static_pointer_cast<Product>(product->clone());
        // Told only when it is on its way: a product with nowhere to land is not announced.
        if (owner_->throw_product(hang, thrown) && game)
            game->events().product_appeared(owner_, thrown.get());
    }
    else
    {
        slots_[index] = product;
        growth_[product.get()] = growth_start;
        products_.push_back(product);
        state.cached_image = product_image(chosen);
        state.image_looked_up = true;
        // The drop point is the middle of the picture: hanging at (100, 200) with a 40 by 30
        // picture gives (120, 215). Without a picture it is the hanging point itself.
        const int half_width = state.cached_image ? state.cached_image->GetWidth() / 2 : 0;
        const int half_height = state.cached_image ? state.cached_image->GetHeight() / 2 : 0;
        product->set_drop_point(hang + math::Point2<int>(half_width, half_height));
        if (game)
            game->events().product_appeared(owner_, product.get());
    }
    state.orientation_min = product->orientation_min();
    state.orientation_max = product->orientation_max();
    // A random angle within the product's range, turned by the node's own angle: base 10, range
    // -15 to 15 and a draw of 0.5 give 10.
    state.orientation = node.base_angle + state.orientation_min +
                        Vegetation::random_unit() * (state.orientation_max - state.orientation_min);
    state.node_index = n;
}

// Unlike reset, this keeps the nodes and the number of slots, so the plant can grow products again
// at once.
void ProductOnVegetation::clear()
{
    products_.clear();
    growth_.clear();
    std::fill(slots_.begin(), slots_.end(), nullptr);
}

void ProductOnVegetation::remove_product(const Product* product)
{
    products_.remove_if([product](const auto& held) { return held.get() == product; });
    const auto slot = std::find_if(slots_.begin(), slots_.end(),
                                   [product](const auto& held) { return held.get() == product; });
    if (slot != slots_.end())
        slot->reset();
    // The product may already be destroyed here if the list and the slot held the last references;
    // the pointer serves only as a key and is not followed.
    growth_.erase(product);
}

// One click can take several products, since the loop goes on after a hit wherever their circles
// overlap.
bool ProductOnVegetation::gather(const math::Point2<int>& click, const math::Point2<int>& origin)
{
    PlantField* farm = owner_->field();
    Game* game = owner_->game();
    bool gathered = false;
    for (std::size_t i = 0; i < slots_.size() && i < nodes_.size(); ++i)
    {
        // A copy and not a reference, so the product outlives the bonuses, the events and the
        // emptying of its slot.
        const std::shared_ptr<Product> product = slots_[i];
        if (!product)
            continue;
        const math::Point2<int> node_point = origin + to_point(nodes_[i]->offset);
        // A click exactly at the radius misses: with a radius of 20, a distance of 19 hits and 20
        // does not.
        if (truncated_distance(node_point, click) >= product->node_radius(product->name()))
            continue;
        // The product still fills its slot here, so a bonus that grows products on this plant
        // cannot choose this node.
        if (game)
            apply_bonuses(game->bonuses(), product->bonuses(), game, farm);
        // Only goods need room; a product with bonuses is taken even when the storage is full. The
        // result is still true if this click gathered something before the room ran out.
        if (product->bonuses().empty() && Product::is_limit_reached(farm ? farm->inventory() : nullptr,
                                                                    farm ? farm->product_capacity() : 0))
        {
            if (game)
                game->events().no_room(owner_, product.get());
            return gathered;
        }
        if (game)
            game->events().product_gathered(owner_, product.get());
        // This plant's fruit becomes a mark in the game instead of goods, and the click ends with
        // it, so at most one is taken at a time.
        if (owner_->name_string() == idol_tree)
        {
            if (game)
                game->set_mark("mega_fruit");
            remove_product(product.get());
            return true;
        }
        if (farm)
        {
            // A bonus product has acted; only goods are kept.
            if (product->bonuses().empty())
                farm->keep_item(product);
            farm->product_storage().update_fill();
        }
        remove_product(product.get());
        gathered = true;
    }
    return gathered;
}

// Makes the same radius test as gather, so 2 is returned just where a click would reach a product,
// whether or not there is room for it.
int ProductOnVegetation::cursor_kind(const math::Point2<int>& point, const math::Point2<int>& origin)
{
    for (std::size_t i = 0; i < slots_.size() && i < nodes_.size(); ++i)
    {
        const std::shared_ptr<Product>& product = slots_[i];
        if (product && truncated_distance(origin + to_point(nodes_[i]->offset), point) <
                           product->node_radius(product->name()))
            return 2;
    }
    return 0;
}

bool ProductOnVegetation::has_plain_product() const
{
    return std::any_of(products_.begin(), products_.end(),
                       [](const auto& p) { return p->bonuses().empty(); });
}

bool ProductOnVegetation::has_product_named(const std::string& name) const
{
    return std::any_of(products_.begin(), products_.end(),
                       [&name](const auto& p) { return name == p->name(); });
}

float ProductOnVegetation::breathing_scale() const
{
    // The remainder keeps the sine's argument below 50 however long the clock runs. One breath
    // takes about 1.26 seconds (200 ms times two pi).
    const auto t = static_cast<float>(clock_.elapsed_ms() % 10000);
    return breathing_depth * std::sin(t / 200.0f);
}

void ProductOnVegetation::draw(Zest::Graphics* graphics, const math::Point2<int>& origin)
{
    // Taken once for the whole plant, so its products breathe in step.
    const float breath = breathing_scale();
    const bool placement = lumo::product_placement();
    for (std::size_t i = 0; i < slots_.size() && i < nodes_.size(); ++i)
    {
        const math::Point2<int> position = origin + to_point(nodes_[i]->offset);
        if (Product* product = slots_[i].get())
        {
            const auto growing = growth_.find(product);
            const float scale = (growing == growth_.end() ? 1.0f : growing->second) + breath;
            draw_product(graphics, product, slot_states_[i], scale, position);
        }
        // In placement mode the cross and the angle line below are drawn for every node, with or
        // without a product.
        if (!placement)
            continue;
        const int x = position.x();
        const int y = position.y();
        graphics->SetColor(Zest::Color(0, 0, 255, 255));
        graphics->DrawLine(x - 5, y - 5, x + 5, y + 5);
        graphics->DrawLine(x + 5, y - 5, x - 5, y + 5);
        math::Vector2<float> up(0.0f, -20.0f);
        // The base angle is in degrees, while the rotation takes radians with the opposite sign.
        up.rotate(-nodes_[i]->base_angle * 3.14159265f / 180.0f);
        graphics->SetColor(Zest::Color(255, 0, 0, 255));
        graphics->DrawLine(x, y, static_cast<int>(static_cast<float>(x) + up.x()),
                           static_cast<int>(static_cast<float>(y) + up.y()));
    }
}

void ProductOnVegetation::draw_product(Zest::Graphics* graphics, Product* product, NodeSlotState& state,
                                       float scale, const math::Point2<int>& position)
{
    // Slots restored from a stream have no picture yet, so it is looked up at the first draw. The
    // separate flag keeps a missing picture from being searched for and logged in every frame.
    if (!state.image_looked_up)
    {
        state.cached_image = product_image(product->name());
        state.image_looked_up = true;
    }
    Zest::Image* image = state.cached_image;
    if (!image)
        return;
    const std::string name = product->name();
    const math::Vector2<int> pivot = product->node_data(name)->offset;
    const math::Point2<int> at = position + to_point(pivot);
    const int width = image->GetWidth();
    const int height = image->GetHeight();
    if (graphics->mIs3D)
    {
        const std::size_t node = static_cast<std::size_t>(state.node_index);
        // An index that fits no node, a negative one included, turns into a size beyond the list
        // and gives an angle of 0.
        const float base_angle = node < nodes_.size() ? nodes_[node]->base_angle : 0.0f;
        const auto px = static_cast<float>(pivot.x());
        const auto py = static_cast<float>(pivot.y());
        Zest::Transform2D transform;
        transform.Translate(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
        // The pivot is added before the scaling and turning and taken off after them, so both work
        // about a point set by the pivot and not about the origin.
        transform.Translate(px, py);
        transform.Scale(scale, scale);
        transform.RotateDeg(product->orientation_to_zero() + base_angle);
        transform.Translate(-px, -py);
        const auto x = static_cast<float>(at.x());
        const auto y = static_cast<float>(at.y());
        if (!lumo::product_placement())
        {
            graphics->DrawImageTransformF(image, transform, x, y);
            return;
        }
        // The saved state confines the fainter colour to the first picture. The second, 100 pixels
        // higher, leaves out the node's angle and the scale, for comparison.
        graphics->PushState();
        graphics->SetColorizeImages(true);
        graphics->SetColor(Zest::Color(255, 255, 255, 220));
        graphics->DrawImageTransformF(image, transform, x, y);
        graphics->PopState();
        Zest::Transform2D upright;
        upright.Translate(static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f);
        upright.Translate(px, py);
        upright.RotateDeg(product->orientation_to_zero());
        upright.Translate(-px, -py);
        graphics->DrawImageTransformF(image, upright, x, y - 100.0f);
        return;
    }
    if (scale == 1.0f)
    {
        graphics->DrawImage(image, at.x(), at.y());
        return;
    }
    // Without 3D the picture is only scaled, about its middle. A width of 40 at scale 0.2 gives 8
    // and moves the left edge by 16; adding 0.5 rounds to the nearest pixel.
    const int scaled_width = static_cast<int>(static_cast<float>(width) * scale + 0.5f);
    const int scaled_height = static_cast<int>(static_cast<float>(height) * scale + 0.5f);
    graphics->DrawImage(image, at.x() + (width - scaled_width) / 2, at.y() + (height - scaled_height) / 2,
                        scaled_width, scaled_height);
}

void ProductOnVegetation::write(io::OStream& out) const
{
    // Growth and pictures are not written. Each slot state carries a version of its own, apart
    // from the leading one.
    out << int32_t{1} << products_ << slots_;
    io::detail::write_count(out, slot_states_.size());
    for (const NodeSlotState& state : slot_states_)
        out << int32_t{1} << state.orientation << state.orientation_min << state.orientation_max
            << state.node_index;
}

void ProductOnVegetation::read(io::IStream& in)
{
    int32_t version = 0;
    in >> version >> products_ >> slots_;
    // The old keys point to products that have just been replaced. Restored products therefore
    // appear at full size.
    growth_.clear();
    slot_states_.clear();
    // Version 0 has no slot states, which leaves the list empty until on_nodes_count_changed sizes
    // it; draw and grow_product index it by slot.
    if (version >= 1 && in.ok())
    {
        uint32_t count = 0;
        if (io::detail::read_count(in, count, true))
            for (uint32_t i = 0; i < count && in.ok(); ++i)
            {
                NodeSlotState& state = slot_states_.emplace_back();
                int32_t state_version = 0;
                in >> state_version >> state.orientation >> state.orientation_min >> state.orientation_max;
                // An older state keeps the default node index.
                if (state_version >= 1)
                    in >> state.node_index;
            }
    }
    // A product record that failed or was empty hangs nowhere.
    products_.remove(nullptr);
}

} // namespace tavok::sunvale
