/*
 * Runs a two-stage animation over a dimmed background: a medal picture falls and bounces, then its
 * text swings to the centre. on_calculate feeds a fixed time step to animate, which advances the
 * current stage and then has layout turn the relative positions into pixels. medal_landed_ hands
 * over from the first stage to the second, and the end of the second reveals the back button.
 * Closing goes through exit_ and doesn't wait for either stage.
 */
#include "sunvale/gamemenu/GainMedalScreen.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/spots/ImageSpot.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/medals/Medal.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "sunvale/menus/MenuStyle.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "tavok/random/Random.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tavok::sunvale
{
namespace
{

const char* const gain_medal_path = "root/screens/gain_medal_screen";

// For values from zero up, halves go upwards: 2.4 gives 2 and 2.5 gives 3.
int round_half_up(double value)
{
    return static_cast<int>(std::trunc(value + 0.5));
}

} // namespace

GainMedalScreen::GainMedalScreen(GameSession& session, std::shared_ptr<Medal> medal)
    : BasicScreen(session.app()->screen_system(), gain_medal_path), medal_(std::move(medal)),
      step_seconds_(static_cast<float>(session.app()->calculation_period()) / 1000.0f)
{
    back_button_ = std::make_unique<lumo::StringButton>(&control(), std::string(gain_medal_path) + "/back",
                                                        menu_button_style, nullptr);
    back_button_->set_on_click([this] { close(); });
    back_button_->set_text_path("root/button/game_menu_back/@label");
    back_button_->set_visible(false);

    control().set_dimensions({session.app()->GetWidth(), session.app()->GetHeight()});
    const math::Dimensions2<int> size = control().dimensions();
    dim_image_ = std::make_unique<Zest::MemoryImage>();
    // At least one pixel each way, even for an empty control; the fill below must use the same
    // clamped sizes to match the buffer.
    dim_image_->Create(std::max(size.width(), 1), std::max(size.height(), 1));
    std::fill_n(dim_image_->GetBits(), std::max(size.width(), 1) * std::max(size.height(), 1), 0x80000000u);
    dim_image_->MarkBitsChanged();

    from_right_ = tavok::rand() % 2;
    // Both starts lie 1.5 from the centre at 1.0: in a window 800 wide the text's middle begins at
    // -200 or at 1000.
    if (from_right_)
        text_pos_ = 2.5f;

    medal_image_ = std::make_unique<lumo::ImageSpot>();
    // The level is part of the picture's name, so it must have been raised before this screen is
    // built.
    const std::string picture = "data/trophy_room/" + medal_->name() + "_" + std::to_string(medal_->level());
    if (Zest::Image* image = ResourceManager::instance()->get_image("common", picture))
    {
        medal_image_->set_image(image);
        medal_image_->set_dimensions({image->GetWidth(), image->GetHeight()});
    }
    else
        medal_image_->set_dimensions({0, 0});
    medal_text_ = std::make_unique<lumo::TextSpotProp>(
        &control(), std::string(gain_medal_path) + "/medal_text", "", lumo::lang_property_manager_id);
    medal_text_->spot().set_plain_text(medal_->description());
    header_text_ =
        std::make_unique<lumo::TextSpotProp>(&control(), std::string(gain_medal_path) + "/header_text",
                                             "root/medal_header_text/@text", lumo::lang_property_manager_id);
    effect_ = std::make_unique<FaderPushScreenEffect>(*this, *session.app(), menu_fade_seconds);
    // A zero step moves nothing and only lays out the start, with the medal just above the top
    // edge. It needs the medal image and text created above.
    animate(0.0f);
}

GainMedalScreen::~GainMedalScreen() = default;

void GainMedalScreen::step_drop(float dt)
{
    // Speed is distance per step, not per second; dt scales only the gain in speed. A step of 0.01
    // s adds 0.00098.
    medal_pos_ += medal_speed_;
    if (medal_pos_ >= 1.2f)
    {
        // Each bounce reverses the speed and keeps 40 percent of it, so 0.05 becomes -0.02. Once
        // at most 0.002 is left the medal stops where it is.
        medal_speed_ *= -0.4f;
        if (medal_speed_ >= -0.002f && medal_speed_ <= 0.002f)
        {
            medal_speed_ = 0.0f;
            medal_landed_ = true;
        }
    }
    else
        medal_speed_ += dt * 0.098f;
}

void GainMedalScreen::step_swing(float dt)
{
    // text_speed_ is positive towards the centre from either side; from_right_ only chooses the
    // sign.
    text_pos_ += from_right_ ? -text_speed_ : text_speed_;
    const bool turned = from_right_ ? text_pos_ <= 1.0f : text_pos_ >= 1.0f;
    if (!turned)
    {
        text_speed_ += dt * 0.048f;
        return;
    }
    // Past the centre the text is thrown back to the side it came from with 70 percent of its
    // speed: 0.05 becomes -0.035, while 0.02 becomes -0.014 and ends the swing.
    text_speed_ *= -0.7f;
    if (text_speed_ >= -0.02f && text_speed_ <= 0.02f)
    {
        text_speed_ = 0.0f;
        // The exact value matters, because in_motion compares text_pos_ with 1.0 and would
        // otherwise stay true.
        text_pos_ = 1.0f;
        back_button_->set_visible(true);
    }
}

void GainMedalScreen::animate(float dt)
{
    if (!medal_landed_)
        step_drop(dt);
    // Tested anew rather than as an else, so the swing starts in the same step in which the medal
    // lands.
    if (medal_landed_)
        step_swing(dt);
    layout();
}

void GainMedalScreen::layout()
{
    const math::Dimensions2<int> size = control().dimensions();
    const math::Dimensions2<int> picture = medal_image_->dimensions();
    // medal_pos_ counts half heights down to the picture's bottom edge: 1.2 in a window 600 high
    // puts that edge at 360.
    medal_image_->set_position({size.width() / 2 - picture.width() / 2,
                                round_half_up(size.height() / 2.0 * medal_pos_) - picture.height()});
    lumo::TextSpot& text = medal_text_->spot();
    // text_pos_ counts half widths to the text's middle. The top stays at 70 percent of the
    // height, 420 of 600.
    text.set_position({round_half_up(size.width() / 2.0 * text_pos_) - text.dimensions().width() / 2,
                       size.height() / 2 + round_half_up(size.height() * 0.2)});
}

void GainMedalScreen::close()
{
    exit_.leave(*this);
}

void GainMedalScreen::on_enter()
{
    BasicScreen::on_enter();
    exit_.reset();
}

void GainMedalScreen::on_calculate()
{
    BasicScreen::on_calculate();
    animate(step_seconds_);
}

void GainMedalScreen::on_escape()
{
    close();
}

void GainMedalScreen::on_enter_key()
{
    close();
}

void GainMedalScreen::on_draw(Zest::Graphics* graphics)
{
    // Drawn back to front, so the dimming covers what lies below but not the medal or its texts.
    graphics->DrawImage(dim_image_.get(), 0, 0);
    medal_image_->draw(graphics);
    medal_text_->spot().draw(graphics);
    header_text_->spot().draw(graphics);
}

lumo::ScreenEffect* GainMedalScreen::show_effect()
{
    return effect_.get();
}

} // namespace tavok::sunvale
