// Every tutorial hint the game queues, shown by the screen that shows it, on the generated data:
// the darkening leaves a lit hole over what the hint is about, and the balloon stands inside the
// window without covering it. The power-ups' hints are met in every location's farm shop, which
// lays their panels out its own way. Each hint is saved as
// build/test/screenshots/hint_holes_<location>_<hint>.png.
#include "../FarmGameStart.h"
#include "../GameShots.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenEffect.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/spots/AnimationSpot.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "platform/window/MessageIds.h"
#include "sunvale/bouquets/Bouquet.h"
#include "sunvale/bouquetscreen/BouquetsScreen.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farm/FarmPest.h"
#include "sunvale/farmscreens/ControlsHolder.h"
#include "sunvale/farmscreens/GameScreen.h"
#include "sunvale/farmscreens/StorageFullSignControl.h"
#include "sunvale/field/FillProgressImage.h"
#include "sunvale/game/Game.h"
#include "sunvale/hints/TutorialScreen.h"
#include "sunvale/items/Product.h"
#include "sunvale/pests/Bug.h"
#include "sunvale/plants/ProductOnVegetation.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/powerups/FrameCopy.h"
#include "sunvale/powerups/PowerUpShopItem.h"
#include "sunvale/profiles/User.h"
#include "sunvale/questscreens/ItemStatControl.h"
#include "sunvale/questscreens/QuestHolderControl.h"
#include "sunvale/shop/ShopControl.h"
#include "sunvale/shop/UnitStorageShopItem.h"
#include "sunvale/shopscreens/ShopScreenFarm.h"
#include "sunvale/story/TownScreen.h"
#include "tavok/random/Random.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <set>

namespace tavok::sunvale::hint_holes_test
{
namespace
{

using Shot = game_shots::Shot;
using Point = math::Point2<int>;

enum class Where
{
    farm,
    shop,
    town,
    bouquets
};

struct Box
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // x1, y1 past the last pixel
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    bool contains(const Point& p) const { return p.x() >= x0 && p.x() < x1 && p.y() >= y0 && p.y() < y1; }
    bool overlaps(const Box& other) const
    {
        return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1;
    }
};

// A piece the balloon must leave free: its own panel, the next one the player may click, a bed.
struct Piece
{
    std::string name;
    Box box;
};

// What one hint looked like: the window with it and without it, the fader's alpha, the balloon
// and the point the hint is about.
struct HoleSeen
{
    Shot shot;
    Shot behind;
    std::vector<uint8_t> fader_alpha;
    Box balloon;
    Point target{0, 0};
    std::vector<Piece> keep_clear;
};

class HoleProbe;

// A hint and the screen it shows on: `queue` queues it as the game does (with the place of the
// thing it is about when the game stores one), null when the game or the screen queues it
// itself; `about` gives the point it is about. It is met in `location`, where the balloon must leave
// `keep_clear` free.
struct HintCase
{
    const char* hint;
    Where where;
    std::function<void(HoleProbe&)> queue;
    std::function<Point(HoleProbe&)> about;
    std::string location = "location_1";
    std::function<std::vector<Piece>(HoleProbe&)> keep_clear;

    std::string name() const { return location + "_" + hint; }
};

// The hints a power-up's panel queues, in the farm shop's order.
const char* const power_up_hints[] = {"owl", "altar", "neptun", "horn", "clock"};

// Stands for the global map: opens each case's screen over itself, waits for the hint to stand
// faded in, shoots it and closes it.
class HoleProbe : public lumo::BasicScreen
{
public:
    HoleProbe(GameSession& session, const std::vector<HintCase>& cases, std::map<std::string, HoleSeen>& seen,
              std::vector<std::string>& unexpected, std::vector<std::string>& unclosed)
        : BasicScreen(session.app()->screen_system(), ""), session_(session), cases_(cases), seen_(seen),
          unexpected_(unexpected), unclosed_(unclosed)
    {
        control().set_dimensions({800, 600});
    }

