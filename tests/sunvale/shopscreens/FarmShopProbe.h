#pragma once

#include "../GameShots.h"
#include "lumo/controls/Control.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "platform/window/MessageIds.h"
#include "platform/window/WindowSystem.h"
#include "sunvale/game/Game.h"
#include "sunvale/profiles/UserManager.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "sunvale/shop/RidgesShopItem.h"
#include "sunvale/shop/ShopControl.h"
#include "sunvale/shopscreens/ShopScreenFarm.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavok::sunvale::shopscreens_test
{

struct Box
{
    int x, y, width, height;
    bool contains(const math::Point2<int>& p) const
    {
        return p.x() >= x && p.x() < x + width && p.y() >= y && p.y() < y + height;
    }
    bool overlaps(const Box& other) const
    {
        return x < other.x + other.width && other.x < x + width && y < other.y + other.height &&
               other.y < y + height;
    }
};

inline Box box_of(const lumo::Control& control)
{
    const math::Point2<int> at = control.absolute_position();
    return {at.x(), at.y(), control.dimensions().width(), control.dimensions().height()};
}

inline math::Point2<int> centre_of(const lumo::Control& control)
{
    const Box box = box_of(control);
    return {box.x + box.width / 2, box.y + box.height / 2};
}

// Stands for the town screen: opens the farm shop of location 1 for a new game of a new profile
// over itself (modal, so that it keeps being calculated) and plays it step by step, with the
// window's own mouse messages where the player's hand is meant, noting what the player would see.
class FarmShopProbe : public lumo::BasicScreen
{
public:
    FarmShopProbe(GameSession& session, std::vector<std::string>& notes)
        : BasicScreen(session.app()->screen_system(), ""), session_(session), notes_(notes)
    {
        control().set_dimensions({800, 600});
    }

    // One step of the play a calculation, unless the play holds.
    void on_calculate() override
    {
        BasicScreen::on_calculate();
        if (step_ > 1 && !game_)
            return;
        // A wait that never ends is noted, and the play goes on.
        if (holds() && ++held_ < 500)
            return;
        if (held_ >= 500)
            note("held too long before step " + std::to_string(step_ + 1));
        held_ = 0;
        play(++step_);
    }

protected:
    // The play's step, counted from 1; it opens the shop at its first.
    virtual void play(int step) = 0;
    // True while the next step must wait.
    virtual bool holds() const { return false; }

    // The new game stands on location 1's farm when prepare runs, just before the shop opens.
    // Without a game the run is noted and ends.
    void open_farm_shop(const std::function<void(Game&)>& prepare, std::function<void()> on_start_day)
    {
        lumo::skin()->load_resources("Common");
        lumo::skin()->load_resources("location_1");
        session_.start(session_.users().create_user("Ann"));
        session_.saved_games()->new_game("adventure");
        game_ = session_.game();
        if (!game_)
        {
            note("no game");
            screen_system().pop_screen();
            return;
        }
        // As the game's starter does: the profile's hint flags are reached through the session.
        game_->set_session(&session_);
        game_->set_location("location_1");
        game_->open_location("location_1");
        game_->farm("location_1");
        if (prepare)
            prepare(*game_);
        shop_ = std::make_unique<ShopScreenFarm>(session_, std::move(on_start_day));
        screen_system().push_modal_screen(shop_.get());
    }

    void note(const std::string& text) { notes_.push_back(text); }
    bool sparkling() const { return shop_ && game_shots::sparks_live(shop_->stat_panel()); }
    ShopControl& shop() const { return shop_->shop_control(); }
    RidgesShopItem* ridges() const
    {
        if (!shop_)
            return nullptr;
        for (const auto& item : shop().items())
            if (auto* found = dynamic_cast<RidgesShopItem*>(item.get()))
                return found;
        return nullptr;
    }

    // The window's messages, handled at the application's next turn of its loop as the player's.
    void post(uint32_t message, uint32_t keys, const math::Point2<int>& p)
    {
        App& app = *session_.app();
        app.Windows().post_message(
            {app.mainWindow, message, keys, static_cast<int32_t>(uint32_t(p.y()) << 16 | uint32_t(p.x()))});
    }
    // A busy machine runs several steps in one turn of the loop, before the posted messages are
    // handled: true once the shop has seen the pointer where it was sent last.
    bool pointer_arrived() const { return shop_ && shop().pointer_position() == pointer_; }

    void move(const math::Point2<int>& p)
    {
        pointer_ = p;
        post(platform::msg::WM_MOUSEMOVE, 0, p);
    }
    void click(const math::Point2<int>& p)
    {
        move(p);
        post(platform::msg::WM_LBUTTONDOWN, platform::msg::MK_LBUTTON, p);
        post(platform::msg::WM_LBUTTONUP, 0, p);
    }

    GameSession& session_;
    std::vector<std::string>& notes_;
    Game* game_ = nullptr;
    std::unique_ptr<ShopScreenFarm> shop_;
    math::Point2<int> pointer_{0, 0};
    int step_ = 0;
    int held_ = 0;
};

} // namespace tavok::sunvale::shopscreens_test
