#pragma once

#include "tavok/math/Vector2.h"

#include <memory>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::sunvale
{

class DropProductController;
class Product;
class Vegetation;

// A product that has left its plant: it flies with its controller to the field cells reserved
// for it and then lies there until gathered. It keeps a fresh plant of the kind it came from (not
// planted anywhere), so the gathering is told what grew it after the plant itself is gone.
class FlyingProduct
{
public:
    // Empty, for reading.
    FlyingProduct() = default;
    // Keeps a clone of the plant, or none without one.
    FlyingProduct(int reservation, std::shared_ptr<DropProductController> controller,
                  std::shared_ptr<Product> product, const Vegetation* plant);

    int reservation() const { return reservation_; }
    // Its flight has ended.
    bool has_landed() const;
    math::Vector2<float> position() const;
    const std::shared_ptr<Product>& product() const { return product_; }
    const std::shared_ptr<Vegetation>& source() const { return source_; }
    const std::shared_ptr<DropProductController>& controller() const { return controller_; }

    // Version 0, the controller, plant and product as shared objects, the position and the
    // reservation. A product still in flight is read as landed where it was.
    void write(io::OStream& out) const;
    void read(io::IStream& in);

private:
    int reservation_ = -1;
    std::shared_ptr<DropProductController> controller_;
    std::shared_ptr<Product> product_;
    std::shared_ptr<Vegetation> source_;
    math::Vector2<float> landed_{0.0f, 0.0f};
};

} // namespace tavok::sunvale
