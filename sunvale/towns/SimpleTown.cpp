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

void SimpleTown::write(io::OStream& out) const
{
    io::write_int(out, simple_town_version);
    Town::write(out);
}

void SimpleTown::read(io::IStream& in)
{
    int32_t version = 0;
    io::read_int(in, version);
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
}

void SimpleTown::hide()
{
    if (picture_)
        picture_->remove_from_parent();
}

} // namespace tavok::sunvale
