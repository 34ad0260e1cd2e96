#pragma once

#include "tavok/math/Point2.h"

#include <memory>
#include <string>
#include <vector>

namespace Zest
{
class Graphics;
class Image;
} // namespace Zest

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::sunvale
{

class BouquetItem;

// One bouquet order while the player assembles it: its places in order (each an item of the
// wanted product, its point the place's offset from the position), the flower put into each
// place, where it stands on the screen, its wrapper picture and the money it fetches.
class Bouquet
{
public:
    using Items = std::vector<std::shared_ptr<BouquetItem>>;

    Bouquet();

    // Appends a place and an empty flower slot.
    void add_place(std::shared_ptr<BouquetItem> place);
    void set_position(const math::Point2<int>& position) { position_ = position; }
    const math::Point2<int>& position() const { return position_; }
    const math::Point2<int>& extent() const { return extent_; }
    int price() const { return price_; }
    bool sized() const { return sized_; }
    Zest::Image* image() const { return image_; }
    const math::Point2<int>& image_offset() const { return image_offset_; }
    const std::string& image_name() const { return image_name_; }

    int place_count() const { return static_cast<int>(places_.size()); }
    // The index is below place_count.
    BouquetItem* place(int index) const { return places_[static_cast<size_t>(index)].get(); }
    const math::Point2<int>& place_point(int index) const;
    // The place on the screen.
    math::Point2<int> place_position(int index) const;

    // Empty for an empty place or an index past the places.
    std::shared_ptr<BouquetItem> flower(unsigned index) const;
    // Out-of-range indices are ignored.
    void set_flower(std::shared_ptr<BouquetItem> flower, unsigned index);
    void remove_flower(unsigned index);
    // Every place holds a flower (true without places).
    bool is_full() const;

    // Places the places at the point list of the size, measures the extent and prices the order
    // from the current sell prices and "root/bouquets/size_<count>"; without a point list of the
    // right length the price stays 0 and the places where they were.
    void load_size_data();
    // The wrapper (above 3 places) and the wanted products as pale pictures at their places.
    void draw(Zest::Graphics* graphics) const;

    const Items& places() const { return places_; }
    const Items& flowers() const { return flowers_; }

private:
    friend io::IStream& read_bouquet(io::IStream& in, Bouquet& bouquet);

    Items places_;
    Items flowers_;
    math::Point2<int> position_{0, 0};
    math::Point2<int> extent_{0, 0};
    int price_ = 0;
    bool sized_ = false;
    Zest::Image* image_ = nullptr; // owned by the skin's image cache
    math::Point2<int> image_offset_{0, 0};
    std::string image_name_;
};

// Reads the place points of a bouquet of the count from "root/bouquets_screen/bouquet_points/
// c<count>/p<i>" of the skin into the program's point lists, replacing an earlier list.
void load_bouquet_points(int place_count);

// Version 1: places, position, extent, price, sized, flowers. Reading takes version 0 (no
// flowers), fits the flowers to the places and prices the order anew.
io::OStream& write_bouquet(io::OStream& out, const Bouquet& bouquet);
io::IStream& read_bouquet(io::IStream& in, Bouquet& bouquet);

} // namespace tavok::sunvale
