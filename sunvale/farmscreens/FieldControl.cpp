/*
 * Draws and steps the objects of a farm's field and hands the player's input to the farm. Stepping
 * and drawing both start from a freshly collected list of bare pointers; drawing sorts it by
 * depth, stepping takes it as it comes. Altar prizes stay out of that list and have loops of their
 * own. Cursor events go straight to the farm, while key presses matter only with the cheats on,
 * where they switch the debugging overlays or push the day, the waves and the tree marks along.
 * The hint layer hangs on the game's events from construction to destruction.
 */
#include "sunvale/farmscreens/FieldControl.h"

#include "lumo/events/ContextPressEvent.h"
#include "lumo/events/CursorEvent.h"
#include "lumo/events/KeyPressEvent.h"
#include "lumo/events/SelectPressEvent.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/farm/EffectsObject.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farm/FarmHelper.h"
#include "sunvale/farm/FarmPicture.h"
#include "sunvale/farm/FarmPowerUp.h"
#include "sunvale/farmscreens/WellControl.h"
#include "sunvale/field/Obstacle.h"
#include "sunvale/game/Game.h"
#include "sunvale/helper/Helper.h"
#include "sunvale/hints/FarmHintWorld.h"
#include "sunvale/hints/HintLayer.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/items/DroppedItem.h"
#include "sunvale/items/Product.h"
#include "sunvale/items/QuestItem.h"
#include "sunvale/pests/Bug.h"
#include "sunvale/pests/BugArriver.h"
#include "sunvale/plants/FlyingProduct.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/questscreens/ItemStatControl.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "sunvale/shell/NumberFormat.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"
#include "zest/graphics/Rect.h"

#include <algorithm>
#include <array>

namespace tavok::sunvale
{
namespace
{

constexpr int field_normal_cursor = 1;

// A product lying on the field or flying to its cells, drawn centred on where it is now.
class FieldFlyingProduct : public VisualObject
{
public:
    explicit FieldFlyingProduct(const FlyingProduct& flying) : flying_(flying) {}

    // By its bottom, as everything standing on the field.
    int draw_order() const override
    {
        const Zest::Image* image = product_image();
        // The lower edge is the centre plus half the height, both cut to whole numbers: at y 100.6
        // with a picture 41 high it is 100.6 + 20 = 120.6, so the order is 120. Without a picture
        // the centre itself decides.
        return static_cast<int>(flying_.position().y() +
                                static_cast<float>(image ? image->GetHeight() / 2 : 0));
    }
    void update(float) override {} // its controller moves it
    void draw(Zest::Graphics* graphics) override
    {
        Zest::Image* image = product_image();
        if (!image)
            return;
        // Where it is, to the fraction of a pixel, so a slow flight glides.
        graphics->DrawImageF(image, flying_.position().x() - static_cast<float>(image->GetWidth() / 2),
                             flying_.position().y() - static_cast<float>(image->GetHeight() / 2));
    }

private:
    // Looked up by the product's name at each call. No skin, no product or no picture of that name
    // gives null, and both callers allow for it.
    Zest::Image* product_image() const
    {
        lumo::Skin* skin = lumo::skin();
        return skin && flying_.product()
                   ? skin->image_or_null("root/products/" + std::string(flying_.product()->name()))
                   : nullptr;
    }

    const FlyingProduct& flying_;
};

// Keys of the developer cheats.
enum FieldCheatKey : int
{
    cheat_bug_paths = 66,
    cheat_finish_day = 70,
    cheat_obstacles = 79,
    cheat_previous_wave = 80,
    cheat_tree_mark = 84,
    cheat_next_wave = 86,
    cheat_way_map = 87,
};

// Joins each node to the one before it, so a path of one node or none draws nothing. Each stretch
// is drawn five times, once in place and once moved a pixel to each side, to make it thicker:
// three nodes give two stretches and ten lines.
void draw_field_path(Zest::Graphics* graphics, const NodePath& path, const WayMap& map)
{
    static constexpr std::array<std::array<int, 2>, 5> shifts{{{0, 0}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}}};
    for (std::size_t i = 1; i < path.size(); ++i)
    {
        const math::Point2<int> a = map.node_position(path[i - 1].column, path[i - 1].row);
        const math::Point2<int> b = map.node_position(path[i].column, path[i].row);
        for (const auto& [dx, dy] : shifts)
            graphics->DrawLine(a.x() + dx, a.y() + dy, b.x() + dx, b.y() + dy);
    }
}

// Sets the colour for one overlay and puts the old one back.
class FieldColorScope
{
public:
    // The old colour is read in the initialiser list, before the body changes it. Scopes can nest:
    // the blue one for the helper's path gives back green, and the green one then gives back what
    // was set before it.
    FieldColorScope(Zest::Graphics* graphics, const Zest::Color& color)
        : graphics_(graphics), saved_(graphics->GetColor())
    {
        graphics_->SetColor(color);
    }
    ~FieldColorScope() { graphics_->SetColor(saved_); }
    // A copy would put the old colour back a second time, at a moment of its own.
    FieldColorScope(const FieldColorScope&) = delete;
    FieldColorScope& operator=(const FieldColorScope&) = delete;

private:
    Zest::Graphics* graphics_;
    Zest::Color saved_;
};

} // namespace

