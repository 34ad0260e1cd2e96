/*
 * Carries a product from its plant to the field, taking its position from the controller while
 * there is one and from a stored point otherwise. Saving writes the current position, which
 * reading puts into that stored point.
 */
#include "sunvale/plants/FlyingProduct.h"

#include "sunvale/field/DropProductController.h"
#include "sunvale/items/Product.h"
#include "sunvale/plants/Vegetation.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/io/StreamFunctions.h"

namespace tavok::sunvale
{

// The plant is cloned here and its pointer is not kept, so it may be destroyed afterwards.
FlyingProduct::FlyingProduct(int reservation, std::shared_ptr<DropProductController> controller,
                             std::shared_ptr<Product> product, const Vegetation* plant)
    : reservation_(reservation), controller_(std::move(controller)), product_(std::move(product)),
      source_(plant ? std::dynamic_pointer_cast<Vegetation>(plant->clone()) : nullptr)
{
}

bool FlyingProduct::has_landed() const
{
    // Without a controller nothing moves the product, so it counts as landed.
    return !controller_ || controller_->is_finished();
}

math::Vector2<float> FlyingProduct::position() const
{
    return controller_ ? controller_->position() : landed_;
}

void FlyingProduct::write(io::OStream& out) const
{
    io::write_int(out, int32_t{0});
    io::write_shared_ptr(out, controller_);
    io::write_shared_ptr(out, source_);
    io::write_shared_ptr(out, product_);
    io::write_point2(out, position());
    io::write_int(out, int32_t{reservation_});
}

void FlyingProduct::read(io::IStream& in)
{
    int32_t version = 0;
    // The reads below must follow the order of write; the version is read but selects nothing.
    io::read_int(in, version);
    io::read_shared_ptr(in, controller_);
    io::read_shared_ptr(in, source_);
    io::read_shared_ptr(in, product_);
    io::read_raw8(in, landed_);
    int32_t reservation = -1;
    io::read_int(in, reservation);
    reservation_ = reservation;
    // The controller and the source may be null, but a record without a product fails the stream.
    if (in.ok() && !product_)
        in.fail_format("a flying product without its product");
}

} // namespace tavok::sunvale
