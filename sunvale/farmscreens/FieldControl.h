#pragma once

#include "lumo/controls/Control.h"

#include <memory>
#include <string>
#include <vector>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::sunvale
{

class Farm;
class FarmHintWorld;
class HintLayer;
class Vegetation;
class VisualObject;

// The view of a farm's field on the game screen: the location's field picture under the day's
// weather, everything standing or moving on the field in depth order, and, with the developer
// cheats on, the grid and the pests' paths. Mouse moves pick the cursor and clicks reach the
// farm: the road of every player action on the field. It never takes an event for itself.
class FieldControl : public lumo::Control
{
public:
    FieldControl(lumo::Control* parent, Farm* farm);
    ~FieldControl() override;

    // Steps every field object once, in collection order; the farm calls it each step.
    void update(float seconds);
    // The field's objects in collection order: the well, obstacles, ridges with their plants,
    // flying products, pests, dropped items (not the altar's prizes, drawn over all), the storages
    // and the story's marks.
    std::vector<VisualObject*> collect_objects();
    // The same, as they are drawn: by draw order, equal orders keeping collection order.
    std::vector<VisualObject*> sorted_objects();

    // Shows or refreshes the plant's hunger bar on the hint layer.
    void hint_layer(Vegetation* vegetation);
    HintLayer& layer() const { return *layer_; }

    // The day's weather picture of the location: kind 1 sun, 2 rain; none for the others.
    static Zest::Image* field_weather_overlay(const std::string& location, int weather);

    int last_cursor_kind() const { return last_cursor_kind_; }
    bool shows_obstacles() const { return show_obstacles_; }
    bool shows_way_map() const { return show_way_map_; }
    bool shows_paths() const { return show_paths_; }

    lumo::EventAcceptance accepts_event(const lumo::events::Event* event) override;
    lumo::EventProcessing process_event(const lumo::events::Event* event) override;
    void on_draw(Zest::Graphics* graphics) override;

private:
    void on_cursor_move(const math::Point2<int>& point);
    // The developer keys; true when the key acted.
    bool on_cheat_key(int key_code);
    void raise_tree_mark();
    // An effect flying to the statistics panel, drawn everywhere but over the panel.
    void draw_beside_stat_panel(Zest::Graphics* graphics, VisualObject& effect) const;
    void draw_overlays(Zest::Graphics* graphics) const;

    Farm* farm_;              // the owner
    Zest::Image* background_; // the game image cache's
    Zest::Image* weather_overlay_;
    int last_cursor_kind_ = 0;
    bool show_obstacles_ = false;
    bool show_way_map_ = false;
    bool show_paths_ = false;
    // Stand-ins that draw the flying products in the depth order; rebuilt at every collection.
    std::vector<std::unique_ptr<VisualObject>> flying_objects_;
    // The hint layer over the field, the last child, listening to the game's events while it stands.
    std::unique_ptr<FarmHintWorld> hint_world_;
    std::unique_ptr<HintLayer> layer_;
};

} // namespace tavok::sunvale