FieldControl::FieldControl(lumo::Control* parent, Farm* farm)
    : Control(parent, ""), farm_(farm), background_(ResourceManager::instance()->get_image(
                                            farm->location_name(), farm_picture_path(farm->location_name()))),
      weather_overlay_(field_weather_overlay(farm->location_name(), farm->whether_kind()))
{
    // The pictures chosen above are not looked up again, so a change of the farm's weather shows
    // only in a new control.
    set_position({0, 0});
    if (parent)
        set_dimensions(parent->dimensions());
    // The layer is built on a reference to the hint world, so the world has to come first.
    hint_world_ = std::make_unique<FarmHintWorld>(*farm);
    layer_ = std::make_unique<HintLayer>(this, *hint_world_);
    if (Game* game = farm->game())
        game->events().add_listener(layer_->listener());
}

FieldControl::~FieldControl()
{
    // The game can outlive this control. Its event list must let go of the listener before the
    // layer that owns it is destroyed.
    if (Game* game = farm_->game())
        game->events().remove_listener(layer_->listener());
    // Dropped by hand while this control and the hint world, which the layer was given, are both
    // still whole.
    layer_.reset();
}

void FieldControl::hint_layer(Vegetation* vegetation)
{
    layer_->show_vegetation_hunger(vegetation);
}

Zest::Image* FieldControl::field_weather_overlay(const std::string& location, int weather)
{
    // Kind 2 at location_1 gives data/game/farms/location_1_rain. Any kind but 1 and 2 leaves the
    // suffix null, and no picture is asked for.
    const char* suffix = weather == 1 ? "_sun" : weather == 2 ? "_rain" : nullptr;
    return suffix ? ResourceManager::instance()->get_image("common", "data/game/farms/" + location + suffix)
                  : nullptr;
}

std::vector<VisualObject*> FieldControl::collect_objects()
{
    std::vector<VisualObject*> objects;
    flying_objects_.clear();
    if (WellControl* well = farm_well_control(farm_))
        objects.push_back(&well->field_object());
    for (const std::shared_ptr<Obstacle>& obstacle : farm_->obstacles())
        objects.push_back(obstacle.get());
    for (const std::shared_ptr<Ridge>& ridge : farm_->ridges())
    {
        // A ridge can give both an obstacle and a plant. The obstacle goes in first, so at equal
        // depth the plant is drawn over it.
        if (ridge->obstacle())
            objects.push_back(ridge->obstacle().get());
        if (Vegetation* vegetation = ridge->vegetation())
            objects.push_back(vegetation);
    }
    for (const std::shared_ptr<FlyingProduct>& flying : farm_->flying_products())
        flying_objects_.push_back(std::make_unique<FieldFlyingProduct>(*flying));
    for (const std::unique_ptr<VisualObject>& flying : flying_objects_)
        objects.push_back(flying.get());
    for (const std::shared_ptr<FarmPest>& pest : farm_->bugs())
        objects.push_back(pest.get());
    // The farm steps the helper; its own update does nothing.
    if (FarmHelper* helper = farm_->helper())
        objects.push_back(helper);
    // Every power-up, bought or not (one not bought shows nothing); the farm steps their states.
    for (const std::shared_ptr<FarmPowerUp>& power_up : farm_->power_ups())
        objects.push_back(power_up.get());
    for (const std::shared_ptr<EffectsObject>& effect : farm_->effects())
        objects.push_back(effect.get());
    // Altar prizes are left out because update and on_draw go through them separately; listed
    // here, they would be stepped and drawn twice.
    for (const auto& [key, item] : farm_->dropped_items())
        if (!item->is_from_altar())
            objects.push_back(item.get());
    // Being last in the list, these three are drawn over other objects of the same depth.
    objects.push_back(&farm_->water_storage());
    objects.push_back(&farm_->product_storage());
    objects.push_back(&farm_->marks_obstacle());
    return objects;
}

