#pragma once

#include <functional>
#include <memory>

namespace tavok::lumo
{
class Control;
}

namespace tavok::sunvale
{

class Game;
class Product;

// The paged product selling panel the bouquets screen hosts: it sells single products and tells
// the screen which one went, so that its flower leaves the basket. The screen owns the arrows.
class BouquetsSellPanel
{
public:
    using Sold = std::function<void(std::shared_ptr<Product>)>;
    // Builds the panel for the game with the screen's sold callback.
    using Maker = std::function<std::unique_ptr<BouquetsSellPanel>(Game*, Sold)>;

    virtual ~BouquetsSellPanel() = default;

    virtual lumo::Control& control() = 0;
    // Fills the current page from the inventory.
    virtual void refresh() = 0;
    virtual void next_page() = 0;
    virtual void prev_page() = 0;
    virtual bool has_next_page() const = 0;
    virtual bool has_prev_page() const = 0;

protected:
    BouquetsSellPanel() = default;
    BouquetsSellPanel(const BouquetsSellPanel&) = default;
    BouquetsSellPanel& operator=(const BouquetsSellPanel&) = default;
};

} // namespace tavok::sunvale
