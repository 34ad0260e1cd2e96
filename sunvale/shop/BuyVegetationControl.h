#pragma once

#include "lumo/controls/Control.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{
class StringButton;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class Farm;
class Vegetation;

// The seed list of a farm: one entry per seed it sells with its name and price, greyed while
// the money is short. Choosing an affordable seed hands a new plant of it to the choose
// callback; choosing another makes the list blink.
class BuyVegetationControl : public lumo::Control
{
public:
    using Choose = std::function<void(const std::shared_ptr<Vegetation>&)>;

    static constexpr float blink_time = 0.5f;

    BuyVegetationControl(Farm& farm, Choose on_choose, std::function<void()> on_close);
    ~BuyVegetationControl() override;

    // What pressing the entry of the index does.
    void choose(size_t index);
    void close();
    // Advances a blink; false when not blinking.
    bool blink(float seconds);
    size_t size() const { return names_.size(); }
    bool affordable(size_t index) const;

    // Escape closes the list.
    lumo::EventAcceptance accepts_event(const lumo::events::Event* event) override;
    lumo::EventProcessing process_event(const lumo::events::Event* event) override;

private:
    Farm& farm_;
    Choose on_choose_;
    std::function<void()> on_close_;
    std::vector<std::string> names_;
    std::vector<int> prices_;
    std::vector<std::unique_ptr<lumo::StringButton>> entries_;
    float blinking_ = 0.0f;
};

} // namespace tavok::sunvale
