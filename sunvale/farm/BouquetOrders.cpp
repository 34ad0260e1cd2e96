/*
 * Opens, fills, pays and replaces bouquet orders. Loading binds the fixed entries and the random
 * rules to the location's data, and the setters run during the binding, so the first orders open
 * while the entries are still being read. From then on fill decides what comes next: an entry at
 * next_bouquet_, or a random order drawn from the flowers recorded in products_in_stock_. Both
 * ways end in assign, which overwrites the order in its slot. Submitting pays first and then fills
 * the same slot.
 */
#include "sunvale/farm/BouquetOrders.h"

#include "lumo/spots/ZeroPadded.h"
#include "sunvale/bouquets/ProductBouquetItem.h"
#include "sunvale/farm/BindValue.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/DifficultParams.h"
#include "sunvale/game/Game.h"
#include "sunvale/game/NameList.h"
#include "sunvale/items/Product.h"
#include "tavok/random/Random.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{

constexpr std::size_t max_orders = 4;

float random_unit()
{
    return static_cast<float>(tavok::rand()) / 32767.0f;
}

std::string entry_path(const lumo::LumoPropertyHolder& set, const std::string& fallback, int index)
{
    return (set.is_bound() ? set.properties_name() : fallback) + "/bouquet." +
           lumo::format_zero_padded_5(index);
}

} // namespace

BouquetOrders::BouquetOrders(Farm& farm) : farm_(farm)
{
    // The basket and the medal keep pointers to the orders.
    orders_.reserve(max_orders);
}

BouquetOrders::~BouquetOrders() = default;

void BouquetOrders::load(const std::string& location)
{
    const std::string set = "root/locations/" + location + "/bouquet_set";
    bouquet_set_holder_ = std::make_unique<lumo::LumoPropertyHolder>(set, true);
    bind_value<int>(*bouquet_set_holder_, "bouquet_count", 0, [this](const int& n) { set_bouquet_count(n); });

    const std::string random_set = "root/locations/" + location + "/bouquet_random_set";
    random_bouquet_set_holder_ = std::make_unique<lumo::LumoPropertyHolder>(random_set, true);
    // Must be read before the count below is bound: that setter runs at once and gives each rule
    // one weight per product in this list.
    random_bouquet_products_ = split_name_list(random_bouquet_set_holder_->get_value("products", ""));
    bind_value<int>(*random_bouquet_set_holder_, "bouquet_count", 0,
                    [this](const int& n) { set_random_bouquet_count(n); });
}

void BouquetOrders::set_bouquet_count(int count)
{
    bouquet_set_.clear();
    bouquet_set_.reserve(static_cast<std::size_t>(std::max(count, 0)));
    const std::string fallback = "root/locations/" + farm_.location_name() + "/bouquet_set";
    for (int i = 1; i <= count; ++i)
    {
        // Each entry has its own heap object because the setter bound below keeps a reference to
        // it, which must survive growth of the vector.
        FixedEntry& entry = *bouquet_set_.emplace_back(std::make_unique<FixedEntry>());
        entry.holder =
            std::make_unique<lumo::LumoPropertyHolder>(entry_path(*bouquet_set_holder_, fallback, i), true);
        bind_value<std::string>(*entry.holder, "bouquet", "",
                                [this, &entry](const std::string& text)
                                { set_bouquet_products(text, entry); });
    }
}

void BouquetOrders::set_bouquet_products(const std::string& text, FixedEntry& entry)
{
    // Stored before the fill below, which reads the products back. On a first load entry 1 opens
    // order 0 and moves next_bouquet_ to 1, then entry 2 opens order 1. A fifth entry finds four
    // orders open and is only stored.
    entry.products = split_name_list(text);
    if (text.empty() || orders_.size() >= max_orders)
        return;
    orders_.emplace_back();
    fill(static_cast<int>(orders_.size()) - 1);
}

