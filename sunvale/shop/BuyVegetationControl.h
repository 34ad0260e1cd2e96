#pragma once

#include "lumo/controls/Control.h"
#include "tavok/math/Point2.h"

#include <functional>
#include <memory>
#include <vector>

namespace tavok::lumo
{
class TextSpot;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class Farm;
class Vegetation;

// The seed list of a farm: the pictures of the seeds it sells side by side on one base line,
// each over its name and price, greyed while the money is short. Pressing an affordable seed
// hands its plant to the buy callback; pressing another makes the texts blink red.
class BuyVegetationControl : public lumo::Control
{
public:
    using Buy = std::function<void(const std::shared_ptr<Vegetation>&)>;

    static constexpr float blink_period = 0.075f;
    static constexpr int blink_count = 3;

    // Throws the skin's error when the font "root/font/buy_vegetation" or a seed's picture is
    // missing.
    BuyVegetationControl(Farm& farm, Buy on_buy, std::function<void()> on_cancel);
    ~BuyVegetationControl() override;

    // Told the price of a seed pressed while the money is short, so that the player hears why.
    void set_on_short(std::function<void(int price)> on_short) { on_short_ = std::move(on_short); }

    // What a left press on the entry of the index does.
    void choose(size_t index);
    void close();
    // Advances the blinking; true while the control must be drawn again.
    bool blink(float seconds);
    bool blinking() const { return blinking_; }

    size_t size() const { return entries_.size(); }
    bool affordable(size_t index) const { return entries_.at(index).affordable; }
    const Vegetation& vegetation(size_t index) const { return *entries_.at(index).vegetation; }
    const lumo::TextSpot& text(size_t index) const { return *entries_.at(index).text; }
    // Top left of the entry's picture column, in the control.
    const math::Point2<int>& entry_position(size_t index) const { return entries_.at(index).position; }
    // The entry under the pointer, or -1.
    int hovered() const { return hovered_; }

    lumo::EventAcceptance accepts_event(const lumo::events::Event* event) override;
    lumo::EventProcessing process_event(const lumo::events::Event* event) override;
    void on_draw(Zest::Graphics* graphics) override;

private:
    struct Entry
    {
        std::shared_ptr<Vegetation> vegetation;
        math::Point2<int> position;
        std::shared_ptr<lumo::TextSpot> text;
        bool affordable = false;
        int price = 0;
    };

    void hover(const math::Point2<int>& point);
    // The picture's x: centred over a text wider than it.
    int picture_x(const Entry& entry) const;

    std::vector<Entry> entries_;
    int hovered_ = -1;
    float blink_timer_ = 0.0f;
    int blinks_left_ = 0;
    bool blinking_ = false;
    Buy on_buy_;
    std::function<void()> on_cancel_;
    std::function<void(int price)> on_short_;
};

} // namespace tavok::sunvale
