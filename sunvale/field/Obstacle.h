#pragma once

#include "sunvale/field/VisualObject.h"
#include "tavok/math/Dimensions2.h"
#include "tavok/math/Point2.h"

#include <memory>
#include <string>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::io
{
class OStream;
class IStream;
} // namespace tavok::io

namespace tavok::lumo::xml
{
class Node;
} // namespace tavok::lumo::xml

namespace tavok::sunvale
{

// The skin's picture "root/obstacles/" + name; null without a skin or such a resource.
Zest::Image* obstacle_image(const std::string& name);

// A still thing on the field that blocks its rectangle: a rock, a fence, a placed well. Its
// picture may stand off its rectangle, and its draw order may be moved up or down.
class Obstacle : public VisualObject
{
public:
    Obstacle() = default;
    Obstacle(const math::Point2<int>& position, const math::Dimensions2<int>& dimensions,
             const std::string& image_name, const math::Point2<int>& image_offset);

    // An obstacle node of a location file: "position", "dimensions", "image", "image_offset"
    // and "draw_priority_offset".
    static std::shared_ptr<Obstacle> from_node(const lumo::xml::Node& node);

    int draw_order() const override { return position_.y() + draw_priority_offset_; }
    void update(float) override {}
    void draw(Zest::Graphics* graphics) override;

    const math::Point2<int>& position() const { return position_; }
    const math::Dimensions2<int>& dimensions() const { return dimensions_; }
    int draw_priority_offset() const { return draw_priority_offset_; }
    const std::string& image_name() const { return image_name_; }
    const math::Point2<int>& image_offset() const { return image_offset_; }
    Zest::Image* image() const { return image_; }

    void set_position(const math::Point2<int>& position) { position_ = position; }
    void set_dimensions(const math::Dimensions2<int>& dimensions) { dimensions_ = dimensions; }
    void set_draw_priority_offset(int offset) { draw_priority_offset_ = offset; }
    void set_image_offset(const math::Point2<int>& offset) { image_offset_ = offset; }
    // Looks the picture up again.
    void set_image_name(const std::string& name);

    // Equal where it blocks and sorts; the picture does not count.
    friend bool operator==(const Obstacle& a, const Obstacle& b)
    {
        return a.position_ == b.position_ && a.dimensions_ == b.dimensions_ &&
               a.draw_priority_offset_ == b.draw_priority_offset_;
    }

    friend io::OStream& operator<<(io::OStream& out, const Obstacle& obstacle);
    friend io::IStream& operator>>(io::IStream& in, Obstacle& obstacle);

private:
    math::Point2<int> position_;
    math::Dimensions2<int> dimensions_;
    int draw_priority_offset_ = 0;
    std::string image_name_;
    math::Point2<int> image_offset_;
    Zest::Image* image_ = nullptr; // the skin's
};

} // namespace tavok::sunvale
