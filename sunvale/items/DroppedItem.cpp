/*
 * Ties a field prize to its property set, its picture and its saved record. load() reads the
 * picture folder, then binds the prize's own properties; the image property leads to
 * on_image_changed(), which fetches the picture and draws a mask of the same size. draw() and
 * hit_test() both centre that picture on the position, so a click is judged against what is on the
 * screen. read() restores the saved fields and goes through load() again, since the picture and
 * mask are not stored.
 */
#include "sunvale/items/DroppedItem.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/images/ResourceManager.h"
#include "tavok/io/StreamFunctions.h"
#include "tavok/log/LogChannel.h"
#include "tavok/object/Factory.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "tavok/properties/ValueUpdater.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <set>

namespace tavok::sunvale
{
namespace
{
const Factory<DroppedItem> factory("class tavok::sunvale::DroppedItem");

const char* const folder_set = "root/dropped_items/dropped_item_folder";

// A missing prize picture is told once per prize and run: prizes of one kind come by the dozen.
void report_missing_picture(const std::string& name, const std::string& path)
{
    static std::set<std::string> reported;
    if (reported.insert(name).second)
        default_error_log.line_named("items")
            << "prize \"" << name << "\": no picture \"" << path << "\"; the default prize picture is drawn";
}
} // namespace

DroppedItem::DroppedItem() = default;

DroppedItem::DroppedItem(const DroppedItem& other)
    : InventoryItem(other), VisualObject(other), name_(other.name_), folder_(other.folder_),
      image_name_(other.image_name_), position_(other.position_), from_altar_(other.from_altar_),
      value_(other.value_), image_(other.image_), hit_mask_(other.hit_mask_), path_(other.path_)
{
    // A shared holder would keep updating the source's members after the source is gone.
    if (other.holder_)
        bind_properties();
}

// Members go in reverse order of declaration, so the holder is released before the fields its
// updaters write to.
DroppedItem::~DroppedItem() = default;

void DroppedItem::load(const std::string& name)
{
    name_ = name;
    holder_ = std::make_shared<lumo::LumoPropertyHolder>(folder_set, true);
    // The folder must be known before bind_properties(), because on_image_changed() puts it in
    // front of the image name. The holder used here is then replaced by the prize's own.
    folder_ = holder_->get_value("dropped_items_folder", "data/prize_items/");
    bind_properties();
    from_altar_ = false;
    path_.clear();
}

void DroppedItem::bind_properties()
{
    holder_ = std::make_shared<lumo::LumoPropertyHolder>("root/dropped_items/" + name_, true);
    holder_->get_value("image", "",
                       properties::make_property_updater<const std::string&>([this](const std::string& value)
                                                                             { on_image_changed(value); }));
    // The current worth is passed as the default, so a value restored by read() stands when the
    // property set gives none. The updater keeps the address of value_, which ties the holder to
    // this very object.
    value_ = holder_->get_int("value", value_, properties::make_value_updater(&value_));
}

void DroppedItem::on_image_changed(const std::string& value)
{
    image_name_ = value;
    const std::string path = folder_ + value;
    // The cache owns the picture: this raw pointer is good only until the "common" group is
    // unloaded or the cache is cleared.
    image_ = ResourceManager::instance()->get_image("common", path);
    if (!image_)
    {
        report_missing_picture(name_, path);
        lumo::Skin* skin = lumo::skin();
        image_ = skin ? skin->image_or_null("root/prize_items/default") : nullptr;
    }
    // Built again for a picture of another size: a stale mask would be read past its end.
    const bool stale =
        hit_mask_ && image_ &&
        (hit_mask_->GetWidth() != image_->GetWidth() || hit_mask_->GetHeight() != image_->GetHeight());
    if ((!hit_mask_ || stale) && image_)
    {
        // A new mask is allocated rather than the old one resized, because copies of this prize
        // share the old one.
        hit_mask_ = std::make_shared<Zest::MemoryImage>();
        hit_mask_->Create(image_->GetWidth(), image_->GetHeight());
        hit_mask_->ClearBits();
        Zest::Graphics graphics(hit_mask_.get());
        graphics.DrawImage(image_, 0, 0);
    }
}

std::shared_ptr<InventoryItem> DroppedItem::clone() const
{
    // Only the name carries over: the new prize has no path, a default position and a worth taken
    // from the properties.
    auto item = std::make_shared<DroppedItem>();
    item->load(name_);
    return item;
}

void DroppedItem::draw(Zest::Graphics* graphics)
{
    if (image_)
        graphics->DrawImage(image_, position_.x() - image_->GetWidth() / 2,
                            position_.y() - image_->GetHeight() / 2);
}

void DroppedItem::add_path_point(const math::Point2<int>& point)
{
    position_ = point;
    path_.push_back(point);
}

bool DroppedItem::hit_test(const math::Point2<int>& point) const
{
    if (!image_)
        return false;
    const int width = image_->GetWidth();
    const int height = image_->GetHeight();
    // The same rounding as in draw(): a picture 41 wide at x 100 starts at 100 - 20 = 80 and
    // covers 80 to 120.
    const int left = position_.x() - width / 2;
    const int top = position_.y() - height / 2;
    const int x = point.x() - left;
    const int y = point.y() - top;
    if (x < 0 || y < 0 || x >= width || y >= height)
        return false;
    // Without mask pixels the whole rectangle counts as a hit.
    if (!hit_mask_ || !hit_mask_->GetBits())
        return true;
    // Pixels lie row by row: with width 40, x 3 and y 2 the index is 2 * 40 + 3 = 83. The bounds
    // test above keeps both factors from being negative.
    const uint32_t pixel =
        hit_mask_->GetBits()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x];
    // The top byte is the alpha; a half-transparent pixel also counts, only a fully clear one does
    // not.
    return (pixel >> 24) != 0;
}

void DroppedItem::write(io::OStream& out) const
{
    // The version comes first, and the order of the fields must stay the same as in read().
    io::write_int(out, int32_t(0));
    InventoryItem::write(out);
    io::write_chars(out, name_);
    io::write_point2(out, position_);
    io::write_bool(out, from_altar_);
    io::write_int(out, int32_t(value_));
}

void DroppedItem::read(io::IStream& in)
{
    int32_t version = 0;
    io::read_int(in, version);
    InventoryItem::read(in);
    io::read_string(in, name_);
    io::read_raw8(in, position_);
    io::read_bool(in, from_altar_);
    io::read_int(in, value_);
    if (in.ok())
        load(name_);
}

} // namespace tavok::sunvale