    void on_calculate() override
    {
        BasicScreen::on_calculate();
        if (!game_)
            build();
        if (next_ >= cases_.size())
        {
            if (!done_)
            {
                done_ = true;
                screen_system().pop_all_screens();
            }
            return;
        }
        const HintCase& item = cases_[next_];
        if (!started_)
            start(item);
        else if (++waited_ > wait_limit)
        {
            const screens::Screen* top = screen_system().top_screen();
            unexpected_.push_back(item.name() +
                                  " never showed; on top: " + (top ? typeid(*top).name() : "no screen"));
            finish();
        }
        else
            look(item);
    }

    Farm& farm() const { return *farm_; }

    Point plant_point() const
    {
        for (const auto& ridge : farm_->ridges())
            if (ridge->vegetation())
                return ridge->position();
        return {400, 400};
    }
    // Where the first pest on the field stands now.
    Point pest_point() const
    {
        if (farm_->bugs().empty())
            return {0, 0};
        const math::Vector2<float>& at = farm_->bugs().front()->position();
        return {static_cast<int>(at.x() + 0.5f), static_cast<int>(at.y() + 0.5f)};
    }
    // Where the game says a flower on the first plant hangs.
    Point flower_point() const
    {
        for (const auto& ridge : farm_->ridges())
            if (const Vegetation* plant = ridge->vegetation(); plant && plant->products().has_products())
                return plant->products().product_list().front()->drop_point();
        return plant_point() + Point{0, -55};
    }
    // A flower on the first plant, as a day grows one: the game asks to gather only what hangs.
    void grow_flower() const
    {
        for (const auto& ridge : farm_->ridges())
            if (Vegetation* plant = ridge->vegetation())
            {
                if (!plant->products().has_products())
                    plant->products().grow_product("");
                return;
            }
    }
    void queue(Where where, const std::string& hint, const Point& at, bool stored = true)
    {
        const std::string key = screen_key(where);
        game_->hints().queue(key, hint);
        if (stored)
            game_->hints().set_position(key, hint, at);
    }
    Box start_day_button() const
    {
        const lumo::StringButton& button = shop_->start_day_button();
        return box_of(button.absolute_position(), button.dimensions());
    }
    Box to_town_button() const
    {
        const lumo::StringButton& button = shop_->to_town_button();
        return box_of(button.absolute_position(), button.dimensions());
    }
    // The beds on the farm, planted or for sale.
    std::vector<Box> beds() const
    {
        std::vector<Box> boxes;
        for (const auto* list : {&farm_->ridges(), &farm_->buyable_ridges()})
            for (const auto& ridge : *list)
            {
                const math::Dimensions2<int>& size = ridge->dimensions();
                boxes.push_back(box_of(ridge->position() - Point{size.width() / 2, size.height() / 2}, size));
            }
        return boxes;
    }

    // The buy panels of the next barrel and box the shop offers.
    std::vector<Box> storage_panels() const
    {
        std::vector<Box> boxes;
        for (const auto& item : shop_->shop_control().items())
            if (const auto* storage = dynamic_cast<const UnitStorageShopItem*>(item.get()))
                if (const ControlsHolder* panel = storage->buy_panel(); panel && panel->is_visible())
                    boxes.push_back(box_of(panel->absolute_position(), panel->dimensions()));
        return boxes;
    }

    // The barrels and boxes the shop shows, bought or for sale.
    std::vector<Box> storage_units() const
    {
        std::vector<Box> boxes;
        for (const auto& item : shop_->shop_control().items())
            if (const auto* storage = dynamic_cast<const UnitStorageShopItem*>(item.get()))
            {
                for (const auto& unit : storage->units())
                    boxes.push_back(box_of(unit->position(), unit->dimensions()));
                if (const FillProgressImage* next = storage->next_unit())
                    boxes.push_back(box_of(next->position(), next->dimensions()));
            }
        return boxes;
    }

