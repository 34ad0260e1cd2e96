/*
 * Places a named quest thing on the field and draws its picture there. The name decides the
 * picture, which is searched for on the first draw and then reused. Beyond the base record a save
 * holds only name and position, so a loaded item searches for its picture again, as a clone does.
 */
#include "sunvale/items/QuestItem.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/settings/FileLocations.h"
#include "tavok/io/StreamFunctions.h"
#include "tavok/log/LogChannel.h"
#include "tavok/object/Factory.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

namespace tavok::sunvale
{
namespace
{
const Factory<QuestItem> quest_item_factory("class tavok::sunvale::QuestItem");
} // namespace

QuestItem::QuestItem(const QuestItem& other)
    : InventoryItem(other), name_(other.name_), position_(other.position_)
{
}

void QuestItem::set_name(const std::string& name)
{
    name_ = name;
    // The old picture belongs to the old name; clearing both fields makes the next draw() search
    // again.
    image_ = nullptr;
    looked_up_ = false;
}

std::shared_ptr<InventoryItem> QuestItem::clone() const
{
    auto item = std::make_shared<QuestItem>();
    item->set_name(name_);
    return item;
}

void QuestItem::draw(Zest::Graphics* graphics)
{
    if (!looked_up_)
    {
        // Set before the search, so a failed one is not repeated on each frame and its warning is
        // not logged again until the name is next set.
        looked_up_ = true;
        if (lumo::Skin* skin = lumo::skin())
        {
            image_ = skin->image_or_null("root/quest_items/" + name_);
            // The name comes from quest data or a saved game: only a plain name reaches a path.
            if (!image_ && is_plain_name(name_))
                image_ = skin->get_image("data/quest_items/" + name_).get();
            else if (!image_)
                default_warning_log.line_named("items")
                    << "quest item \"" << name_ << "\" is no plain name; no picture";
        }
    }
    // Halves are whole numbers: a picture 41 wide at x 100 starts at 80.
    if (image_)
        graphics->DrawImage(image_, position_.x() - image_->GetWidth() / 2,
                            position_.y() - image_->GetHeight() / 2);
}

void QuestItem::write(io::OStream& out) const
{
    io::write_int(out, int32_t(0));
    InventoryItem::write(out);
    io::write_chars(out, name_);
    io::write_point2(out, position_);
}

void QuestItem::read(io::IStream& in)
{
    int32_t version = 0;
    std::string name;
    io::read_int(in, version);
    InventoryItem::read(in);
    io::read_string(in, name);
    io::read_raw8(in, position_);
    set_name(name);
}

} // namespace tavok::sunvale
