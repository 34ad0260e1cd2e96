#pragma once

#include "sunvale/bouquets/Bouquet.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tavok::lumo
{
class LumoPropertyHolder;
}

namespace tavok::sunvale
{

class Farm;

// A location's open bouquet orders, at most four: first a fixed sequence from the location's
// data (which goes on from its middle once used up), then random orders by the rules of the
// farm's day, made of flowers that have been in stock. An order is a bouquet whose places each
// want one product; an order without places is an empty order. Orders keep their addresses:
// one handed in is replaced in place.
class BouquetOrders
{
public:
    // The wanted flowers of an order, one name per place.
    using Order = std::vector<std::string>;

    explicit BouquetOrders(Farm& farm);
    ~BouquetOrders();
    BouquetOrders(const BouquetOrders&) = delete;
    BouquetOrders& operator=(const BouquetOrders&) = delete;

    // Binds the fixed set and the random rules of "root/locations/" + location; a new farm's
    // fixed entries open the first orders as they are read.
    void load(const std::string& location);

    int count() const { return static_cast<int>(orders_.size()); }
    Bouquet& bouquet(int index) { return orders_.at(static_cast<std::size_t>(index)); }
    const Bouquet& bouquet(int index) const { return orders_.at(static_cast<std::size_t>(index)); }
    Order order(int index) const;
    // Four orders, the empty ones filled.
    void refresh();
    // Replaces the order by the next one: random once the fixed sequence is used up and a rule
    // can be met, else the fixed sequence again from its middle.
    void fill(int index);
    // Replaces the order by a random one; false, leaving it, when no flower of the rule is in stock.
    bool make_random(int index);
    // Hands in the bouquet: its places count for the bouquet level; when it is one of the
    // orders, the order is paid and replaced. The income, 0 for no order.
    int submit(const Bouquet* bouquet);
    // Empties and refills every order from the start of the sequence; the number of orders.
    int reset();
    // Every flower put into an order goes back to the game; the orders stay.
    void return_flowers();

    int next_bouquet() const { return next_bouquet_; }
    const std::set<std::string>& products_in_stock() const { return products_in_stock_; }

private:
    friend class FarmRecord;

    struct FixedEntry
    {
        Order products;
        std::unique_ptr<lumo::LumoPropertyHolder> holder;
    };
    struct ProductWeight
    {
        std::string name;
        float weight = 0.0f;
    };
    struct RandomRule
    {
        std::vector<ProductWeight> weights;
        float p_size3 = 0.0f;
        float p_size4 = 0.0f;
        float p_size5 = 0.0f;
        int day = 0;
        std::unique_ptr<lumo::LumoPropertyHolder> holder;
    };

    void set_bouquet_count(int count);
    void set_bouquet_products(const std::string& text, FixedEntry& entry);
    void set_random_bouquet_count(int count);
    void take_stock();
    // The order at the index becomes a new bouquet of the flowers, where the old one stood.
    void assign(std::size_t index, const Order& flowers);

    Farm& farm_;
    std::vector<Bouquet> orders_;
    std::vector<std::unique_ptr<FixedEntry>> bouquet_set_;
    int next_bouquet_ = 0;
    std::vector<std::string> random_bouquet_products_;
    std::vector<std::unique_ptr<RandomRule>> random_bouquet_set_;
    std::set<std::string> products_in_stock_;
    std::unique_ptr<lumo::LumoPropertyHolder> bouquet_set_holder_;
    std::unique_ptr<lumo::LumoPropertyHolder> random_bouquet_set_holder_;
};

} // namespace tavok::sunvale
