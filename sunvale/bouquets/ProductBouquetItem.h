#pragma once

#include "sunvale/bouquets/BouquetItem.h"

#include <memory>

namespace tavok::sunvale
{

class Product;

// A flower that is one product of the player's storage, or a place that wants a product of a
// name. Its pictures come from the skin by the product's name.
class ProductBouquetItem final : public BouquetItem
{
public:
    // No product, for the object stream to fill.
    ProductBouquetItem() = default;
    // At the point where the product last lay in the basket ((0, 0) when it never did).
    explicit ProductBouquetItem(std::shared_ptr<Product> product);

    // Version 0, the base part and the product as a shared object.
    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;

    // "root/products/<name>" of the skin's resources.
    Zest::Image* image() override;
    // "data/products/<name>_shadow" by path.
    Zest::Image* shadow_image() override;
    // "data/bouquet_products/<name>" by path.
    Zest::Image* bouquet_image() override;
    int radius() override;
    // Another product flower of the same product name.
    bool is_same_kind(const BouquetItem* other) const override;
    int price() const override;
    void mark_used() override;
    void take_from_inventory() override;
    void return_to_inventory(Game* game) override;
    void store_point() override;

    const std::shared_ptr<Product>& product() const { return product_; }

private:
    const char* product_name() const;

    std::shared_ptr<Product> product_;
    // Owned by the skin's caches.
    Zest::Image* image_ = nullptr;
    Zest::Image* shadow_ = nullptr;
    Zest::Image* bouquet_image_ = nullptr;
};

} // namespace tavok::sunvale