// Small draw orders come first and are painted first, so objects with larger ones cover them. The
// pointers live no longer than those of collect_objects, which this calls.
std::vector<VisualObject*> FieldControl::sorted_objects()
{
    std::vector<VisualObject*> objects = collect_objects();
    // Stable, so that equal depths never swap places between frames.
    std::stable_sort(objects.begin(), objects.end(),
                     [](const VisualObject* a, const VisualObject* b)
                     { return a->draw_order() < b->draw_order(); });
    return objects;
}

void FieldControl::update(float seconds)
{
    // The loop walks a list made beforehand, so an object that joins the farm's lists during a
    // step is first stepped at the next call.
    for (VisualObject* object : collect_objects())
        object->update(seconds);
    for (const auto& [key, item] : farm_->dropped_items())
        if (item->is_from_altar())
            item->update(seconds);
}

lumo::EventAcceptance FieldControl::accepts_event(const lumo::events::Event* event)
{
    const bool wanted =
        dynamic_cast<const lumo::CursorEvent*>(event) || dynamic_cast<const lumo::KeyPressEvent*>(event);
    return lumo::EventAcceptance{static_cast<uint8_t>(wanted)};
}

lumo::EventProcessing FieldControl::process_event(const lumo::events::Event* event)
{
    // A modal screen over the field took it.
    if (event->processor())
        return {};
    if (const auto* key = dynamic_cast<const lumo::KeyPressEvent*>(event))
    {
        // The setting is tested first, so without the cheats no key code is even looked at. A
        // redraw is asked for only when a key did something.
        if (cheats_enabled() && on_cheat_key(key->key_code()))
            mark_dirty();
        return {};
    }
    const auto* cursor = dynamic_cast<const lumo::CursorEvent*>(event);
    if (!cursor)
        return {};
    // The presses have to be tested before the move, because the last branch takes every other
    // cursor event as a move.
    if (dynamic_cast<const lumo::SelectPressEvent*>(event))
        farm_->on_click(cursor->position());
    else if (dynamic_cast<const lumo::ContextPressEvent*>(event))
        farm_->on_context_click(cursor->position());
    else
        on_cursor_move(cursor->position());
    // Controls behind the field still see the event.
    return {};
}

void FieldControl::on_cursor_move(const math::Point2<int>& point)
{
    // The farm answers 0 when it wants no special cursor, and that becomes the normal one. So kind
    // is not 0 below, and the first move gets past the comparison with last_cursor_kind_, which
    // starts at 0.
    int kind = farm_->cursor_kind_at(point);
    if (kind == 0)
        kind = field_normal_cursor;
    // The cursor manager is called only on a change, not at each mouse move.
    if (kind == last_cursor_kind_)
        return;
    last_cursor_kind_ = kind;
    Game* game = farm_->game();
    GameSession* session = game ? game->session() : nullptr;
    if (App* app = session ? session->app() : nullptr)
        app->cursor_manager().set_cursor(kind);
}

bool FieldControl::on_cheat_key(int key_code)
{
    switch (key_code)
    {
    case cheat_obstacles:
        show_obstacles_ = !show_obstacles_;
        return true;
    case cheat_way_map:
        show_way_map_ = !show_way_map_;
        return true;
    case cheat_bug_paths:
        show_paths_ = !show_paths_;
        return true;
    case cheat_finish_day:
        farm_->finish_day_time();
        return true;
    case cheat_tree_mark:
        raise_tree_mark();
        return true;
    case cheat_next_wave:
        farm_->bug_arriver().next_wave();
        return true;
    case cheat_previous_wave:
        farm_->bug_arriver().previous_wave();
        return true;
    default:
        return false;
    }
}

void FieldControl::raise_tree_mark()
{
    Game* game = farm_->game();
    if (!game)
        return;
    // From the top level down, so one press adds exactly the next level.
    for (int level = 5; level >= 1; --level)
        if (game->has_mark("treemark_" + std::to_string(level)))
            game->set_mark("treemark_" + std::to_string(level + 1));
    // With marks 1 and 2 held, the loop sets 3 and then 2 again, and this line sets 1 again, so
    // only 3 is new. With no marks held, this line alone acts. Counting upwards, level 1 would set
    // 2, 2 would set 3, and one press would run up to 6, the highest level.
    game->set_mark("treemark_1");
}

void FieldControl::on_draw(Zest::Graphics* graphics)
{
    if (background_)
        graphics->DrawImage(background_, 0, 0);
    if (weather_overlay_)
        graphics->DrawImage(weather_overlay_, 0, 0);
    // Quest items lie under everything else.
    for (const auto& [key, item] : farm_->quest_items())
        item->draw(graphics);
    // Effects take a different road from the other objects because they must not be painted over
    // the statistics panel, yet they keep their place in the depth order.
    for (VisualObject* object : sorted_objects())
        if (dynamic_cast<EffectsObject*>(object))
            draw_beside_stat_panel(graphics, *object);
        else
            object->draw(graphics);
    // The altar's prizes lie over everything on the field.
    for (const auto& [key, item] : farm_->dropped_items())
        if (item->is_from_altar())
            item->draw(graphics);
    // The controllers come after all objects and prizes and so cover them. The debugging lines
    // come last, where nothing drawn here can hide them.
    farm_->controllers().draw(graphics);
    draw_overlays(graphics);
}

