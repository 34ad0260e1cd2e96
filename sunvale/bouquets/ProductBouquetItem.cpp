/*
 * Adapts one shared product of the player's storage to the flower interface that the bouquet
 * basket and orders work with. Name, price and radius are asked of the product at the time of the
 * call, while the three pictures are looked up on first use and then kept as borrowed pointers. An
 * item without a product stays usable: it has no picture, costs 0, matches no other flower, and
 * its inventory calls do nothing.
 */
#include "sunvale/bouquets/ProductBouquetItem.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/Product.h"
#include "tavok/io/StreamFunctions.h"
#include "tavok/object/Factory.h"
#include "zest/graphics/Image.h"

#include <cstring>

namespace tavok::sunvale
{
namespace
{

const Factory<ProductBouquetItem> product_bouquet_item_factory("class tavok::sunvale::ProductBouquetItem");

// The image of the path from the skin's file cache, which keeps it; null without a skin.
Zest::Image* image_by_path(const std::string& path)
{
    lumo::Skin* skin = lumo::skin();
    return skin ? skin->get_image(path).get() : nullptr;
}

} // namespace

ProductBouquetItem::ProductBouquetItem(std::shared_ptr<Product> product) : product_(std::move(product))
{
    if (product_)
        set_point(product_->bouquet_position());
}

void ProductBouquetItem::write(io::OStream& out) const
{
    io::write_int(out, int32_t{0});
    BouquetItem::write(out);
    io::write_shared_ptr(out, product_);
}

// The fields must be read in the order write puts them. The version is consumed without being
// examined, and the product's stored basket point is not applied here as it is in the constructor.
void ProductBouquetItem::read(io::IStream& in)
{
    int32_t version = 0;
    io::read_int(in, version);
    BouquetItem::read(in);
    io::read_shared_ptr(in, product_);
}

const char* ProductBouquetItem::product_name() const
{
    return product_ ? product_->name() : "";
}

Zest::Image* ProductBouquetItem::image()
{
    // An order is sized before its pictures may be loaded (a game made without its picture
    // groups): a picture not there yet is asked again next time.
    if (!image_ && product_)
        if (const lumo::Skin* skin = lumo::skin();
            skin && skin->image_or_null("root/products/" + std::string(product_name())))
            image_ = product_->image(product_name());
    return image_;
}

Zest::Image* ProductBouquetItem::shadow_image()
{
    if (!shadow_ && product_)
        shadow_ = image_by_path(std::string("data/products/") + product_name() + "_shadow");
    return shadow_;
}

Zest::Image* ProductBouquetItem::bouquet_image()
{
    if (!bouquet_image_ && product_)
        bouquet_image_ = image_by_path(std::string("data/bouquet_products/") + product_name());
    return bouquet_image_;
}

int ProductBouquetItem::radius()
{
    return product_ ? product_->node_radius(product_name()) : 25;
}

// Matching goes by name, so two pieces of one product are interchangeable. Without a product
// nothing matches, not even the item itself.
bool ProductBouquetItem::is_same_kind(const BouquetItem* other) const
{
    const auto* flower = dynamic_cast<const ProductBouquetItem*>(other);
    return flower && product_ && flower->product_ && std::strcmp(product_name(), flower->product_name()) == 0;
}

int ProductBouquetItem::price() const
{
    return product_ ? product_->sell_price() : 0;
}

void ProductBouquetItem::mark_used()
{
    if (product_)
        product_->mark_removed();
}

// The product is marked, not let go: the item keeps its share, so return_to_inventory can hand the
// same object back to the game.
void ProductBouquetItem::take_from_inventory()
{
    if (product_)
        product_->mark_removed();
}

void ProductBouquetItem::return_to_inventory(Game* game)
{
    if (product_ && game)
        game->add_item(product_);
}

void ProductBouquetItem::store_point()
{
    if (product_)
        product_->set_bouquet_position(point());
}

} // namespace tavok::sunvale
