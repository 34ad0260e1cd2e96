#pragma once

#include "tavok/io/Object.h"
#include "tavok/math/Point2.h"

namespace Zest
{
class Image;
}

namespace tavok::sunvale
{

class Game;

// A flower on the bouquets screen: in the basket, dragged, or in a place of an order; also what
// a place of an order wants. Its point is its centre on the screen, or, for a place item, the
// place's offset from the order's position.
class BouquetItem : public io::Object
{
public:
    ~BouquetItem() override = default;

    // Version 0 and the point; the scale is not saved.
    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;

    // The pictures are fetched once and kept.
    virtual Zest::Image* image() = 0;
    virtual Zest::Image* shadow_image() = 0;
    virtual Zest::Image* bouquet_image() = 0;
    // How far from its point a press lifts it.
    virtual int radius() = 0;
    virtual bool is_same_kind(const BouquetItem* other) const = 0;
    virtual int price() const = 0;
    virtual void mark_used() = 0;
    // Marks what it stands for removed; the next purge of the inventories drops it.
    virtual void take_from_inventory() = 0;
    virtual void return_to_inventory(Game* game) = 0;
    // Lets what it stands for remember its place in the basket.
    virtual void store_point() {}

    const math::Point2<int>& point() const { return point_; }
    void set_point(const math::Point2<int>& point) { point_ = point; }
    float scale() const { return scale_; }
    void set_scale(float scale) { scale_ = scale; }

protected:
    BouquetItem() = default;
    BouquetItem(const BouquetItem&) = default;
    BouquetItem& operator=(const BouquetItem&) = default;

private:
    math::Point2<int> point_{0, 0};
    float scale_ = 1.0f;
};

} // namespace tavok::sunvale