void FieldControl::draw_beside_stat_panel(Zest::Graphics* graphics, VisualObject& effect) const
{
    const ItemStatControl* panel = farm_->stat_panel();
    if (!panel || !panel->is_visible())
    {
        effect.draw(graphics);
        return;
    }
    // The panel draws the farm's effects over itself: here they are drawn only around it.
    const math::Point2<int> at = panel->absolute_position() - absolute_position();
    // Taking this control's own position away turned the panel's screen position into field
    // coordinates, the ones the effect is drawn in.
    const int left = at.x();
    const int top = at.y();
    const int right = left + panel->dimensions().width();
    const int bottom = top + panel->dimensions().height();
    const int width = dimensions().width();
    const int height = dimensions().height();
    // The strips above and below take the full width, those at the sides only the panel's height,
    // so no two overlap and no pixel is painted twice. On a field of 800 x 600 with a 150 x 200
    // panel at (600, 100) they are 800 x 100 on top, 800 x 300 from y 300, 600 x 200 on the left
    // and 50 x 200 on the right.
    const std::array<Zest::Rect, 4> around = {
        Zest::Rect(0, 0, width, top), Zest::Rect(0, bottom, width, height - bottom),
        Zest::Rect(0, top, left, bottom - top), Zest::Rect(right, top, width - right, bottom - top)};
    for (const Zest::Rect& part : around)
    {
        // A panel touching or crossing the field's edge leaves a strip of zero or negative size on
        // that side.
        if (part.mWidth <= 0 || part.mHeight <= 0)
            continue;
        // Intersecting can only narrow the clip. Without saving and restoring the state, the
        // second strip would be cut by the first and nothing would be left to draw in.
        graphics->PushState();
        graphics->IntersectClipRect(part.mX, part.mY, part.mWidth, part.mHeight);
        effect.draw(graphics);
        graphics->PopState();
    }
}

void FieldControl::draw_overlays(Zest::Graphics* graphics) const
{
    if (show_obstacles_)
    {
        const FieldColorScope color(graphics, Zest::Color(0, 0, 0));
        for (const std::shared_ptr<Obstacle>& obstacle : farm_->obstacles())
            graphics->DrawRect(obstacle->position().x(), obstacle->position().y(),
                               obstacle->dimensions().width(), obstacle->dimensions().height());
    }
    const WayMap& map = farm_->way_map();
    if (show_way_map_)
    {
        const FieldColorScope color(graphics, Zest::Color(125, 0, 0));
        // Half of the eight directions, as column and row steps. The opposite four are covered
        // when the loop stands on the other node, so each link is drawn once.
        static constexpr std::array<std::array<int, 2>, 4> neighbours{{{-1, 0}, {-1, 1}, {0, 1}, {-1, -1}}};
        for (int row = 0; row < map.rows(); ++row)
            for (int column = 0; column < map.columns(); ++column)
            {
                if (!map.is_free(column, row))
                    continue;
                const math::Point2<int> from = map.node_position(column, row);
                // On the border this asks about column -1, row -1 and row rows(), so it relies on
                // is_free answering false outside the grid.
                for (const auto& [dc, dr] : neighbours)
                    if (map.is_free(column + dc, row + dr))
                    {
                        const math::Point2<int> to = map.node_position(column + dc, row + dr);
                        graphics->DrawLine(from.x(), from.y(), to.x(), to.y());
                    }
            }
    }
    if (show_paths_)
    {
        const FieldColorScope color(graphics, Zest::Color(0, 255, 0));
        // Only pests that are a Bug have a path to show; as_bug gives null for the others.
        for (const std::shared_ptr<FarmPest>& pest : farm_->bugs())
            if (const Bug* bug = pest->as_bug())
                draw_field_path(graphics, bug->path(), map);
        const Game* game = farm_->game();
        // The helper may be missing, or have no target at the moment; either way target is null
        // and only the pests' paths are drawn.
        const HelperTarget* target = game && game->helper() ? game->helper()->brain().target() : nullptr;
        if (target && !target->path().empty())
        {
            const FieldColorScope helper_color(graphics, Zest::Color(0, 0, 255));
            draw_field_path(graphics, target->path(), map);
        }
    }
}

} // namespace tavok::sunvale
