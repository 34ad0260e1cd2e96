/*
 * Keeps a still picture with its blocking rectangle and draw order, built from a location node or
 * from a saved record. The picture is found in the skin by name; only the name is saved, so both
 * the constructor and the stream reader go through set_image_name to get the pointer. Drawing adds
 * the image offset to the position, while the draw order uses the position alone.
 */
#include "sunvale/field/Obstacle.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/xml/Node.h"
#include "sunvale/field/LocationValues.h"
#include "tavok/io/StreamFunctions.h"
#include "zest/graphics/Graphics.h"

namespace tavok::sunvale
{

Zest::Image* obstacle_image(const std::string& name)
{
    lumo::Skin* skin = lumo::skin();
    return skin ? skin->image_or_null("root/obstacles/" + name) : nullptr;
}

Obstacle::Obstacle(const math::Point2<int>& position, const math::Dimensions2<int>& dimensions,
                   const std::string& image_name, const math::Point2<int>& image_offset)
    : position_(position), dimensions_(dimensions), image_offset_(image_offset)
{
    set_image_name(image_name);
}

std::shared_ptr<Obstacle> Obstacle::from_node(const lumo::xml::Node& node)
{
    const std::optional<math::Point2<int>> position = int_pair(node, "position");
    const std::optional<math::Point2<int>> size = int_pair(node, "dimensions");
    // Position and size count only together: a node with "position" but no usable "dimensions"
    // gets (0, 0) and an empty rectangle, not a half-placed one.
    const bool placed = position && size;
    auto obstacle = std::make_shared<Obstacle>(
        placed ? *position : math::Point2<int>(),
        placed ? math::Dimensions2<int>(size->x(), size->y()) : math::Dimensions2<int>(),
        text_value(node, "image"), exact_int_pair(node, "image_offset").value_or(math::Point2<int>()));
    // Without the attribute the offset stays 0 and the obstacle sorts by its y; at y 200 an offset
    // of -30 sorts it at 170.
    if (has_value(node, "draw_priority_offset"))
        obstacle->set_draw_priority_offset(int_value(node, "draw_priority_offset"));
    return obstacle;
}

void Obstacle::draw(Zest::Graphics* graphics)
{
    if (image_)
        graphics->DrawImage(image_, position_.x() + image_offset_.x(), position_.y() + image_offset_.y());
}

void Obstacle::set_image_name(const std::string& name)
{
    image_name_ = name;
    image_ = obstacle_image(name);
}

io::OStream& operator<<(io::OStream& out, const Obstacle& obstacle)
{
    // The version word comes first and the fields follow in the order operator>> reads them;
    // change both together.
    io::write_int(out, int32_t(0));
    io::write_point2(out, obstacle.position_);
    io::write_point2(out, obstacle.dimensions_);
    io::write_int(out, int32_t(obstacle.draw_priority_offset_));
    io::write_chars(out, obstacle.image_name_);
    io::write_point2(out, obstacle.image_offset_);
    return out;
}

io::IStream& operator>>(io::IStream& in, Obstacle& obstacle)
{
    int32_t version = 0;
    // Filled on the side and assigned only once the stream is still good at the end, so a broken
    // record leaves the caller's obstacle as it was.
    Obstacle read;
    io::read_int(in, version);
    io::read_raw8(in, read.position_);
    io::read_raw8(in, read.dimensions_);
    io::read_int(in, read.draw_priority_offset_);
    io::read_string(in, read.image_name_);
    io::read_raw8(in, read.image_offset_);
    if (!in.ok())
        return in;
    read.set_image_name(read.image_name_);
    obstacle = read;
    return in;
}

} // namespace tavok::sunvale