    // The power-ups' statues the shop shows.
    std::vector<Box> statues() const
    {
        std::vector<Box> boxes;
        for (const auto& item : shop_->shop_control().items())
            if (const auto* power_up = dynamic_cast<const PowerUpShopItem*>(item.get()))
                if (const auto& statue = power_up->icon_animation())
                    boxes.push_back(box_of(statue->position(), frame_size_of(*statue)));
        return boxes;
    }

    Box stat_panel() const
    {
        return box_of(shop_->stat_panel().absolute_position(), shop_->stat_panel().dimensions());
    }

    // The town's first quest giver.
    Point holder_centre() const
    {
        if (town_->holders().empty())
            return {0, 0};
        const QuestHolderControl& holder = *town_->holders().front();
        return centre(box_of(holder.absolute_position(), holder.dimensions()));
    }

    // The town's first quest giver where the player sees it: the large figure stands for it.
    Point talker_centre() const
    {
        if (const auto* large = town_->large_talker(); large && large->is_visible())
            return centre(box_of(large->absolute_position(), large->dimensions()));
        return holder_centre();
    }

    static Point centre(const Box& box) { return {(box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2}; }
    static Box box_of(const Point& at, const math::Dimensions2<int>& size)
    {
        return {at.x(), at.y(), at.x() + size.width(), at.y() + size.height()};
    }

private:
    static constexpr int wait_limit = 400;
    static constexpr int settle_frames = 4;
    static constexpr int close_limit = 30;

    std::string screen_key(Where where) const
    {
        switch (where)
        {
        case Where::farm:
            return "farm_" + farm_->location_name();
        case Where::shop:
            return "shop_" + game_->location();
        case Where::town:
            return "town_" + game_->location();
        case Where::bouquets:
            return "bouquets";
        }
        return {};
    }

    void build()
    {
        tavok::srand(5);
        farm_ = game_shots::start_location_1_farm(session_);
        game_ = session_.game();
        location_ = "location_1";
        farm_->prepare_day();
        // The story's marks that put a well, a barrel, a box and beds on sale.
        for (const char* mark : {"shop_well", "shop_barrel", "shop_box", "shop_ridges"})
            game_->set_mark(mark);
        // The game screen's own first-flower balloon would stand beside every farm hint.
        session_.user()->mark_tutorial_shown("first_flower");
    }

    // As the map enters the next location's farm; the story's marks put on sale there the
    // power-ups the cases meet in it. A player meets a shop's hint in the first shop that offers
    // its piece, whichever location that is: here the hints met next are met afresh.
    void enter(const std::string& location)
    {
        game_->set_location(location);
        game_->open_location(location);
        farm_ = game_->enter_farm().get();
        farm_->prepare_day();
        location_ = location;
        std::set<std::string> met_here;
        for (size_t i = next_; i < cases_.size() && cases_[i].location == location; ++i)
            if (cases_[i].where == Where::shop)
                met_here.insert(cases_[i].hint);
        User& user = *session_.user();
        const std::set<std::string> shown = user.tutorials_shown();
        user.clear_tutorials_shown();
        for (const std::string& flag : shown)
            if (met_here.count(flag) == 0)
                user.mark_tutorial_shown(flag);
        for (const std::string& hint : met_here)
            if (std::find(std::begin(power_up_hints), std::end(power_up_hints), hint) !=
                std::end(power_up_hints))
                game_->set_mark("shop_" + hint + "_1");
    }

    void start(const HintCase& item)
    {
        // The shop explains one offer a visit: each of its hints is met on a visit of its own.
        if (screen_ && (where_ != item.where || location_ != item.location || item.where == Where::shop))
        {
            // Pops wait for the next frame: one a frame until the probe is on top again.
            if (screen_system().top_screen() != this)
            {
                screen_system().pop_screen();
                return;
            }
            screen_.reset();
            shop_ = nullptr;
            bouquets_ = nullptr;
            town_ = nullptr;
        }
        if (location_ != item.location)
            enter(item.location);
        if (!screen_)
            open(item.where);
        if (item.queue)
            item.queue(*this);
        started_ = true;
        waited_ = 0;
        settled_ = 0;
        closing_ = false;
    }

    void finish()
    {
        started_ = false;
        ++next_;
    }

    void open(Where where)
    {
        where_ = where;
        switch (where)
        {
        case Where::farm:
            screen_ = std::make_unique<GameScreen>(session_);
            break;
        case Where::shop:
        case Where::bouquets:
        {
            auto shop = std::make_unique<ShopScreenFarm>(session_, [] {});
            shop_ = shop.get();
            screen_ = std::move(shop);
            break;
        }
        case Where::town:
        {
            // As the map enters it: the opened location was seen on the map.
            game_->clear_new_location_opened();
            game_->enter_town();
            auto town = std::make_unique<TownScreen>(
                session_, [] {}, [] {});
            town_ = town.get();
            screen_ = std::move(town);
            break;
        }
        }
        screen_system().push_modal_screen(screen_.get());
        // As the farm shop's sell button opens it, with the shop's sell panel.
        if (where == Where::bouquets)
            shop_->shop_control().open_bouquets();
    }

    // The hints' screens are made anew at the same address, so a screen is told by its hint too.
    static bool same(const TutorialScreen* tutorial, const TutorialScreen* seen, const std::string& seen_hint)
    {
        return tutorial && tutorial == seen && tutorial->hint() == seen_hint;
    }

    void look(const HintCase& item)
    {
        // Pushes wait for the next frame: the bouquets screen is known once it is on top.
        if (auto* bouquets = dynamic_cast<BouquetsScreen*>(screen_system().top_screen()))
            bouquets_ = bouquets;
        auto* tutorial = dynamic_cast<TutorialScreen*>(screen_system().top_screen());
        if (closing_)
        {
            if (!same(tutorial, handled_, handled_hint_))
                finish();
            else if (++closing_frames_ == close_limit)
            {
                unclosed_.push_back(item.name());
                tutorial->request_close();
            }
            return;
        }
        if (!tutorial || !faded_in(*tutorial) || same(tutorial, handled_, handled_hint_))
        {
            settled_ = 0;
            return;
        }
        // A screen starts its fade on its first drawn frame: a few frames tell it has ended.
        if (++settled_ < settle_frames)
            return;
        handled_ = tutorial;
        handled_hint_ = tutorial->hint();
        if (tutorial->hint() != item.hint)
        {
            unexpected_.push_back(tutorial->hint() + " showed in " + item.name() + "'s place");
            tutorial->request_close();
            return;
        }
        shoot(*tutorial, item);
        closing_ = true;
        closing_frames_ = 0;
        // The player closes a hint with the button under its text; "flower" and "water" close by
        // doing what they ask.
        if (handled_hint_ == "flower" || handled_hint_ == "water")
            tutorial->request_close();
        else
            click(close_button_point(seen_[item.name()].balloon));
    }

    // The balloon's frame is 9 pixels wide and the button 40 high, centred under the text.
    static Point close_button_point(const Box& balloon)
    {
        return {(balloon.x0 + balloon.x1) / 2, balloon.y1 - 9 - 20};
    }

    void click(const Point& at)
    {
        const auto point = static_cast<int32_t>(uint32_t(at.y()) << 16 | uint32_t(at.x()));
        screen_system().input(platform::msg::WM_MOUSEMOVE, 0, point);
        screen_system().input(platform::msg::WM_LBUTTONDOWN, platform::msg::MK_LBUTTON, point);
        screen_system().input(platform::msg::WM_LBUTTONUP, 0, point);
    }

    bool faded_in(TutorialScreen& tutorial) const
    {
        for (lumo::BasicScreen* screen : {static_cast<lumo::BasicScreen*>(&tutorial), screen_.get(),
                                          static_cast<lumo::BasicScreen*>(bouquets_)})
        {
            const lumo::ScreenEffect* effect = screen ? screen->show_effect() : nullptr;
            if (effect && effect->is_running())
                return false;
        }
        return true;
    }

    void shoot(TutorialScreen& tutorial, const HintCase& item)
    {
        HoleSeen& seen = seen_[item.name()];
        seen.shot = game_shots::shoot_window(*session_.app());
        tutorial.control().set_visible(false);
        seen.behind = game_shots::shoot_window(*session_.app());
        tutorial.control().set_visible(true);
        // The image hands out its bits only through its non-const accessor.
        auto& fader = const_cast<Zest::MemoryImage&>(tutorial.fader());
        const uint32_t* bits = fader.GetBits();
        seen.fader_alpha.resize(static_cast<size_t>(fader.GetWidth()) * fader.GetHeight());
        for (size_t i = 0; i < seen.fader_alpha.size(); ++i)
            seen.fader_alpha[i] = static_cast<uint8_t>(bits[i] >> 24);
        seen.balloon = box_of(tutorial.balloon()->absolute_position(), tutorial.balloon()->dimensions());
        seen.target = item.about(*this);
        if (item.keep_clear)
            seen.keep_clear = item.keep_clear(*this);
    }

    GameSession& session_;
    const std::vector<HintCase>& cases_;
    std::map<std::string, HoleSeen>& seen_;
    Game* game_ = nullptr;
    Farm* farm_ = nullptr;
    std::unique_ptr<lumo::BasicScreen> screen_;
    ShopScreenFarm* shop_ = nullptr;
    BouquetsScreen* bouquets_ = nullptr;
    TownScreen* town_ = nullptr;
    Where where_ = Where::farm;
    std::string location_;
    size_t next_ = 0;
    bool started_ = false;
    bool closing_ = false;
    bool done_ = false;
    int waited_ = 0;
    int settled_ = 0;
    int closing_frames_ = 0;
    const TutorialScreen* handled_ = nullptr;
    std::string handled_hint_;
    std::vector<std::string>& unexpected_;
    std::vector<std::string>& unclosed_;
};

// A barrel's and a box's picture centre from its place on location 1's farm.
const Point barrel_middle{24, 30};
const Point box_middle{32, 25};

Point planted(HoleProbe& p)
{
    return p.plant_point();
}
Point first_barrel(HoleProbe& p)
{
    return p.farm().water_storage().place_position(0) + barrel_middle;
}
Point second_barrel(HoleProbe& p)
{
    return p.farm().water_storage().place_position(1) + barrel_middle;
}
Point first_box(HoleProbe& p)
{
    return p.farm().product_storage().place_position(0) + box_middle;
}
Point second_box(HoleProbe& p)
{
    return p.farm().product_storage().place_position(1) + box_middle;
}
Point buyable_ridge(HoleProbe& p)
{
    const auto& ridges = p.farm().buyable_ridges();
    return ridges.empty() ? Point{0, 0} : ridges.front()->position();
}
// The price stands above its order.
Point first_price(HoleProbe& p)
{
    return p.farm().bouquet(0).position() + Point{0, -30};
}
std::function<Point(HoleProbe&)> fixed(const Point& at)
{
    return [at](HoleProbe&) { return at; };
}
Point first_order(HoleProbe& p)
{
    return p.farm().bouquet(0).position();
}

// A thing on the field the game gives the place of: a plant, its flower, a pest on its way to it,
// the helper and a prize on the path.
HintCase on_field(const char* hint, const Point& from_plant)
{
    return {hint,
            Where::farm,
            [hint, from_plant](HoleProbe& p) { p.queue(Where::farm, hint, planted(p) + from_plant); },
            [from_plant](HoleProbe& p) { return planted(p) + from_plant; },
            "location_1",
            {}};
}

// A hint about a thing that stands where the screen's picture puts it.
HintCase in_place(const char* hint, Where where, std::function<Point(HoleProbe&)> about, bool queued = true)
{
    std::function<void(HoleProbe&)> queue;
    if (queued)
        queue = [hint, where](HoleProbe& p) { p.queue(where, hint, {}, false); };
    return {hint, where, queue, std::move(about), "location_1", {}};
}

// A bed with the tallest plant it can hold: the sunflower's picture starts 90 above the bed's
// centre, the others lower and within the bed's width.
Box bed_with_plant(const Box& bed)
{
    constexpr int tallest_plant_rise = 90;
    Box with_plant = bed;
    with_plant.y0 = std::min(bed.y0, (bed.y0 + bed.y1) / 2 - tallest_plant_rise);
    return with_plant;
}

// Every bed with its plant, the beds still for sale too (a player may have bought them).
std::vector<Piece> beds_and_plants(HoleProbe& p)
{
    std::vector<Piece> free;
    for (const Box& bed : p.beds())
        free.push_back({"a bed and its plant", bed_with_plant(bed)});
    return free;
}

// The storage-full sign stands above the boxes while the storage is full, where the farm screen
// puts it: the balloon about the full storage leaves the sign, the first box and every bed with
// its plant free, the beds still for sale too (a player may have bought them).
HintCase storage_full()
{
    HintCase item = in_place("first_no_room", Where::farm, first_box);
    item.keep_clear = [](HoleProbe& p)
    {
        const StorageFullSignControl sign(p.farm().location_name(), "storage_full_sign");
        EXPECT_GT(sign.dimensions().width(), 0) << "the storage-full sign has no picture";
        const Point box = p.farm().product_storage().place_position(0);
        std::vector<Piece> free = {
            {"the storage-full sign", HoleProbe::box_of(sign.position(), sign.dimensions())},
            {"the first box", HoleProbe::box_of(box, {2 * box_middle.x(), 2 * box_middle.y()})}};
        for (const Piece& bed : beds_and_plants(p))
            free.push_back(bed);
        return free;
    };
    return item;
}

// A buy panel of the farm shop as the location's data places it.
Piece shop_panel(const std::string& location, const std::string& key)
{
    lumo::LumoPropertyHolder node("root/locations/" + location + "/shop_control/click_obj_buttons/" + key,
                                  lumo::lang_property_manager_id);
    return {key,
            HoleProbe::box_of(node.get_point("position", {0, 0}), node.get_dimensions("dimensions", {0, 0}))};
}

// What a farm shop hint's balloon leaves free in a location: every panel the shop shows there,
// the statistics panel, the beds, the barrels and boxes, the power-ups' statues and the screen's
// buttons.
std::function<std::vector<Piece>(HoleProbe&)> shop_pieces(const std::string& location)
{
    return [location](HoleProbe& p)
    {
        std::vector<Piece> free;
        for (const char* panel : {"owl", "altar", "neptun", "horn", "clock", "well"})
            free.push_back(shop_panel(location, panel));
        free.push_back(shop_panel(location, "water_storage/buy_water"));
        free.push_back(shop_panel(location, "product_storage/sell_prod"));
        free.push_back({"the statistics panel", p.stat_panel()});
        for (const Box& bed : p.beds())
            free.push_back({"a bed", bed});
        for (const Box& panel : p.storage_panels())
            free.push_back({"a barrel's or box's panel", panel});
        for (const Box& unit : p.storage_units())
            free.push_back({"a barrel or a box", unit});
        for (const Box& statue : p.statues())
            free.push_back({"a statue", statue});
        free.push_back({"start the day", p.start_day_button()});
        free.push_back({"to town", p.to_town_button()});
        return free;
    };
}

// A power-up's hint, met in a location's farm shop, lights the power-up's buy panel where that
// location puts it.
HintCase power_up(const char* key, const std::string& location)
{
    return {
        key,      Where::shop,
        nullptr,  [key, location](HoleProbe&) { return HoleProbe::centre(shop_panel(location, key).box); },
        location, shop_pieces(location)};
}

// The shop queues these itself for what it has on sale: the well's buy panel, the next barrel's
// and box's places and the beds for sale.
std::vector<HintCase> shop_offers(const std::string& location)
{
    std::vector<HintCase> offers = {in_place("well", Where::shop, fixed({205, 280}), false),
                                    in_place("barrel", Where::shop, second_barrel, false),
                                    in_place("box", Where::shop, second_box, false),
                                    in_place("new_ridge", Where::shop, buyable_ridge, false)};
    for (HintCase& offer : offers)
    {
        offer.location = location;
        offer.keep_clear = shop_pieces(location);
    }
    return offers;
}

std::vector<HintCase> hint_cases()
{
    std::vector<HintCase> cases = {
        on_field("water", {0, 0}),
        on_field("first_vegetation_dead", {0, 0}),
        {"flower",
         Where::farm,
         [](HoleProbe& p)
         {
             p.grow_flower();
             p.queue(Where::farm, "flower", p.flower_point());
         },
         [](HoleProbe& p) { return p.flower_point(); },
         "location_1",
         {}},
        on_field("helper", {-240, -150}),
        on_field("prize", {90, 70}),
        in_place("first_no_water", Where::farm, first_barrel),
        storage_full(),
        // The shop's offers (shop_offers) come here, before its start button.
        in_place("start_day", Where::shop,
                 [](HoleProbe& p) { return HoleProbe::centre(p.start_day_button()); }),
        // The bouquets screen queues its first itself, the basket; the others come as the player
        // goes on: an order, its price, the sell panel and the bouquet level's badge.
        in_place("bouquets_1", Where::bouquets, fixed({455, 382}), false),
        in_place("bouquets_2", Where::bouquets, first_order),
        in_place("bouquets_3", Where::bouquets, first_price),
        in_place("bouquets_4", Where::bouquets, fixed({160, 375})),
        in_place("auto_fill_bouquet", Where::bouquets, fixed({660, 460})),
        in_place("full_bouquet", Where::bouquets, first_order),
        // The new game queues it; the town comes last, as entering it leaves the farm.
        in_place(
            "town_talker", Where::town, [](HoleProbe& p) { return p.talker_centre(); }, false),
    };
    // A snail put on the field queues "bug_0" itself where it walks; the stronger pests' hints are
    // queued where a pest would reach the plant.
    std::vector<HintCase> pests = {{"bug_0",
                                    Where::farm,
                                    [](HoleProbe& p) {
                                        p.farm().create_bug("snail", planted(p) + Point{-200, -40});
                                    },
                                    [](HoleProbe& p) { return p.pest_point(); },
                                    "location_1",
                                    {}}};
    for (const char* hint : {"bug_1", "bug_2", "bug_3", "bug_4"})
        pests.push_back(on_field(hint, {-130, -40}));
    // The player is to defend the beds: the first pest's balloon leaves them and their plants in
    // sight.
    pests.front().keep_clear = beds_and_plants;
    cases.insert(cases.begin() + 3, pests.begin(), pests.end());
    const std::vector<HintCase> offers = shop_offers("location_1");
    const auto start_day =
        std::find_if(cases.begin(), cases.end(),
                     [](const HintCase& item) { return std::string(item.hint) == "start_day"; });
    cases.insert(start_day, offers.begin(), offers.end());
    // The shop queues its hints as it offers their pieces, in its order: every location's shop is
    // met, location 1's last for the power-ups, as its town comes last.
    for (const char* location : {"location_2", "location_3", "location_4", "location_5", "location_1"})
    {
        if (std::string(location) != "location_1")
            for (const HintCase& offer : shop_offers(location))
                cases.insert(cases.end() - 1, offer);
        for (const char* key : power_up_hints)
            cases.insert(cases.end() - 1, power_up(key, location));
    }
    return cases;
}

double luminance(uint32_t pixel)
{
    return 0.299 * ((pixel >> 16) & 0xFF) + 0.587 * ((pixel >> 8) & 0xFF) + 0.114 * (pixel & 0xFF);
}

// The shot's light against the screen behind, over the pixels of the given fader alpha that the
// balloon leaves free: 1 where nothing darkens them.
double light_kept(const HoleSeen& seen, bool in_hole)
{
    const uint8_t darkest = *std::max_element(seen.fader_alpha.begin(), seen.fader_alpha.end());
    double shot = 0.0;
    double behind = 0.0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
        {
            const size_t i = static_cast<size_t>(y) * 800 + x;
            const bool lit = seen.fader_alpha[i] == 0;
            if (seen.balloon.contains({x, y}) || (in_hole ? !lit : seen.fader_alpha[i] != darkest))
                continue;
            shot += luminance(seen.shot[i]);
            behind += luminance(seen.behind[i]);
        }
    return behind > 0.0 ? shot / behind : 0.0;
}

Box hole_of(const HoleSeen& seen)
{
    Box hole{800, 600, 0, 0};
    const uint8_t darkest = *std::max_element(seen.fader_alpha.begin(), seen.fader_alpha.end());
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (seen.fader_alpha[static_cast<size_t>(y) * 800 + x] < darkest)
                hole = {std::min(hole.x0, x), std::min(hole.y0, y), std::max(hole.x1, x + 1),
                        std::max(hole.y1, y + 1)};
    return hole;
}

using HintHoles = game_shots::GameShotFixture;

TEST_F(HintHoles, EveryQueuedHintLightsWhatItIsAboutAndKeepsItsBalloonInside)
{
    const std::vector<HintCase> cases = hint_cases();
    std::map<std::string, HoleSeen> seen;
    std::vector<std::string> unexpected;
    std::vector<std::string> unclosed;
    ASSERT_EQ(run_with_probe<HoleProbe>(cases, seen, unexpected, unclosed), 0);
    for (const std::string& trouble : unexpected)
        ADD_FAILURE() << trouble;
    for (const std::string& hint : unclosed)
        ADD_FAILURE() << hint << ": a click on its close button leaves it open";
    const std::filesystem::path out = std::filesystem::path(SUNVALE_BINARY_DIR) / "screenshots";
    std::filesystem::create_directories(out);
    for (const HintCase& item : cases)
    {
        SCOPED_TRACE(item.name());
        const auto found = seen.find(item.name());
        ASSERT_TRUE(found != seen.end()) << item.name() << " was never shown";
        const HoleSeen& hint = found->second;
        platform::ddraw::save_png((out / ("hint_holes_" + item.name() + ".png")).string(), 800, 600,
                                  hint.shot);
        const Box hole = hole_of(hint);
        ASSERT_FALSE(hole.empty()) << "the whole screen darkens";
        EXPECT_TRUE(hole.contains(hint.target))
            << "hole " << hole.x0 << "," << hole.y0 << " - " << hole.x1 << "," << hole.y1 << " misses "
            << hint.target.x() << "," << hint.target.y();
        EXPECT_TRUE(hint.balloon.x0 >= 0 && hint.balloon.y0 >= 0 && hint.balloon.x1 <= 800 &&
                    hint.balloon.y1 <= 600)
            << "balloon " << hint.balloon.x0 << "," << hint.balloon.y0 << " - " << hint.balloon.x1 << ","
            << hint.balloon.y1;
        EXPECT_FALSE(hint.balloon.contains(hint.target)) << "the balloon covers what it points at";
        for (const Piece& piece : hint.keep_clear)
            EXPECT_FALSE(hint.balloon.overlaps(piece.box))
                << "the balloon " << hint.balloon.x0 << "," << hint.balloon.y0 << " - " << hint.balloon.x1
                << "," << hint.balloon.y1 << " covers " << piece.name << " at " << piece.box.x0 << ","
                << piece.box.y0;
        EXPECT_GT(light_kept(hint, true), 0.95) << "the hole is not lit";
        EXPECT_LT(light_kept(hint, false), 0.7) << "the outside is not darkened";
    }
}

} // namespace
} // namespace tavok::sunvale::hint_holes_test
