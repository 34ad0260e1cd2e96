/*
 * Takes its text, font and placement from the skin once, at construction, and afterwards only
 * draws that line. Input goes to a child handler, which clears the application's pause request and
 * pops the top screen. The skin must therefore exist before the screen is built, and the fade
 * effect handed to the screen system lives as long as the screen.
 */
#include "sunvale/farmscreens/PauseScreen.h"

#include "lumo/events/KeyPressEvent.h"
#include "lumo/events/SelectReleaseEvent.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "sunvale/shell/App.h"
#include "zest/graphics/Color.h"

#include <stdexcept>

namespace tavok::sunvale
{
namespace
{
const std::string screen_path = "root/pause_screen";
constexpr int space_key = 32;
constexpr int centre = 1;
constexpr float fade_seconds = 0.25f;
} // namespace

PauseScreen::InputHandler::InputHandler(App& app) : Control(), app_(app) {}

lumo::EventAcceptance PauseScreen::InputHandler::accepts_event(const lumo::events::Event* event)
{
    const bool wanted = dynamic_cast<const lumo::KeyPressEvent*>(event) ||
                        dynamic_cast<const lumo::SelectReleaseEvent*>(event);
    return lumo::EventAcceptance{static_cast<uint8_t>(wanted)};
}

lumo::EventProcessing PauseScreen::InputHandler::process_event(const lumo::events::Event* event)
{
    const auto* key = dynamic_cast<const lumo::KeyPressEvent*>(event);
    // Key presses other than space are accepted too, but fall through here without effect.
    if (dynamic_cast<const lumo::SelectReleaseEvent*>(event) || (key && key->key_code() == space_key))
    {
        // Cleared before the pop, so whatever the pop sets off already finds the request
        // withdrawn.
        app_.set_pause_requested(false);
        app_.screen_system().pop_screen();
    }
    return {};
}

PauseScreen::PauseScreen(App& app)
    : BasicScreen(app.screen_system(), screen_path), text_(std::make_unique<lumo::TextSpot>()),
      input_handler_(std::make_shared<InputHandler>(app)),
      effect_(std::make_unique<FaderPushScreenEffect>(*this, app, fade_seconds))
{
    lumo::Skin* skin = lumo::skin();
    if (!skin)
        throw std::logic_error("The pause screen is built before the skin exists");
    text_->set_font(skin->font("root/button/normal/font"));
    text_->set_color(Zest::Color(255, 255, 255, 255));
    text_->set_block_alignment(centre);
    text_->set_text(skin->text("root/pause/@text"));
    const math::Dimensions2<int> size = skin->dimensions(screen_path + "/text");
    const math::Point2<int> middle = skin->position(screen_path + "/text");
    text_->set_dimensions(size);
    // The skin stores the text's middle while the spot wants its top left corner: middle (400,
    // 300) with size 200 by 40 gives (300, 280).
    text_->set_position({middle.x() - size.width() / 2, middle.y() - size.height() / 2});
    control().add_child(input_handler_.get());
}

PauseScreen::~PauseScreen() = default;

void PauseScreen::on_draw(Zest::Graphics* graphics)
{
    text_->draw(graphics);
}

lumo::ScreenEffect* PauseScreen::show_effect()
{
    // The screen keeps ownership; each call returns the same effect.
    return effect_.get();
}

} // namespace tavok::sunvale
