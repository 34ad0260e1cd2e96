/*
 * Turns farm events into heart bars and rising texts, and pays out experience, money and water for
 * some of them. Event handlers look the object up through the world, then store a bar or a timing
 * window under it; on_update ages these and draw paints them. A window opened when a product
 * appears or a plant gets hungry is what later grades gathering or pouring as fast, and streak
 * counters number such bonuses in a row. The maps do not keep their objects alive, so entries of
 * vanished ones are dropped during the update.
 */
#include "sunvale/hints/HintLayer.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/StringSpot.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/field/WaterStorage.h"
#include "sunvale/game/Game.h"
#include "sunvale/hints/HeartProgress.h"
#include "sunvale/hints/HintLayerImpl.h"
#include "sunvale/hints/HintWorld.h"
#include "sunvale/items/DroppedItem.h"
#include "sunvale/items/Product.h"
#include "sunvale/items/QuestItem.h"
#include "sunvale/items/Water.h"
#include "sunvale/motion/FieldPoints.h"
#include "sunvale/pests/Bug.h"
#include "sunvale/plants/PlantField.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/profiles/User.h"
#include "sunvale/session/GameSession.h"
#include "zest/font/Font.h"
#include "zest/graphics/Graphics.h"

#include <algorithm>
#include <locale>
#include <sstream>

