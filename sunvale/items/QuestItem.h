#pragma once

#include "sunvale/items/InventoryItem.h"
#include "tavok/math/Point2.h"

#include <string>

namespace Zest
{
class Graphics;
class Image;
} // namespace Zest

namespace tavok::sunvale
{

// A thing a quest scatters over the field for the player to find; collected by a click near it.
class QuestItem : public InventoryItem
{
public:
    QuestItem() = default;
    QuestItem(const QuestItem& other);
    QuestItem& operator=(const QuestItem&) = delete;

    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;

    int buy_price() const override { return 0; }
    int sell_price() const override { return 0; }
    const char* name() const override { return name_.c_str(); }
    const char* kind() const override { return "quest_item"; }
    std::shared_ptr<lumo::BasicSpot> create_icon() const override { return {}; }
    // The same name, at (0, 0), without its picture.
    std::shared_ptr<InventoryItem> clone() const override;
    bool is_available(Game*) const override { return false; }

    void set_name(const std::string& name);
    void set_position(const math::Point2<int>& position) { position_ = position; }
    const math::Point2<int>& position() const { return position_; }
    int drop_radius() const { return 20; }

    // Centred on the position. The picture is looked up on the first draw: the skin's
    // "root/quest_items/" + name, else the file "data/quest_items/" + name; with neither,
    // nothing is drawn.
    void draw(Zest::Graphics* graphics);

private:
    std::string name_;
    math::Point2<int> position_;
    Zest::Image* image_ = nullptr; // the skin's
    bool looked_up_ = false;
};

} // namespace tavok::sunvale
