/*
 * Holds an order's places and the flowers put into them, prices it, draws it and saves it. Places
 * and flowers are parallel lists of equal length, so one index names both. The place points come
 * from the skin and are cached per place count for the whole run; load_size_data fetches them on
 * first need, then sets points, extent, wrapper and price. Drawing relies on that call, and
 * reading a sound record ends with it.
 */
#include "sunvale/bouquets/Bouquet.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/bouquets/BouquetItem.h"
#include "sunvale/game/CommonParam.h"
#include "tavok/io/StreamFunctions.h"
#include "zest/graphics/Color.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"
#include "zest/graphics/Rect.h"

#include <algorithm>
#include <map>

namespace tavok::sunvale
{
namespace
{

constexpr int32_t bouquet_version = 1;
// A bouquet of this many places or fewer shows no wrapper.
constexpr int bare_places = 3;
// The wanted products show pale.
const Zest::Color place_color(255, 255, 255, 150);

// The place points per place count, for the whole run.
std::map<int, std::vector<math::Point2<int>>>& point_lists()
{
    static std::map<int, std::vector<math::Point2<int>>> lists;
    return lists;
}

} // namespace

Bouquet::Bouquet() = default;

void Bouquet::add_place(std::shared_ptr<BouquetItem> place)
{
    places_.push_back(std::move(place));
    flowers_.emplace_back();
}

const math::Point2<int>& Bouquet::place_point(int index) const
{
    return place(index)->point();
}

math::Point2<int> Bouquet::place_position(int index) const
{
    const math::Point2<int>& point = place_point(index);
    return {position_.x() + point.x(), position_.y() + point.y()};
}

std::shared_ptr<BouquetItem> Bouquet::flower(unsigned index) const
{
    return index < flowers_.size() ? flowers_[index] : nullptr;
}

void Bouquet::set_flower(std::shared_ptr<BouquetItem> flower, unsigned index)
{
    if (index < flowers_.size())
        flowers_[index] = std::move(flower);
}

void Bouquet::remove_flower(unsigned index)
{
    if (index < flowers_.size())
        flowers_[index].reset();
}

bool Bouquet::is_full() const
{
    return std::all_of(flowers_.begin(), flowers_.end(),
                       [](const auto& flower) { return flower != nullptr; });
}

void load_bouquet_points(int place_count)
{
    lumo::Skin* skin = lumo::skin();
    if (!skin)
    {
        // Dropping the list rather than storing an empty one lets load_size_data try again once
        // there is a skin.
        point_lists().erase(place_count);
        return;
    }
    std::vector<math::Point2<int>> points;
    // Skin names count from 1 and indices from 0: for three places, p1 to p3 under c3 become
    // points 0 to 2.
    const std::string node = "root/bouquets_screen/bouquet_points/c" + std::to_string(place_count) + "/p";
    for (int i = 1; i <= place_count; ++i)
        points.push_back(skin->position(node + std::to_string(i)));
    point_lists()[place_count] = std::move(points);
}

void Bouquet::load_size_data()
{
    // Set before the early return below, so it tells that sizing was tried, not that a point list
    // was found.
    sized_ = true;
    price_ = 0;
    const int count = place_count();
    if (!point_lists().count(count))
        load_bouquet_points(count);
    const auto found = point_lists().find(count);
    if (found == point_lists().end() || found->second.size() != places_.size())
        return;

    int max_x = 0;
    int max_y = 0;
    int sum = 0;
    for (int k = 0; k < count; ++k)
    {
        BouquetItem& item = *places_[static_cast<size_t>(k)];
        const math::Point2<int>& point = found->second[static_cast<size_t>(k)];
        item.set_point(point);
        // An item without a picture adds nothing to the extent but still counts in the price. A
        // point of (40, 10) with a 60 by 80 picture asks for an extent of at least (100, 90).
        if (Zest::Image* picture = item.image())
        {
            max_x = std::max(max_x, point.x() + picture->GetWidth());
            max_y = std::max(max_y, point.y() + picture->GetHeight());
        }
        sum += item.price();
    }
    extent_ = {max_x, max_y};

    lumo::LumoPropertyHolder size("root/bouquets/size_" + std::to_string(count), true);
    const float price_k = size.get_float("price_k", 1.0f);
    // The present offset, and below it the present image name, serve as defaults, so a size
    // without its own entry keeps them.
    const math::Vector2<int> offset =
        size.get_vector("offset", math::Vector2<int>(image_offset_.x(), image_offset_.y()), {});
    image_offset_ = {offset.x(), offset.y()};
    image_name_ = size.get_value("image", image_name_);

    lumo::Skin* skin = lumo::skin();
    image_ = skin && !image_name_.empty() ? skin->get_image(image_name_).get() : nullptr;
    const float bouquet_k = CommonParam::instance().bouquet_price_k();
    // Adding a half before the cast rounds to the nearest whole: prices summing to 25 with factors
    // 1.5 and 1.25 give 46.875, which becomes 47.
    price_ = static_cast<int>(bouquet_k * static_cast<float>(sum) * price_k + 0.5f);
}

void Bouquet::draw(Zest::Graphics* graphics) const
{
    if (place_count() > bare_places && image_)
        graphics->DrawImage(image_, position_.x() + image_offset_.x(), position_.y() + image_offset_.y());
    // The pale pictures go straight onto the destination, past the context's clip rectangle.
    Zest::Image* destination = graphics->mDestImage;
    if (!destination)
        return;
    // Drawing on the destination bypasses the context's translation, so it is added by hand.
    const int tx = static_cast<int>(graphics->mTransX);
    const int ty = static_cast<int>(graphics->mTransY);
    for (const auto& place : places_)
    {
        Zest::Image* picture = place->image();
        if (!picture)
            continue;
        const int x = position_.x() + tx + place->point().x() - picture->GetWidth() / 2;
        const int y = position_.y() + ty + place->point().y() - picture->GetHeight() / 2;
        // A picture reaching past the left or top edge is pushed inside instead of cut: a left
        // edge of -10 becomes 0.
        destination->Blt(picture, std::max(x, 0), std::max(y, 0),
                         Zest::Rect(0, 0, picture->GetWidth(), picture->GetHeight()), place_color,
                         Zest::DRAWMODE_NORMAL);
    }
}

io::OStream& write_bouquet(io::OStream& out, const Bouquet& bouquet)
{
    // The order of these fields is the record format and has to match read_bouquet. Wrapper name
    // and offset are not written, because load_size_data looks them up again.
    io::write_int(out, bouquet_version);
    io::write_shared_ptr_vector(out, bouquet.places());
    io::write_point2(out, bouquet.position());
    io::write_point2(out, bouquet.extent());
    io::write_int(out, int32_t{bouquet.price()});
    io::write_bool(out, bouquet.sized());
    return io::write_shared_ptr_vector(out, bouquet.flowers());
}

io::IStream& read_bouquet(io::IStream& in, Bouquet& bouquet)
{
    int32_t version = 0;
    io::read_int(in, version);
    io::read_shared_ptr_vector(in, bouquet.places_);
    io::read_raw8(in, bouquet.position_);
    io::read_raw8(in, bouquet.extent_);
    int32_t price = 0;
    io::read_int(in, price);
    bouquet.price_ = price;
    io::read_bool(in, bouquet.sized_);
    bouquet.flowers_.clear();
    if (version > 0)
        io::read_shared_ptr_vector(in, bouquet.flowers_);
    if (!in.ok())
        return in;
    // A place without an item wants nothing the game can name: the record is damaged.
    if (std::find(bouquet.places_.begin(), bouquet.places_.end(), nullptr) != bouquet.places_.end())
    {
        in.fail_format("a bouquet order has an empty place");
        return in;
    }
    // A version 0 record brings no flowers, so its slots are filled with null; surplus flowers are
    // cut off. Sizing then replaces the price just read, and it comes after the check for empty
    // places because it dereferences them.
    bouquet.flowers_.resize(bouquet.places_.size());
    bouquet.load_size_data();
    return in;
}

} // namespace tavok::sunvale
