/*
 * Shows a town as a background picture with a statistics panel over it, and turns the panel's menu
 * request into the finished state. show() sets the picture, then has the panel built; update()
 * watches the panel for the request. reset_finished() has to clear that request, or the next
 * update would finish the town again.
 */
#include "sunvale/towns/SimpleTown.h"

#include "lumo/statics/StaticImage.h"
#include "sunvale/images/ResourceManager.h"
#include "tavok/io/StreamFunctions.h"

namespace tavok::sunvale
{
namespace
{

constexpr int32_t simple_town_version = 0;

} // namespace

SimpleTown::SimpleTown(Game& game) : Town(game) {}

SimpleTown::SimpleTown(Game& game, std::string name) : Town(game, std::move(name)) {}

SimpleTown::~SimpleTown() = default;

void SimpleTown::reset_finished()
{
    Town::reset_finished();
    if (stat_control_)
        stat_control_->clear_menu_request();
}

void SimpleTown::write(io::OStream& out) const
{
    io::write_int(out, simple_town_version);
    Town::write(out);
}

void SimpleTown::read(io::IStream& in)
{
    int32_t version = 0;
    io::read_int(in, version);
    // The version word must be taken off first, since the town record starts right after it.
    Town::read(in);
}

void SimpleTown::show(lumo::Control* parent)
{
    if (!picture_)
        picture_ = std::make_unique<lumo::StaticImage>("");
    ResourceManager* images = ResourceManager::instance();
    Zest::Image* image = images ? images->get_image(name(), "data/game/towns/" + name()) : nullptr;
    picture_->set_image(image);
    picture_->set_position({0, 0});
    picture_->set_dimensions(picture_->image_size());
    if (parent)
        parent->add_child(picture_.get());
    create_control(parent);
}

void SimpleTown::update(float seconds)
{
    if (!stat_control_)
        return;
    // The second test keeps a request that is still set from finishing the town again at each
    // update.
    if (stat_control_->menu_requested() && !is_finished())
        set_finished();
    stat_control_->update(seconds);
}

void SimpleTown::create_control(lumo::Control* parent)
{
    if (!stat_panel_maker_ || !game())
        return;
    // Made before the old one goes: a panel that fails to build leaves the old one in place.
    std::unique_ptr<TownStatPanel> panel = stat_panel_maker_(parent, *game());
    stat_control_ = std::move(panel);
}

void SimpleTown::hide()
{
    // The picture object is kept for the next show, while the panel is destroyed.
    if (picture_)
        picture_->remove_from_parent();
    stat_control_.reset();
}

} // namespace tavok::sunvale
