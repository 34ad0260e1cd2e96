/*
 * Runs the well as a small cycle: the delay counts down, then water rises to the fill time, and a
 * press on the pail pours it out and starts the delay again. Water is kept in seconds of filling;
 * level() turns it into a share for the picture, and available_water() turns that share into
 * units. Pouring goes through the owning farm, which holds the barrels, effects and sounds. Saved
 * wells pass through write_well and read_well, whose field order must stay the same.
 */
#include "sunvale/farmscreens/WellControl.h"

#include "lumo/events/CursorEvent.h"
#include "lumo/events/SelectPressEvent.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/farmscreens/WellFarm.h"
#include "sunvale/field/FillProgressImage.h"
#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/io/StreamFunctions.h"
#include "tavok/random/Random.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace tavok::sunvale
{
namespace
{
constexpr int32_t record_version = 0;
constexpr int draw_order_below_pail = 50;
} // namespace

// The pail as a thing of the field, drawn where the control stands.
class WellControl::FieldObject : public VisualObject
{
public:
    explicit FieldObject(WellControl& well) : well_(well) {}

    int draw_order() const override { return well_.position().y() + draw_order_below_pail; }
    void update(float) override {}
    void draw(Zest::Graphics* graphics) override
    {
        if (well_.fill_image_)
            well_.fill_image_->draw(graphics);
    }

private:
    WellControl& well_;
};

WellControl::WellControl(WellFarm* farm) : farm_(farm), field_object_(std::make_unique<FieldObject>(*this)) {}

WellControl::WellControl(WellFarm* farm, const std::string& name, int delay, int fill_time, int capacity,
                         int pail_height)
    : farm_(farm), name_(name), delay_(delay), fill_time_(fill_time), capacity_(capacity),
      pail_height_(pail_height), field_object_(std::make_unique<FieldObject>(*this))
{
    // Water starts at zero, so a well with a fill time begins empty unless refill() is called.
    build_pail();
}

// Defined here, where FieldObject and FillProgressImage are complete types.
WellControl::~WellControl() = default;

VisualObject& WellControl::field_object()
{
    return *field_object_;
}

void WellControl::build_pail()
{
    install_pail(make_pail(name_, pail_height_));
}

// Touches no member, so an exception from here leaves an existing well as it was.
std::shared_ptr<FillProgressImage> WellControl::make_pail(const std::string& name, int pail_height)
{
    lumo::Skin* skin = lumo::skin();
    if (!skin)
        throw std::logic_error("The well " + name + " asked for its pictures before the skin exists");
    const std::string root = "root/" + name;
    return std::make_shared<FillProgressImage>(skin->image(root + "/pail"), skin->image(root + "/water"),
                                               skin->image(root + "/mask"), pail_height);
}

void WellControl::install_pail(std::shared_ptr<FillProgressImage> pail)
{
    fill_image_ = std::move(pail);
    // Only the pail's opaque pixels take the pointer.
    set_mask_image(fill_image_->back_image());
    fill_image_->set_position(position());
    apply_level();
}

float WellControl::level() const
{
    // Without a fill time there is nothing to divide by: the well is empty during the delay and
    // full after it.
    if (fill_time_ <= 0)
        return delay_timer_ > 0 ? 0.0f : 1.0f;
    return water_ / static_cast<float>(fill_time_);
}

void WellControl::apply_level()
{
    if (fill_image_)
        fill_image_->set_fill(level());
}

void WellControl::refill()
{
    water_ = static_cast<float>(std::max(0, fill_time_));
    delay_timer_ = 0;
    apply_level();
}

void WellControl::update(float seconds)
{
    // The picture does not follow the control by itself, so its position is copied each step.
    if (fill_image_)
        fill_image_->set_position(position());
    // The step that ends the delay adds no water: 0.05 left and a step of 0.1 gives -0.05, and
    // filling begins with the next call.
    if (delay_timer_ > 0)
        delay_timer_ -= seconds;
    else
        water_ = std::min(water_ + seconds, static_cast<float>(std::max(0, fill_time_)));
    apply_level();
}

int WellControl::available_water() const
{
    // Rounds to the nearest unit: a quarter of capacity 10 is 2.5 and gives 3, while a level of
    // 0.24 gives 2.
    return static_cast<int>(level() * static_cast<float>(capacity_) + 0.5f);
}

lumo::EventAcceptance WellControl::accepts_event(const lumo::events::Event* event)
{
    return lumo::EventAcceptance{
        static_cast<uint8_t>(dynamic_cast<const lumo::CursorEvent*>(event) != nullptr)};
}

lumo::EventProcessing WellControl::process_event(const lumo::events::Event* event)
{
    const auto* cursor = dynamic_cast<const lumo::CursorEvent*>(event);
    if (!cursor)
        return {};
    const bool over = hit_test(cursor->position());
    // Poured before the hover check, so a press that empties the well also drops the hand cursor
    // in the same event.
    if (over && dynamic_cast<const lumo::SelectPressEvent*>(event))
        pour();
    if (over && available_water() >= 1)
    {
        // hover_ pairs each set_hand_cursor with one clear_hand_cursor, however many pointer
        // events arrive in between.
        if (!hover_)
        {
            set_hand_cursor();
            hover_ = true;
        }
    }
    else if (hover_)
    {
        clear_hand_cursor();
        hover_ = false;
    }
    // Clicks under the well still reach the field.
    return {};
}

void WellControl::pour()
{
    int units = available_water();
    if (units <= 0)
        return;
    // Limited to the free room: 8 units with 15 of 20 held pour 5. With full barrels the next
    // check returns before anything is emptied, so the well keeps its water.
    units = std::min(units, farm_->water_capacity() - farm_->water_held());
    if (units <= 0)
        return;
    const math::Point2<int> at = fill_image_ ? fill_image_->position() : position();
    const int width = fill_image_ ? fill_image_->dimensions().width() : 0;
    for (int i = 0; i < units; ++i)
    {
        farm_->add_water();
        const int direction = tavok::rand() % 2 == 1 ? -1 : 1;
        // Drops spread along a diagonal from the pail's middle, each one pixel further out than
        // the last and on a random side: drop 3 lands at (+3, +3) or (-3, -3).
        farm_->spawn_water_effect({at.x() + width / 2 + i * direction, at.y() + i * direction});
    }
    // Emptied whole, also when the barrels took less.
    water_ = 0;
    delay_timer_ = static_cast<float>(delay_);
    apply_level();
    farm_->update_water_fill();
    farm_->play_sound("data/sounds/well_use");
    // Reports the units that reached the barrels, not what the pail held.
    farm_->well_used(units, at);
}

void WellControl::write_well(io::OStream& out) const
{
    io::write_int(out, record_version);
    io::write_chars(out, name_);
    for (const int value : {delay_, fill_time_, capacity_, pail_height_})
        io::write_int(out, int32_t(value));
    io::write_int(out, delay_timer_);
    io::write_int(out, water_);
}

void WellControl::read_well(io::IStream& in)
{
    // Everything is read into locals first, so a stream that fails midway leaves the well
    // unchanged.
    int32_t version = 0;
    std::string name;
    int32_t numbers[4] = {};
    float delay_timer = 0;
    float water = 0;
    io::read_int(in, version);
    io::read_string(in, name);
    for (int32_t& number : numbers)
        io::read_int(in, number);
    io::read_int(in, delay_timer);
    io::read_int(in, water);
    if (!in.ok())
        return;
    // An infinite delay would never run out, and a NaN water level would survive every update and
    // reach the conversion to int in available_water().
    if (!std::isfinite(delay_timer) || !std::isfinite(water))
    {
        in.fail_format("Well record of " + name + " holds a timer or a water level that is no number");
        return;
    }
    // The pictures first: a record whose pail the skin lacks changes nothing.
    std::shared_ptr<FillProgressImage> pail = make_pail(name, numbers[3]);
    name_ = name;
    delay_ = numbers[0];
    fill_time_ = numbers[1];
    capacity_ = numbers[2];
    pail_height_ = numbers[3];
    delay_timer_ = delay_timer;
    water_ = water;
    // Comes last because it applies the level, which is computed from the fill time, delay and
    // water just set.
    install_pail(std::move(pail));
}

} // namespace tavok::sunvale
