#pragma once

#include "lumo/controls/Control.h"
#include "tavok/math/Rect.h"

#include <functional>
#include <list>
#include <memory>
#include <vector>

namespace tavok::lumo
{
class PropertyControlHolder;
class StringButton;
class StringSpot;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class Game;
class InventoryItem;

// The farm's products a page at a time, one kind per slot ("root/shop_screen_farm/sell_products"),
// each with its picture, count, unit price and description tooltip, sold one piece or the whole
// slot at a time. The owner shows the page arrows, and calls refresh whenever the farm's
// inventory changes.
class SellProductsControl : public lumo::Control
{
public:
    using Items = std::list<std::shared_ptr<InventoryItem>>;
    using Sold = std::function<void(const std::shared_ptr<InventoryItem>&)>;

    static constexpr int page_step = 9;

    class Slot : public lumo::Control
    {
    public:
        Slot(int index, SellProductsControl& owner);
        ~Slot() override;

        void set_products(Items products);
        void clear();
        void update_count_text();
        void sell_one();
        void sell_all();

        const Items& products() const { return products_; }
        const std::wstring& count_text() const;
        const std::wstring& price_text() const;
        lumo::Control& hover_area() { return *hover_area_; }
        // Where the picture goes inside the rectangle: scaled down to the width, then to the
        // height, keeping its ratio, and centred.
        static math::Rect<int> picture_rect(const math::Dimensions2<int>& picture,
                                            const math::Point2<int>& at, const math::Dimensions2<int>& size);

        void on_draw(Zest::Graphics* graphics) override;

    private:
        SellProductsControl& owner_;
        Items products_;
        math::Point2<int> image_pos_{0, 0};
        math::Dimensions2<int> image_size_{50, 50};
        std::unique_ptr<lumo::StringSpot> count_text_;
        std::unique_ptr<lumo::StringSpot> price_text_;
        std::unique_ptr<lumo::PropertyControlHolder> slot_holder_;
        std::unique_ptr<lumo::StringButton> sell_button_;
        std::unique_ptr<lumo::StringButton> sell_all_button_;
        std::unique_ptr<lumo::Control> hover_area_;
    };

    SellProductsControl(Game* game, Sold on_sold);
    ~SellProductsControl() override;

    void refresh();
    // Move by a page; the caller refreshes afterwards.
    void next_page();
    void prev_page();
    bool has_prev_page() const { return has_prev_; }
    bool has_next_page() const { return has_next_; }
    int page_start() const { return page_start_; }
    const std::vector<std::shared_ptr<Slot>>& slots() const { return slots_; }
    Game& game() const { return *game_; }

    void on_draw(Zest::Graphics* graphics) override;

private:
    void build_slots(int count);
    // The farm's products by name, in name order, stably sorted by their sort index.
    std::vector<Items> product_lists() const;
    int product_kinds() const;

    Game* game_; // the session's
    Sold on_sold_;
    std::vector<std::shared_ptr<Slot>> slots_;
    std::vector<std::shared_ptr<Slot>> old_slots_;
    int page_start_ = 0;
    bool has_prev_ = false;
    bool has_next_ = false;
    std::unique_ptr<lumo::PropertyControlHolder> holder_;
};

} // namespace tavok::sunvale