void BouquetOrders::set_random_bouquet_count(int count)
{
    random_bouquet_set_.clear();
    const std::string fallback = "root/locations/" + farm_.location_name() + "/bouquet_random_set";
    for (int i = 1; i <= count; ++i)
    {
        RandomRule& rule = *random_bouquet_set_.emplace_back(std::make_unique<RandomRule>());
        rule.holder = std::make_unique<lumo::LumoPropertyHolder>(
            entry_path(*random_bouquet_set_holder_, fallback, i), true);
        bind_value<int>(*rule.holder, "day", 0, [&rule](const int& day) { rule.day = day; });
        bind_value<float>(*rule.holder, "p_size3", 0.0f, [&rule](const float& p) { rule.p_size3 = p; });
        bind_value<float>(*rule.holder, "p_size4", 0.0f, [&rule](const float& p) { rule.p_size4 = p; });
        bind_value<float>(*rule.holder, "p_size5", 0.0f, [&rule](const float& p) { rule.p_size5 = p; });
        // Sized once before the binding: the setters keep references to the elements, and a later
        // resize could move them.
        rule.weights.resize(random_bouquet_products_.size());
        for (std::size_t k = 0; k < random_bouquet_products_.size(); ++k)
        {
            ProductWeight& weight = rule.weights[k];
            weight.name = random_bouquet_products_[k];
            bind_value<float>(*rule.holder, weight.name, 0.0f,
                              [&weight](const float& w) { weight.weight = w; });
        }
    }
}

void BouquetOrders::refresh()
{
    if (orders_.empty())
        orders_.resize(max_orders);
    // An order that has places is kept, even if no flower was put into it yet.
    for (std::size_t i = 0; i < orders_.size(); ++i)
        if (orders_[i].place_count() == 0)
            fill(static_cast<int>(i));
}

BouquetOrders::Order BouquetOrders::order(int index) const
{
    Order flowers;
    // Places that are not product places, or that have no product, are skipped, so the list can be
    // shorter than the bouquet.
    for (const std::shared_ptr<BouquetItem>& place : bouquet(index).places())
        if (const auto* wanted = dynamic_cast<const ProductBouquetItem*>(place.get());
            wanted && wanted->product())
            flowers.emplace_back(wanted->product()->name());
    return flowers;
}

// The new bouquet is built aside and takes over the old position before it is moved into the slot.
// The slot's address stays the same, so pointers to the order stay valid.
void BouquetOrders::assign(std::size_t index, const Order& flowers)
{
    Bouquet made;
    for (const std::string& name : flowers)
    {
        auto product = std::make_shared<Product>();
        product->load(name);
        made.add_place(std::make_shared<ProductBouquetItem>(product));
    }
    Bouquet& order = orders_.at(index);
    made.set_position(order.position());
    made.load_size_data();
    order = std::move(made);
}

void BouquetOrders::fill(int index)
{
    // With 7 fixed entries, next_bouquet_ reaches 7 after the last one and random orders are
    // tried. If that fails it goes back to 7 / 2 = 3, and entries 3 to 6 are used before the next
    // random try. A random success leaves it at 7.
    if (next_bouquet_ >= static_cast<int>(bouquet_set_.size()))
    {
        if (!random_bouquet_set_.empty() && make_random(index))
            return;
        next_bouquet_ = static_cast<int>(bouquet_set_.size()) / 2;
    }
    // Without fixed entries and without a random order, the old order stays.
    if (bouquet_set_.empty())
        return;
    const FixedEntry& entry = *bouquet_set_[static_cast<std::size_t>(next_bouquet_)];
    ++next_bouquet_;
    assign(static_cast<std::size_t>(index), entry.products);
}

// Only adds names, so a flower that has sold out can still be ordered until reset clears the set.
void BouquetOrders::take_stock()
{
    Game* game = farm_.game();
    if (!game)
        return;
    for (const std::string& name : random_bouquet_products_)
    {
        if (!game->item_creator().has(name))
            continue;
        const std::shared_ptr<InventoryItem> item = game->item_creator().create_item(name);
        const InventoryManager* inventory = item ? game->inventory_for(item.get()) : nullptr;
        if (inventory && inventory->count(item.get()) > 0)
            products_in_stock_.insert(name);
    }
}

