#pragma once

#include "sunvale/towns/Town.h"
#include "sunvale/towns/TownStatPanel.h"

#include <memory>

namespace tavok::lumo
{
class StaticImage;
}

namespace tavok::sunvale
{

// The town that the town screen shows: the location's background picture behind the town's
// quest holders, and the statistics panel over them, whose menu button finishes the town.
class SimpleTown : public Town
{
public:
    explicit SimpleTown(Game& game);
    SimpleTown(Game& game, std::string name);
    ~SimpleTown() override;

    // Also clears the panel's menu request, so that one press opens the menu once.
    void reset_finished() override;
    // Its own version word (0), then the town record.
    void write(io::OStream& out) const override;
    void read(io::IStream& in) override;
    // Finishes the town once the panel asks for the menu; then the panel's own update.
    void update(float seconds) override;
    // Puts the picture "data/game/towns/" + name at the parent's origin (a missing picture
    // leaves the town without a background), then a new panel over it.
    void show(lumo::Control* parent) override;
    // A new panel in place of the old one, on top of the parent's children.
    void create_control(lumo::Control* parent) override;
    void hide() override;

    // Without a maker the town shows no panel.
    void set_stat_panel_maker(TownStatPanelMaker maker) { stat_panel_maker_ = std::move(maker); }

    const lumo::StaticImage* picture() const { return picture_.get(); }
    TownStatPanel* stat_control() const { return stat_control_.get(); }

private:
    TownStatPanelMaker stat_panel_maker_;
    std::unique_ptr<lumo::StaticImage> picture_;  // made at the first show
    std::unique_ptr<TownStatPanel> stat_control_; // goes before the picture
};

} // namespace tavok::sunvale
