#pragma once

#include "tavok/math/Point2.h"

#include <map>
#include <memory>
#include <string>

namespace Zest
{
class Graphics;
class Image;
} // namespace Zest

namespace tavok::sunvale
{

class Game;
class ShopControl;
class ShopItemOnClickControl;

// Placeholders of a skin text ("%price%") and what replaces them.
using TextParams = std::map<std::wstring, std::wstring>;

// Sets the placeholder, replacing an earlier value.
void set_text_param(TextParams& params, const wchar_t* key, const std::wstring& value);
// The plain decimal text of the value, without digit groups.
void set_text_param_int(TextParams& params, const wchar_t* key, int value);

// What the farm shop screen offers: a hoverable, clickable picture that sells one thing and
// performs the purchase itself. Its host (ShopControl) creates it through the registry and
// drives it in a fixed order: update_texts, is_available, attach, then update, draw, pointer
// and presses until the shop is filled again.
class ShopItem
{
public:
    // The cursor kinds items return.
    static constexpr int cursor_normal = 1;
    static constexpr int cursor_buy = 7;
    static constexpr int cursor_sell = 8;

    virtual ~ShopItem() = default;
    ShopItem(const ShopItem&) = delete;
    ShopItem& operator=(const ShopItem&) = delete;

    // True asks the host to redraw.
    virtual bool update(float /*seconds*/) { return false; }
    virtual void draw(Zest::Graphics* /*graphics*/) {}
    virtual void mouse_move(const math::Point2<int>& /*point*/) {}
    // True: the item handled the press itself and the host opens no dialog.
    virtual bool click(ShopControl* /*host*/) { return false; }
    // Confirms the purchase shown in the item's dialog.
    virtual void buy() {}
    // Rebuilds texts, prices and pictures from the game as it is now.
    virtual void update_texts() {}
    // Creates the item's own controls inside the host.
    virtual void attach(ShopControl* /*host*/) {}
    // False keeps the item out of this shop visit.
    virtual bool is_available(Game* /*game*/) { return true; }
    virtual const std::wstring& title() const = 0;
    virtual int price() const = 0;
    // Null: no buy dialog opens.
    virtual Zest::Image* icon() const = 0;
    virtual const std::wstring& description() const = 0;
    // True: a press does nothing.
    virtual bool is_locked() const = 0;
    // A new dialog the caller owns, or null.
    virtual std::unique_ptr<ShopItemOnClickControl> popup_control();
    virtual bool hit_test(const math::Point2<int>& /*point*/) { return false; }
    // A new item of the same class for the same game, freshly constructed.
    virtual std::shared_ptr<ShopItem> clone() const = 0;
    virtual int cursor() const = 0;

    void hover_on();
    void hover_off();
    bool hovered() const { return hovered_; }

protected:
    ShopItem() = default;

    virtual void on_hover_start() {}
    virtual void on_hover_end() {}

private:
    bool hovered_ = false;
};

} // namespace tavok::sunvale