// Needs at least one rule, which fill checks before calling, because the last rule serves as the
// fallback.
bool BouquetOrders::make_random(int index)
{
    std::stable_sort(random_bouquet_set_.begin(), random_bouquet_set_.end(),
                     [](const auto& a, const auto& b) { return a->day < b->day; });
    take_stock();
    const auto found = std::find_if(random_bouquet_set_.begin(), random_bouquet_set_.end(),
                                    [this](const auto& rule) { return rule->day <= farm_.day_count(); });
    const RandomRule& rule = found != random_bouquet_set_.end() ? **found : *random_bouquet_set_.back();

    // The three values are relative weights and need not add up to 1. With 0.5, 0.3 and 0.2, a
    // draw of 0.7 lies above 0.5 but not above 0.8 and gives size 4. If all are 0, the size is 3.
    const float x = (rule.p_size5 + (rule.p_size3 + rule.p_size4)) * random_unit();
    const int size = x <= rule.p_size3 ? 3 : x <= rule.p_size4 + rule.p_size3 ? 4 : 5;
    Order order;
    for (int place = 0; place < size; ++place)
    {
        // Each place is drawn anew from the same weights, so a flower can appear more than once.
        // With weights 2 and 3, a random value of 0.6 gives r = 3; the first weight is passed,
        // leaving 1, and the second is taken.
        float total = 0.0f;
        for (const ProductWeight& weight : rule.weights)
            if (!weight.name.empty() && products_in_stock_.count(weight.name))
                total += weight.weight;
        float r = random_unit() * total;
        const ProductWeight* taken = nullptr;
        for (const ProductWeight& weight : rule.weights)
        {
            // Must skip the same names as the sum above, or r would not match the weights walked
            // here.
            if (weight.name.empty() || !products_in_stock_.count(weight.name))
                continue;
            if (r <= weight.weight)
            {
                taken = &weight;
                break;
            }
            r -= weight.weight;
        }
        // Nothing in stock, or only weights of 0: the order stays as it was.
        if (!taken || total <= 0.0f)
            return false;
        order.push_back(taken->name);
    }
    // Done only after all places are drawn, so a failed draw never leaves a half-made order.
    assign(static_cast<std::size_t>(index), order);
    return true;
}

int BouquetOrders::submit(const Bouquet* bouquet)
{
    if (!bouquet)
        return 0;
    // Counts before the lookup, so a bouquet that is no order earns points too.
    farm_.auto_bouquet_level().add_points(bouquet->place_count());
    // Compares addresses, not contents: an equal copy of an order is not paid.
    const auto order = std::find_if(orders_.begin(), orders_.end(),
                                    [bouquet](const Bouquet& held) { return &held == bouquet; });
    if (order == orders_.end())
        return 0;
    const int index = static_cast<int>(order - orders_.begin());
    const int price = order->price();
    farm_.play_sound("data/sounds/bouquet_submited");
    Game* game = farm_.game();
    const float sell_goods = game ? game->skills().value("sell_goods") : 1.0f;
    const DifficultParams* params = DifficultParams::instance();
    const float sell_price = params ? params->sell_price_k() : 1.0f;
    // Adding 0.5 rounds to the nearest coin: price 25 with factors 1.1 and 0.9 is 24.75 and pays
    // 25. A missing game or parameter set counts as factor 1.
    const int income = static_cast<int>(sell_price * (sell_goods * static_cast<float>(price)) + 0.5f);
    if (game)
    {
        game->add_money(income);
        game->events().goods_sold(income);
    }
    // Comes after the price was read, because it overwrites the bouquet that the argument points
    // to.
    fill(index);
    return income;
}

int BouquetOrders::reset()
{
    // Cleared before the fills, which may record the stock again.
    products_in_stock_.clear();
    next_bouquet_ = 0;
    for (std::size_t i = 0; i < orders_.size(); ++i)
    {
        // Takes the flowers out first, since fill can leave the old order in place. They are not
        // handed back here; return_flowers does that.
        for (int place = 0; place < orders_[i].place_count(); ++place)
            orders_[i].remove_flower(static_cast<unsigned>(place));
        fill(static_cast<int>(i));
    }
    return count();
}

void BouquetOrders::return_flowers()
{
    Game* game = farm_.game();
    for (Bouquet& order : orders_)
        for (int place = 0; place < order.place_count(); ++place)
            if (const std::shared_ptr<BouquetItem> flower = order.flower(static_cast<unsigned>(place)))
            {
                // Without a game the flower is only removed. The local pointer keeps it alive
                // until it has been handed back.
                if (game)
                    flower->return_to_inventory(game);
                order.remove_flower(static_cast<unsigned>(place));
            }
}

} // namespace tavok::sunvale