namespace tavok::sunvale
{
namespace
{
const std::string hint_bonus_font = "root/bonus_events_white/font";
const std::string hint_points_font = "root/float_points/font";
const Zest::Color hint_best_color(232, 102, 102, 255);
const Zest::Color hint_good_color(210, 165, 55, 255);
const Zest::Color hint_normal_color(121, 215, 129, 255);
const Zest::Color hint_no_room_color(255, 55, 59, 255);
const Zest::Color hint_no_water_color(155, 55, 255, 255);
const Zest::Color hint_quest_done_color(55, 255, 59, 255);
const Zest::Color hint_quest_open_color(255, 55, 59, 255);
const Zest::Color hint_white(255, 255, 255, 255);
// Compared with <=, so the next warning can come from 3000 ms on.
constexpr uint64_t hint_warning_gap_ms = 2999;
// At this rate a full bar is gone in half a second.
constexpr float hint_fade_per_second = 2.0f;
constexpr float hint_rise_per_second = 50.0f;
// A pour earns the economical bonus when the plant's last recorded hunger value is at or below
// this.
constexpr float hint_economical_hunger = 3.0f;

template <class T> std::wstring hint_number(const T& value)
{
    // The classic locale keeps digit grouping out, so 1000 stays "1000" whatever the global locale
    // is. A float prints without trailing zeros: 2.0 gives "2".
    std::wostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

std::wstring hint_skin_text(const std::string& path)
{
    // With no skin loaded the path itself is shown, widened character by character.
    lumo::Skin* skin = lumo::skin();
    return skin ? skin->text(path) : std::wstring(path.begin(), path.end());
}

std::wstring hint_formatted(const std::string& path, const std::map<std::wstring, std::wstring>& values)
{
    lumo::Skin* skin = lumo::skin();
    return skin ? skin->formatted_text(path, values) : std::wstring(path.begin(), path.end());
}

Zest::Font* hint_font(const std::string& id)
{
    lumo::Skin* skin = lumo::skin();
    return skin ? skin->font_or_null(id) : nullptr;
}

int hint_text_width(const std::string& font, const std::wstring& text)
{
    // A missing font measures 0, which leaves texts placed from this width uncentred but still
    // valid.
    Zest::Font* f = hint_font(font);
    return f ? f->StringWidth(text) : 0;
}

int hint_font_height(const std::string& font)
{
    Zest::Font* f = hint_font(font);
    return f ? f->GetHeight() : 0;
}

math::Point2<int> hint_skin_offset(const std::string& node)
{
    lumo::Skin* skin = lumo::skin();
    if (!skin)
        return {0, 0};
    const math::Vector2<int> offset = skin->offset(node);
    return {offset.x(), offset.y()};
}

math::Point2<int> ridge_point(const Vegetation& vegetation)
{
    // A plant that has no ridge is reported at the origin, so callers need no null check of their
    // own.
    return vegetation.ridge() ? vegetation.ridge()->position() : math::Point2<int>{0, 0};
}

bool field_has_plants(const PlantField& field)
{
    return std::any_of(field.ridges().begin(), field.ridges().end(),
                       [](const std::shared_ptr<Ridge>& ridge) { return ridge->vegetation() != nullptr; });
}

// Fades a bar after its delay; false once it has faded out.
template <class Record> bool fade_after_delay(Record& bar, float seconds)
{
    // The step that uses up the delay does not start the fade. With 0.3-second steps a delay of 1
    // lasts four steps, then alpha goes from 1 to 0.4 and below 0, and the bar is dropped on the
    // sixth.
    if (bar.delay > 0.0f)
    {
        bar.delay -= seconds;
        return true;
    }
    bar.alpha -= hint_fade_per_second * seconds;
    bar.progress->set_alpha(bar.alpha);
    return bar.alpha > 0.0f;
}

template <class Record> bool fade(Record& bar, float seconds)
{
    // The same rate without a delay, for hunger bars once they are marked as fading.
    bar.alpha -= hint_fade_per_second * seconds;
    bar.progress->set_alpha(bar.alpha);
    return bar.alpha > 0.0f;
}

// Removes the entries whose object is gone or whose step says so.
template <class Map, class Step> void step_entries(Map& map, Step step)
{
    for (auto it = map.begin(); it != map.end();)
    {
        // The lock keeps the object alive while its step runs, and the step is never called for
        // one that has expired. Erasing yields the next iterator, so only the other branch
        // advances.
        auto owner = it->first.lock();
        if (!owner || !step(*owner, it->second))
            it = map.erase(it);
        else
            ++it;
    }
}
} // namespace

HintLayer::HintLayer(lumo::Control* parent, HintWorld& world)
    : Control(parent, ""), impl_(std::make_unique<Impl>(world))
{
    // The layer covers its parent from the corner. The size is copied once, here.
    set_position({0, 0});
    if (parent)
        set_dimensions(parent->dimensions());
}

HintLayer::~HintLayer() = default;

GameEventsListener* HintLayer::listener()
{
    // The listener is owned by this layer, so the pointer must not be used after the layer is
    // destroyed.
    return impl_.get();
}

void HintLayer::show_vegetation_hunger(Vegetation* vegetation)
{
    impl_->show_vegetation_hunger(vegetation);
}

void HintLayer::show_helper_hunger(Helper* helper)
{
    impl_->show_helper_hunger(helper);
}

void HintLayer::on_draw(Zest::Graphics* graphics)
{
    impl_->draw(graphics);
}

HintLayer::Impl::Impl(HintWorld& world) : world_(world)
{
    // The same call that warning_due makes after a warning, so a new layer starts out as if both
    // warnings had just been shown.
    no_water_timer_.expire_now(0);
    no_room_timer_.expire_now(0);
    const std::pair<const char*, Zest::Color*> colours[] = {{"root/dropped_items/exp", &exp_color_},
                                                            {"root/dropped_items/gold", &gold_color_},
                                                            {"root/dropped_items/water", &water_color_}};
    for (const auto& [path, colour] : colours)
    {
        // The current colour is passed as the fallback, so a set without this property leaves the
        // member as it was.
        lumo::LumoPropertyHolder holder(path, lumo::common_property_manager_id);
        *colour = holder.get_color("float_string_color", *colour);
    }
}

HintLayer::Impl::~Impl() = default;

std::shared_ptr<lumo::StringSpot>
HintLayer::Impl::make_text(const std::string& font, const Zest::Color& color, const std::wstring& text)
{
    auto spot = std::make_shared<lumo::StringSpot>();
    spot->set_font(hint_font(font));
    spot->set_color(color);
    spot->set_text(text);
    // Has to come after the font and the text, since the size is measured from both.
    spot->set_dimensions(spot->text_size());
    return spot;
}

void HintLayer::Impl::launch(const std::shared_ptr<lumo::StringSpot>& spot, const math::Point2<int>& at,
                             bool clamped)
{
    int x = at.x();
    const int width = spot->text_size().width();
    // With a width of 100, x 720 becomes 700 and x 40 becomes 150. The right edge is tested first
    // and wins: a text 700 wide at x 120 moves to 100, left of the panel limit.
    if (clamped)
    {
        // Kept off the statistics panel on the left and inside the right edge.
        if (x + width > 799)
            x = 800 - width;
        else if (x <= 150)
            x = 150;
    }
    spot->set_position({x, at.y()});
    // Must run before the text joins the list. Once in it, the text would overlap itself and be
    // pushed down without end.
    stack_below_shown(*spot);
    floating_texts_.push_back({spot, 1.0f, 0.0f});
}

void HintLayer::Impl::stack_below_shown(lumo::StringSpot& spot) const
{
    // Texts that come up together at one place would cover each other: each new one goes under
    // those already rising there. Every move goes further down, so the loop ends.
    const auto overlaps = [](const lumo::StringSpot& a, const lumo::StringSpot& b)
    {
        const math::Point2<int> p = a.position();
        const math::Point2<int> q = b.position();
        const math::Dimensions2<int> s = a.text_size();
        const math::Dimensions2<int> t = b.text_size();
        // The comparisons are strict so that touching texts do not count as overlapping. A text
        // moved exactly to another's lower edge would otherwise collide with it again, move by
        // nothing, and the loop would never finish.
        return p.x() < q.x() + t.width() && q.x() < p.x() + s.width() && p.y() < q.y() + t.height() &&
               q.y() < p.y() + s.height();
    };
    // Another pass follows each move, since the new place may hit a text already checked. A new
    // text at y 95 meets one at y 100 with height 20 and goes to 120; if another of that height is
    // shown at 130, it goes on to 150. Only y changes.
    for (bool moved = true; moved;)
    {
        moved = false;
        for (const FloatingText& shown : floating_texts_)
            if (overlaps(spot, *shown.spot))
            {
                spot.set_position(
                    {spot.position().x(), shown.spot->position().y() + shown.spot->text_size().height()});
                moved = true;
            }
    }
}

void HintLayer::Impl::add_text(const std::string& font, const Zest::Color& color, const std::wstring& text,
                               const math::Point2<int>& at, bool clamped)
{
    // Here the point is the text's top left corner, unlike in add_centred_text.
    launch(make_text(font, color, text), at, clamped);
}

void HintLayer::Impl::add_centred_text(const std::string& font, const Zest::Color& color,
                                       const std::wstring& text, const math::Point2<int>& centre, int lift)
{
    const std::shared_ptr<lumo::StringSpot> spot = make_text(font, color, text);
    const math::Dimensions2<int> size = spot->text_size();
    // A text of 60 by 20 centred on (400, 300) with a lift of 80 starts at (370, 210). It is then
    // subject to the side limits and to stacking in launch, so the final place can differ.
    launch(spot, {centre.x() - size.width() / 2, centre.y() - size.height() / 2 - lift}, true);
}

void HintLayer::Impl::give_experience(int points)
{
    // Without a game the points are dropped silently.
    if (Game* game = world_.game())
        game->add_experience(points);
}

HintLayer::Impl::Tier HintLayer::Impl::tier(float seconds_left, const char* best, const char* good,
                                            const char* normal)
{
    // Windows open at 1 second, so more than 0.5 left means the player reacted within the first
    // half second. The limits themselves fall to the lower tier: exactly 0.5 left gives the
    // multiplier 3, exactly 0.25 gives 2.
    if (seconds_left > 0.5f)
        return {4, best, hint_best_color};
    if (seconds_left > 0.25f)
        return {3, good, hint_good_color};
    return {2, normal, hint_normal_color};
}

void HintLayer::Impl::on_update(float seconds)
{
    // A bar follows its bug until the bug is killed; from then on its position stays frozen.
    step_entries(bug_bars_,
                 [seconds](Bug& bug, Bar& bar)
                 {
                     if (!bar.dead)
                     {
                         bar.position = round_to_point(bug.position());
                         bar.progress->set_position(bar.position);
                     }
                     return fade_after_delay(bar, seconds);
                 });
    // A dead plant loses its bar at once, without the fade. Plants stay on their ridge, so the
    // position set by the last attack is kept.
    step_entries(attack_bars_, [seconds](Vegetation& vegetation, Bar& bar)
                 { return !vegetation.is_dead() && fade_after_delay(bar, seconds); });
    step_entries(hunger_bars_,
                 [seconds](Vegetation& vegetation, Hunger& bar)
                 {
                     if (vegetation.is_dead())
                         return false;
                     if (bar.fading)
                         return fade(bar, seconds);
                     // Besides feeding the hearts, this records the hunger as of the last update.
                     // on_vegetation_poured relies on it to judge the pour before it stores the
                     // new value.
                     bar.value = vegetation.hunger();
                     bar.progress->set_value(bar.value);
                     return true;
                 });
    // Helpers move, so their bar takes a new position in each update until it fades, and then
    // stays where it was.
    step_entries(helper_bars_,
                 [seconds](const HelperGauge& helper, Hunger& bar)
                 {
                     if (bar.fading)
                         return fade(bar, seconds);
                     bar.value = helper.hunger();
                     bar.position = round_to_point(helper.position());
                     bar.progress->set_value(bar.value);
                     bar.progress->set_position(bar.position);
                     return true;
                 });
    for (auto it = floating_texts_.begin(); it != floating_texts_.end();)
    {
        // Texts sit on whole pixels, so the fraction is carried over: a step of 0.03 seconds adds
        // 1.5, which moves the text up one pixel and keeps 0.5 for the next update.
        it->rise += hint_rise_per_second * seconds;
        while (it->rise > 1.0f)
        {
            const math::Point2<int> at = it->spot->position();
            it->spot->set_position({at.x(), at.y() - 1});
            it->rise -= 1.0f;
        }
        it->seconds_left -= seconds;
        it = it->seconds_left <= 0.0f ? floating_texts_.erase(it) : std::next(it);
    }
    // A window that runs out, or whose object vanishes first, breaks the streak and sets it back
    // to 1. A gathering or pour that earns the fast bonus removes its window itself, so it never
    // reaches this reset and the streak goes on.
    const auto close_windows = [seconds](auto& windows, int& streak)
    {
        for (auto it = windows.begin(); it != windows.end();)
        {
            it->second -= seconds;
            if (it->second <= 0.0f || it->first.expired())
            {
                it = windows.erase(it);
                streak = 1;
            }
            else
                ++it;
        }
    };
    close_windows(gather_windows_, gather_streak_);
    close_windows(pour_windows_, pour_streak_);
    refill_barrel(seconds);
}

void HintLayer::Impl::refill_barrel(float seconds)
{
    if (refill_left_ <= 0)
        return;
    refill_progress_ += seconds * refill_rate_;
    // A long step can owe several units, hence the loop. At a rate of 20 per second a step of
    // 0.125 seconds makes 2.5: two units are handled now and 0.5 is carried over.
    while (refill_progress_ >= 1.0f && refill_left_ > 0)
    {
        refill_progress_ -= 1.0f;
        // Counted down whether or not the unit can be added, so the refill ends on time even when
        // the water limit is reached or the game is gone.
        --refill_left_;
        Game* game = world_.game();
        if (refill_farm_ && game && !Water().is_limit_reached(game))
        {
            game->add_item(std::make_shared<Water>());
            refill_farm_->water_storage().update_fill();
        }
    }
    if (refill_left_ <= 0)
        refill_farm_ = nullptr;
}

void HintLayer::Impl::show_gauge(Gauge& gauge, const math::Point2<int>& position, float value, float maximum,
                                 const std::string& path)
{
    // The path counts only when the gauge is first shown; later calls reuse the existing hearts
    // and ignore it.
    if (!gauge.progress)
        gauge.progress = std::make_shared<HeartProgress>(path);
    gauge.position = position;
    gauge.value = value;
    gauge.maximum = maximum;
    // Opacity is kept both in the record, which the fade counts down, and in the hearts, which
    // draw with it. Both are reset, so a bar caught in mid-fade comes back fully opaque.
    gauge.alpha = 1.0f;
    gauge.progress->set_alpha(1.0f);
    gauge.progress->set_maximum(maximum);
    gauge.progress->set_value(value);
    gauge.progress->set_position(position);
}

void HintLayer::Impl::show_bar(Bar& bar, const math::Point2<int>& position, float value, float maximum,
                               const std::string& path)
{
    show_gauge(bar, position, value, maximum, path);
    bar.dead = false;
    // Restarted by each hit, so the bar stays opaque while hits come less than a second apart.
    bar.delay = 1.0f;
}

void HintLayer::Impl::on_bug_hit(Bug* bug, float)
{
    const std::shared_ptr<Bug> held = world_.find_bug(bug);
    if (!held)
        return;
    // Looked up before the [] below, which would insert an entry and hide that the bar is new. The
    // strong look is decided only then, as an existing bar keeps its hearts. With the default
    // threshold of 10, a bug with a maximum life of 10 already counts as strong.
    const auto found = bug_bars_.find(held);
    std::string path = "root/progresses/attack_bug";
    if (found == bug_bars_.end())
    {
        lumo::LumoPropertyHolder progresses("root/progresses", lumo::lang_property_manager_id);
        if (held->max_life() >= static_cast<float>(progresses.get_int("strong_heart", 10)))
            path += "_strong";
    }
    show_bar(bug_bars_[held], round_to_point(held->position()), held->life(), held->max_life(), path);
}

void HintLayer::Impl::on_bug_killed(Bug* bug)
{
    const std::shared_ptr<Bug> held = world_.find_bug(bug);
    if (!held)
        return;
    Game* game = world_.game();
    // A kill on a field without a single plant pays one coin.
    if (game && held->field() && !field_has_plants(*held->field()))
        game->add_money(1);
    held->stop_attack_sound();
    // A bug killed without an earlier hit gets a fresh entry with no hearts in it. They must be
    // created, because the update fades each stored bar through its hearts.
    Bar& bar = bug_bars_[held];
    if (!bar.progress)
        show_bar(bar, round_to_point(held->position()), held->life(), held->max_life(),
                 "root/progresses/attack_bug");
    // Set after show_bar, which clears it. The next draw removes the bar.
    bar.dead = true;
    // The number is only displayed; this handler adds no experience to the game.
    add_centred_text(hint_points_font, hint_white, L"+" + hint_number(held->exp()),
                     round_to_point(held->position()));
}

void HintLayer::Impl::on_product_appeared(Vegetation* vegetation, Product* product)
{
    // Opens a one-second window, or restarts it if the same product is reported again.
    if (const std::shared_ptr<Product> held = world_.find_product(vegetation, product))
        gather_windows_[held] = 1.0f;
}

void HintLayer::Impl::on_product_gathered(Vegetation*, Product* product)
{
    if (!product)
        return;
    const math::Point2<int> drop = product->drop_point();
    const int experience = product->exp();
    const std::string name = product->name();
    // The window is searched by address because only a raw pointer is at hand. Expired keys lock
    // to null and cannot match, as the product was checked above.
    auto window = gather_windows_.end();
    for (auto it = gather_windows_.begin(); it != gather_windows_.end(); ++it)
        if (it->first.lock().get() == product)
            window = it;
    if (window != gather_windows_.end())
    {
        if (Game* game = world_.game())
            game->events().fast_gather();
        // The tier must be read before the window is erased, since erasing invalidates the
        // iterator.
        const Tier t = tier(window->second, "fast_gather_best", "fast_gather_good", "fast_gather");
        gather_windows_.erase(window);
        std::wstring bonus = hint_skin_text(std::string("root/bonus_events/@") + t.key);
        // The first bonus of a streak carries no number; with the counter at 3 the text ends in "
        // 3". The counter goes up only after the text is built.
        if (gather_streak_ > 1)
            bonus += L" " + hint_number(gather_streak_);
        add_text(hint_bonus_font, t.color, bonus,
                 {drop.x() - hint_text_width(hint_bonus_font, bonus) / 2,
                  drop.y() - hint_font_height(hint_bonus_font)});
        ++gather_streak_;
        // A product worth 5 gathered with 0.6 seconds left is in the best tier and gives 20.
        const int points = experience * t.multiplier;
        const std::wstring text = L"+" + hint_number(points);
        const math::Point2<int> offset = hint_skin_offset("root/hint_layer/gather_offset");
        add_text(hint_bonus_font, t.color, text,
                 math::Point2<int>(drop.x() - hint_text_width(hint_bonus_font, text) / 2, drop.y() - 10) +
                     offset,
                 false);
        world_.spawn_product_effect(drop, name);
        give_experience(points);
        return;
    }
    // With no window open, the product gives its plain experience, in the smaller points style and
    // without touching the streak.
    const std::wstring text = L"+" + hint_number(experience);
    add_text(hint_points_font, hint_white, text,
             {drop.x() - hint_text_width(hint_points_font, text) / 2,
              drop.y() - hint_font_height(hint_points_font) / 2});
    give_experience(experience);
    world_.spawn_product_effect(drop, name);
}

void HintLayer::Impl::on_quest_item_gathered(QuestItem* item, Game* game)
{
    if (!item || !game || !game->is_quest_item_wanted(item->name()))
        return;
    const int total = game->quest_item_total(item->name());
    const int left = game->quest_item_left(item->name());
    // The arithmetic expects the game not to have counted this item yet. With 5 wanted and 3 left,
    // this is the third one found and the text reports 2 left; the done colour appears when 1 was
    // left.
    const int current = total - left + 1;
    // The item is named: a count alone does not say what was found.
    const std::wstring text =
        hint_formatted("root/events/@gather_quest_item",
                       {{L"%total%", hint_number(total)},
                        {L"%left%", hint_number(left - 1)},
                        {L"%current%", hint_number(current)},
                        {L"%item%", hint_formatted(std::string("root/item_names/@") + item->name(), {})}});
    add_centred_text(hint_bonus_font, current == total ? hint_quest_done_color : hint_quest_open_color, text,
                     item->position());
}

void HintLayer::Impl::on_dropped_item_gathered(DroppedItem* item, Game* game)
{
    if (!item || !game)
        return;
    const std::string name = item->name();
    const int value = item->value();
    const std::map<std::wstring, std::wstring> values = {{L"%value%", hint_number(value)}};
    std::wstring text;
    Zest::Color color = exp_color_;
    // The kind is found by searching the name, in the order exp, gold, water. A name holding more
    // than one of these takes the first match, and a name with none of them leaves without any
    // effect.
    if (name.find("exp") != std::string::npos)
    {
        text = hint_formatted("root/events/@dropped_item_exp", values);
        world_.spawn_exp_effect(item->position(), item->image_name());
        game->add_experience(value);
    }
    else if (name.find("gold") == std::string::npos && name.find("water") == std::string::npos)
        return;
    else if (name.find("gold") == std::string::npos)
    {
        color = water_color_;
        // Units are added one at a time until the value or the water limit is reached, so 5 units
        // with room for 2 add 2. If none fits, the text stays empty and no water effect starts.
        int added = 0;
        for (; added < value && !Water().is_limit_reached(game); ++added)
            game->add_item(std::make_shared<Water>());
        if (added > 0)
        {
            text = hint_formatted("root/events/@dropped_item_water", values);
            world_.spawn_water_effect(item->position());
        }
        if (std::shared_ptr<Farm> farm = game->current_farm())
            farm->water_storage().update_fill();
    }
    else
    {
        color = gold_color_;
        text = hint_formatted(game->location() == "location_5" ? "root/events/@dropped_item_crystal"
                                                               : "root/events/@dropped_item_gold",
                              values);
        world_.spawn_gold_effect(item->position(), item->image_name());
        game->add_money(value);
    }
    // Empty when no water fitted, or when the skin's text is empty; nothing is launched then.
    if (!text.empty())
        add_centred_text(hint_bonus_font, color, text, item->position());
}

void HintLayer::Impl::on_vegetation_attacked(Vegetation* vegetation, float)
{
    const std::shared_ptr<Vegetation> held = world_.find_vegetation(vegetation);
    // Each attack restarts the bar's full second of delay, as a hit on a bug does.
    if (held)
        show_bar(attack_bars_[held], ridge_point(*held), held->life(), held->max_life(),
                 "root/progresses/attack_vegetation");
}

void HintLayer::Impl::show_vegetation_hunger(Vegetation* vegetation)
{
    const std::shared_ptr<Vegetation> held = world_.find_vegetation(vegetation);
    if (!held)
        return;
    // Showing the bar alone opens no pour window; only the hungry event does that.
    show_hunger(hunger_bars_[held], ridge_point(*held), held->hunger(), held->max_hunger(),
                "root/progresses/vegetation_hunger");
}

void HintLayer::Impl::show_hunger(Hunger& bar, const math::Point2<int>& position, float value, float maximum,
                                  const std::string& path)
{
    show_gauge(bar, position, value, maximum, path);
    // A bar that was fading out goes back to following the hunger.
    bar.fading = false;
}

void HintLayer::Impl::on_vegetation_hungry(Vegetation* vegetation)
{
    show_vegetation_hunger(vegetation);
    // Starts the second in which a pour counts as fast. A repeated event restarts it.
    if (const std::shared_ptr<Vegetation> held = world_.find_vegetation(vegetation))
        pour_windows_[held] = 1.0f;
}

void HintLayer::Impl::show_helper_hunger(Helper* helper)
{
    const std::shared_ptr<const HelperGauge> held = world_.find_helper(helper);
    // A world that knows no gauge for the helper ends the call here, as the farm's world does at
    // present.
    if (!held)
        return;
    show_hunger(helper_bars_[held], round_to_point(held->position()), held->hunger(), held->max_hunger(),
                "root/progresses/helper_hunger");
}

void HintLayer::Impl::on_helper_hungry(Helper* helper)
{
    show_helper_hunger(helper);
}

void HintLayer::Impl::on_helper_starved(Helper* helper)
{
    const std::shared_ptr<const HelperGauge> held = world_.find_helper(helper);
    if (!held)
        return;
    // Uses find and not [], so starving never creates a bar; it only lets an existing one fade
    // with its last values.
    const auto found = helper_bars_.find(held);
    if (found == helper_bars_.end())
        return;
    found->second.value = held->hunger();
    found->second.maximum = held->max_hunger();
    found->second.fading = true;
}

void HintLayer::Impl::show_pour_bonus(Vegetation& vegetation, const std::wstring& text,
                                      const Zest::Color& color, int points)
{
    // The bonus name goes a line above the ridge, shifted by the skin's offset, and the points 10
    // pixels above it. Only the name is kept within the side limits. The points come in already
    // multiplied and are paid out as they are.
    const math::Point2<int> r = ridge_point(vegetation);
    const math::Point2<int> offset = hint_skin_offset("root/hint_layer/pour_offset");
    add_text(hint_bonus_font, color, text,
             math::Point2<int>(r.x() - hint_text_width(hint_bonus_font, text) / 2,
                               r.y() - hint_font_height(hint_bonus_font)) +
                 offset);
    const std::wstring plus = L"+" + hint_number(points);
    add_text(hint_bonus_font, color, plus, {r.x() - hint_text_width(hint_bonus_font, plus) / 2, r.y() - 10},
             false);
    give_experience(points);
}

void HintLayer::Impl::on_vegetation_poured(Vegetation* vegetation, bool by_player)
{
    const std::shared_ptr<Vegetation> held = world_.find_vegetation(vegetation);
    if (!held)
        return;
    const int x = held->exp_for_pour();
    const math::Point2<int> r = ridge_point(*held);
    const auto hunger = hunger_bars_.find(held);
    // Watering a degrading plant earns nothing, and its hunger bar just fades away.
    if (held->is_degrading())
    {
        if (hunger != hunger_bars_.end())
            hunger->second.fading = true;
        return;
    }
    if (hunger != hunger_bars_.end())
    {
        // This reads the value recorded before the pour, so it must precede the assignments below.
        // A recorded hunger of 2.5 is within the limit of 3 and pays double: a pour worth 4 gives
        // 8.
        const bool economical = hunger->second.value <= hint_economical_hunger;
        if (economical)
        {
            show_pour_bonus(*held, hint_skin_text("root/bonus_events/@econom_pour"), hint_normal_color,
                            2 * x);
            world_.spawn_pour_effect(r);
        }
        hunger->second.value = held->hunger();
        hunger->second.maximum = held->max_hunger();
        hunger->second.progress->set_value(held->hunger());
        hunger->second.progress->set_maximum(held->max_hunger());
        // A pour that leaves the plant hungry keeps the bar up with its new values.
        if (!held->is_hungry())
            hunger->second.fading = true;
        // The economical pour has already been paid, so it must not also earn the fast or the
        // plain reward.
        if (economical)
            return;
    }
    // The plants are watered at the day's start: that earns nothing.
    if (!(world_.time_left() < world_.day_length() - 1.0f))
        return;
    // The fast bonus works as for products: a pour worth 4 with 0.4 seconds left is in the middle
    // tier and gives 12. The water effect is limited here to pours by the player, while the points
    // are paid either way.
    const auto window = pour_windows_.find(held);
    if (window != pour_windows_.end())
    {
        if (Game* game = world_.game())
            game->events().fast_pour();
        const Tier t = tier(window->second, "fast_pour_best", "fast_pour_good", "fast_pour");
        pour_windows_.erase(window);
        std::wstring text = hint_skin_text(std::string("root/bonus_events/@") + t.key);
        if (pour_streak_ > 1)
            text += L" " + hint_number(pour_streak_);
        ++pour_streak_;
        show_pour_bonus(*held, text, t.color, x * t.multiplier);
        if (by_player)
            world_.spawn_pour_effect(r);
        return;
    }
    // No bonus applies: the plain value is shown and paid.
    add_centred_text(hint_points_font, hint_white, L"+" + hint_number(x), r);
    give_experience(x);
    if (by_player)
        world_.spawn_pour_effect(r);
}

void HintLayer::Impl::on_day_end()
{
    // Clearing removes these bars and texts at once, with no fade.
    bug_bars_.clear();
    attack_bars_.clear();
    hunger_bars_.clear();
    floating_texts_.clear();
    gather_streak_ = 2;
    pour_streak_ = 2;
}

void HintLayer::Impl::on_combo_hit(Bug* bug, int hits, float multiplier)
{
    if (hits < 3 || !bug)
        return;
    const std::shared_ptr<Bug> held = world_.find_bug(bug);
    if (!held)
        return;
    std::wstring text = hint_skin_text("root/bonus_events/@combo_hits") + hint_number(hits);
    // The damage multiplier is mentioned only when it differs from the last one seen here. Going
    // from 1 to 1.5 shows it once, and further hits at 1.5 give the hit count alone. A return to 1
    // is recorded but not written, so the next rise is announced again.
    if (multiplier != last_combo_multiplier_)
    {
        last_combo_multiplier_ = multiplier;
        if (multiplier != 1.0f)
            text += L" " + hint_skin_text("root/bonus_events/@damages") + hint_number(multiplier);
    }
    add_centred_text(hint_bonus_font, hint_best_color, text, round_to_point(held->position()));
}

bool HintLayer::Impl::queue_first_hint(const std::string& hint)
{
    Game* game = world_.game();
    GameSession* session = game ? game->session() : nullptr;
    // Without a signed-in user, or once the tutorial was shown to them, the caller falls back to
    // its ordinary warning.
    if (!session || !session->has_user() || session->user()->tutorial_shown(hint))
        return false;
    // True means the tutorial hint takes the warning's place. The hint is queued before the
    // enabled check, so with hints switched off it is still offered to the queue, but the caller
    // shows its own text.
    return game->hints().queue("farm_location_1", hint) && game->hints().enabled();
}

bool HintLayer::Impl::warning_due(Timer& timer)
{
    if (timer.elapsed_ms() <= hint_warning_gap_ms)
        return false;
    // A true answer uses up the warning and restarts the gap. Callers therefore ask last, once
    // they know that they can show the text.
    timer.expire_now(0);
    return true;
}

void HintLayer::Impl::on_no_room(Vegetation* vegetation, Product*)
{
    // The order matters: the tutorial hint is tried first, and the timer is asked only when a
    // plant is there to place the text at.
    if (queue_first_hint("first_no_room") || !vegetation || !warning_due(no_room_timer_))
        return;
    const std::wstring text = hint_skin_text("root/events/@no_room");
    // 80 pixels above the plant.
    add_centred_text(hint_bonus_font, hint_no_room_color, text, ridge_point(*vegetation), 80);
}

void HintLayer::Impl::on_no_water_for_vegetation(Vegetation* vegetation)
{
    if (queue_first_hint("first_no_water"))
    {
        // The first time the barrels run dry, the first one fills itself in half a second.
        refill_farm_ = vegetation && vegetation->ridge() ? vegetation->ridge()->farm() : nullptr;
        // A first barrel of 10 units gives a rate of 20 per second, which is 10 units in half a
        // second. Without a farm the count is 0 and refill_barrel returns at once.
        refill_left_ = refill_farm_ ? refill_farm_->water_storage().unit_capacity(0) : 0;
        refill_progress_ = 0.0f;
        refill_rate_ = 2.0f * static_cast<float>(refill_left_);
        return;
    }
    // The timer is shared with the helpers' warning, so the two together appear no more often than
    // one alone.
    if (vegetation && warning_due(no_water_timer_))
        add_centred_text(hint_bonus_font, hint_no_water_color, hint_skin_text("root/events/@no_water"),
                         ridge_point(*vegetation));
}

void HintLayer::Impl::on_no_water_for_helper(Helper* helper)
{
    const std::shared_ptr<const HelperGauge> held = world_.find_helper(helper);
    if (held && warning_due(no_water_timer_))
        add_centred_text(hint_bonus_font, hint_no_water_color, hint_skin_text("root/events/@no_water"),
                         round_to_point(held->position()));
}

void HintLayer::Impl::on_owl_activated(Farm*, math::Point2<int>* click)
{
    float progress = 0.0f;
    int experience = 0;
    // The test for a click position comes first, so without one the owl is not even asked and no
    // experience is given.
    if (!click || !world_.owl_reward(progress, experience))
        return;
    // The product is cut to a whole number and raised by one: progress 0.5 of 25 gives 12 + 1 =
    // 13, and an owl with no progress still gives 1.
    const int reward = static_cast<int>(progress * static_cast<float>(experience)) + 1;
    if (reward <= 0)
        return;
    // Paid before the text is built, so an empty skin text hides the message but not the reward.
    give_experience(reward);
    const std::wstring text =
        hint_formatted("root/events/@dropped_item_exp", {{L"%value%", hint_number(reward)}});
    if (!text.empty())
        add_centred_text(hint_bonus_font, exp_color_, text, *click);
}

void HintLayer::Impl::on_well_used(int water_units, math::Point2<int>* well_position)
{
    if (!well_position)
        return;
    // This only reports the amount; no water is added here.
    const std::wstring text =
        hint_formatted("root/events/@dropped_item_water", {{L"%value%", hint_number(water_units)}});
    if (!text.empty())
        add_centred_text(hint_bonus_font, water_color_, text, *well_position);
}

void HintLayer::Impl::draw(Zest::Graphics* graphics)
{
    const Zest::Color saved = graphics->GetColor();
    // Bars of killed bugs are erased while drawing and are not painted again. This loop therefore
    // changes the map and steps its iterator by hand, unlike the ones below.
    for (auto it = bug_bars_.begin(); it != bug_bars_.end();)
    {
        if (it->second.dead)
        {
            it = bug_bars_.erase(it);
            continue;
        }
        it->second.progress->draw(graphics);
        ++it;
    }
    for (const auto& [vegetation, bar] : attack_bars_)
        bar.progress->draw(graphics);
    for (const auto& [vegetation, bar] : hunger_bars_)
        bar.progress->draw(graphics);
    // The caller's colour is put back so that the helper bars do not start with one left over from
    // the bars before them.
    graphics->SetColor(saved);
    for (const auto& [helper, bar] : helper_bars_)
        bar.progress->draw(graphics);
    graphics->SetColor(saved);
    // Texts come last and so lie over all the bars.
    for (const FloatingText& text : floating_texts_)
        text.spot->draw(graphics);
}

} // namespace tavok::sunvale
