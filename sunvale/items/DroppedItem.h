#pragma once

#include "sunvale/field/VisualObject.h"
#include "sunvale/items/InventoryItem.h"
#include "tavok/math/Point2.h"

#include <list>
#include <memory>
#include <string>

namespace Zest
{
class Image;
class MemoryImage;
} // namespace Zest

namespace tavok::lumo
{
class LumoPropertyHolder;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// A prize on the field (gold, water, experience ...) dropped by a killed pest or by the altar:
// its picture and worth come from "root/dropped_items/" + name, it flies along the points its
// drop controller gives it and is picked by a click on its picture.
class DroppedItem : public InventoryItem, public VisualObject
{
public:
    DroppedItem();
    // The copy follows the prize's properties with a holder of its own.
    DroppedItem(const DroppedItem& other);
    DroppedItem& operator=(const DroppedItem&) = delete;
    ~DroppedItem() override;

    // Binds the prize's properties and fetches its picture; the path is emptied.
    void load(const std::string& name);

    void write(io::OStream& out) const override;
    // Reads the record, then loads the prize again (the saved worth is the default).
    void read(io::IStream& in) override;

    int buy_price() const override { return 0; }
    int sell_price() const override { return 0; }
    const char* name() const override { return name_.c_str(); }
    const char* kind() const override { return "dropped_item"; }
    std::shared_ptr<lumo::BasicSpot> create_icon() const override { return {}; }
    std::shared_ptr<InventoryItem> clone() const override;
    bool is_available(Game*) const override { return false; }
    virtual bool is_from_altar() const { return from_altar_; }

    int draw_order() const override { return position_.y(); }
    void update(float) override {}
    void draw(Zest::Graphics* graphics) override;

    // Moves there and remembers the point.
    void add_path_point(const math::Point2<int>& point);
    void set_from_altar(bool from_altar) { from_altar_ = from_altar; }
    // On an opaque pixel of the picture as drawn, centred on the position.
    bool hit_test(const math::Point2<int>& point) const;

    const math::Point2<int>& position() const { return position_; }
    int drop_radius() const { return 20; }
    int value() const { return value_; }
    const char* image_name() const { return image_name_.c_str(); }
    Zest::Image* image() const { return image_; }
    const std::list<math::Point2<int>>& path() const { return path_; }

private:
    void bind_properties();
    void on_image_changed(const std::string& value);

    std::string name_;
    std::string folder_;
    std::string image_name_;
    math::Point2<int> position_;
    bool from_altar_ = false;
    int value_ = 0;
    Zest::Image* image_ = nullptr; // the image caches'
    std::shared_ptr<Zest::MemoryImage> hit_mask_;
    std::list<math::Point2<int>> path_;
    std::shared_ptr<lumo::LumoPropertyHolder> holder_;
};

} // namespace tavok::sunvale
