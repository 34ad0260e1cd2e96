#pragma once

#include "sunvale/field/VisualObject.h"
#include "tavok/math/Dimensions2.h"
#include "tavok/math/Point2.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace tavok::io
{
class OStream;
class IStream;
} // namespace tavok::io

namespace tavok::sunvale
{

class FarmField;
class FillProgressImage;

// A farm's row of storage units (boxes for products, barrels for water): the places a unit can
// stand, how many the player owns, a quest's limit and one fill picture per owned unit. The
// inventory holds the goods; the storage shows how full it is. The saved game keeps only the
// owned count, the fill and the limit; places and pictures come from the location data.
class UnitStorage : public VisualObject
{
public:
    struct Place
    {
        std::string object; // the farm's named obstacle standing on the place while owned
        math::Point2<int> position;
        int progress_height = 0;
        int capacity = 0;
        int price = 0;
    };

    // The differences of the twins: where their places and pictures are named, how much they
    // hold, and how they give up what no longer fits.
    struct Kind
    {
        const char* location_node;   // "farm/product_storage"
        const char* skin_root;       // "root/product_storage/"
        const char* back_picture;    // "/storage"
        const char* content_picture; // "/content"
        bool clamp_fill;
    };

    ~UnitStorage() override;

    // The bottom edge of the last unit; 0 without units.
    int draw_order() const override;
    void update(float) override {}
    void draw(Zest::Graphics* graphics) override;

    void clear();
    void add_place(const std::string& object, const math::Point2<int>& position, int progress_height,
                   int capacity, int price);
    // Owns the next place; nothing when none is left (callers test can_add_unit first).
    void add_unit();
    bool can_add_unit() const;
    int next_unit_price() const;
    int unit_count() const { return last_unit_ + 1; }
    int max_units() const;
    void set_max_units(int count);
    // Owns the first count places, then gives up the goods that no longer fit.
    void set_unit_count(int count);
    // The capacity of the owned units.
    int capacity() const;
    int fill_count() const { return static_cast<int>(units_.size()); }
    void update_fill();
    float fill() const { return fill_; }
    float unit_fill(unsigned index);

    const std::string& place_name(unsigned index) const { return places_.at(index).object; }
    const math::Point2<int>& place_position(unsigned index) const { return places_.at(index).position; }
    int place_progress_height(unsigned index) const { return places_.at(index).progress_height; }
    int place_capacity(unsigned index) const { return places_.at(index).capacity; }
    // The capacity of place index; 0 beyond the places.
    int unit_capacity(unsigned index) const;
    const std::vector<Place>& places() const { return places_; }
    math::Dimensions2<int> last_unit_size() const;
    const std::vector<std::shared_ptr<FillProgressImage>>& units() const { return units_; }
    int limit() const { return limit_; }

    void write(io::OStream& out) const;
    // Reads the record (versions 0 to 2), builds the places anew from the location data and
    // the unit pictures from the skin.
    void read(io::IStream& in);

protected:
    UnitStorage(FarmField* farm, const Kind& kind);

    virtual int held() const = 0;
    virtual void give_up(int excess) = 0;
    virtual void notify_inventory() = 0;
    // After reading, before the pictures are built.
    virtual void after_read() {}

    FarmField* farm() const { return farm_; }

private:
    void rebuild_units();
    void distribute(float fill);
    void load_places();

    FarmField* farm_; // the owner
    const Kind& kind_;
    int last_unit_ = -1;
    float fill_ = 0;
    std::vector<Place> places_;
    std::vector<std::shared_ptr<FillProgressImage>> units_;
    int limit_ = INT_MAX;
};

} // namespace tavok::sunvale
