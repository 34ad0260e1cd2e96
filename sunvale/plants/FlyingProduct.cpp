#include "sunvale/plants/FlyingProduct.h"

#include "sunvale/field/DropProductController.h"
#include "sunvale/items/Product.h"
#include "sunvale/plants/Vegetation.h"

namespace tavok::sunvale
{

FlyingProduct::FlyingProduct(int reservation, std::shared_ptr<DropProductController> controller,
                             std::shared_ptr<Product> product, std::shared_ptr<Vegetation> source)
    : reservation_(reservation), controller_(std::move(controller)), product_(std::move(product)),
      source_(std::move(source))
{
}

bool FlyingProduct::has_landed() const
{
    return !controller_ || controller_->is_finished();
}

math::Vector2<float> FlyingProduct::position() const
{
    return controller_ ? controller_->position() : math::Vector2<float>{};
}

} // namespace tavok::sunvale
