#pragma once

#include "lumo/controls/Control.h"
#include "sunvale/field/VisualObject.h"

#include <memory>
#include <string>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::sunvale
{

class FillProgressImage;
class WellFarm;

// The farm's well: a pail that fills over time. A click pours what it holds into the barrels as
// flying drops, empties it and, after a delay, starts the refill. The control takes the input;
// its field object draws the pail in the field's depth order.
class WellControl : public lumo::Control
{
public:
    // For reading a saved farm: no pictures until the record is read.
    explicit WellControl(WellFarm* farm);
    // Builds the pail from the skin pictures "root/" + name + "/pail", "/water" and "/mask".
    WellControl(WellFarm* farm, const std::string& name, int delay, int fill_time, int capacity,
                int pail_height);
    ~WellControl() override;

    // Full again, at once; a new day starts so.
    void refill();
    // One step of the delay or the refill; the farm calls it every frame.
    void update(float seconds);
    // The water units a click gives now.
    int available_water() const;

    void write_well(io::OStream& out) const;
    // A record that cannot be right puts the stream in its fail state and changes nothing; a pail
    // the skin lacks is the skin's error, and changes nothing either.
    void read_well(io::IStream& in);

    // What the field view sorts and draws; its own update does nothing (the farm steps the well).
    VisualObject& field_object();

    lumo::EventAcceptance accepts_event(const lumo::events::Event* event) override;
    lumo::EventProcessing process_event(const lumo::events::Event* event) override;

    const std::string& name() const { return name_; }
    int delay() const { return delay_; }
    int fill_time() const { return fill_time_; }
    int capacity() const { return capacity_; }
    int pail_height() const { return pail_height_; }
    float delay_timer() const { return delay_timer_; }
    float water() const { return water_; }
    // Null until the pictures are built.
    const FillProgressImage* fill_image() const { return fill_image_.get(); }

private:
    class FieldObject;

    void build_pail();
    static std::shared_ptr<FillProgressImage> make_pail(const std::string& name, int pail_height);
    void install_pail(std::shared_ptr<FillProgressImage> pail);
    // The share of a full pail; a well without fill time is full once its delay ends.
    float level() const;
    void apply_level();
    void pour();

    WellFarm* farm_; // the owner
    std::string name_;
    int delay_ = 0;
    int fill_time_ = 0;
    int capacity_ = 0;
    int pail_height_ = 0;
    float delay_timer_ = 0;
    float water_ = 0;
    bool hover_ = false;
    std::shared_ptr<FillProgressImage> fill_image_;
    std::unique_ptr<FieldObject> field_object_;
};

} // namespace tavok::sunvale
