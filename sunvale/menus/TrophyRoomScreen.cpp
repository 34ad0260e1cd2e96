/*
 * Shows medals as pictures on a skinned dialog, with tooltips, hover pictures and a short burst of
 * particles. The constructor builds the Back button, properties and fade effect, then turns each
 * non-null medal into an entry. The entries own the pictures and particles, while the dialog's
 * control is handed raw pointers to them. on_calculate counts the particle time down and clears
 * the particles once. Back, Escape and Enter all leave through close().
 */
#include "sunvale/menus/TrophyRoomScreen.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/particles/StaticParticles.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/properties/PropertyControlHolder.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/tooltips/TextTooltip.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/medals/MedalStaticImage.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "sunvale/menus/MenuStyle.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

namespace tavok::sunvale
{
namespace
{

const char* const trophy_room_path = "root/trophy_room_screen";
const char* const pictures = "data/trophy_room/sized/";
const char* const image_group = "common";
const char* const tooltip_style = "root/tooltip";
const char* const particle_settings = "root/particles/trophy-room";

} // namespace

// Defined here, where StaticParticles is a complete type: the header just forward-declares it, and
// destroying a unique_ptr needs the full definition. The screen's own destructor below is here for
// the same reason.
TrophyRoomScreen::MedalEntry::MedalEntry() = default;
TrophyRoomScreen::MedalEntry::~MedalEntry() = default;

std::string TrophyRoomScreen::picture_key(const Medal& medal)
{
    return medal.name() + "_" + std::to_string(medal.level());
}

// The calculation period is in milliseconds and step_ in seconds, so a period of 10 gives 0.01.
// The base is built first, so skin_path() and control() can be used in the body.
TrophyRoomScreen::TrophyRoomScreen(GameSession& session, const Medals& medals)
    : BasicScreen(session.app()->screen_system(), trophy_room_path), session_(session),
      step_(static_cast<float>(session.app()->calculation_period()) / 1000.0f)
{
    const std::string& path = skin_path();
    back_button_ =
        std::make_unique<lumo::StringButton>(&control(), path + "/back", menu_button_style, nullptr);
    properties_ = std::make_unique<lumo::LumoPropertyHolder>(path, true);
    effect_ = std::make_unique<FaderPushScreenEffect>(*this, *session.app(), menu_fade_seconds);

    back_button_->set_text(lumo::skin()->text("root/button/back/@label"));
    back_button_->set_on_click([this] { close(); });
    properties_->get_value("background", "",
                           properties::make_property_updater<const std::string&>(
                               [this](const std::string& image) { set_background_image(image); }));
    for (const auto& medal : medals)
        if (medal)
            add_entry(medal);
}

TrophyRoomScreen::~TrophyRoomScreen() = default;

bool TrophyRoomScreen::accelerated() const
{
    return session_.app()->Is3DAccelerated();
}

// One key, name and level, selects the tooltip text, the picture and its "_overed" variant,
// whereas the rectangle goes by the name alone. A medal therefore keeps its place on the dialog
// when its level changes.
void TrophyRoomScreen::add_entry(const std::shared_ptr<Medal>& medal)
{
    auto entry = std::make_shared<MedalEntry>();
    entry->medal = medal;
    entry->picture = std::make_shared<MedalStaticImage>();
    MedalStaticImage& picture = *entry->picture;
    const std::string key = picture_key(*medal);

    auto tooltip = lumo::make_text_tooltip(tooltip_style, lumo::skin()->text("root/medals/@" + key));
    tooltip->set_anchor_offset({0, 5});
    picture.set_tooltip(tooltip);

    ResourceManager& cache = *ResourceManager::instance();
    Zest::Image* image = cache.get_image(image_group, pictures + key);
    picture.set_image(image);
    picture.set_mask_image(image);
    entry->rectangle = std::make_shared<lumo::PropertyControlHolder>(
        &picture, skin_path() + "/medals/" + medal->name(), true);

    // Created even without 3D, because the code below and on_calculate use the pointer without a
    // null test.
    entry->particles = std::make_unique<lumo::StaticParticles>();
    if (accelerated())
    {
        // The emitter goes to the middle of the picture: one of 64 by 40 at (100, 50) gives (132,
        // 70). The position is read after the holder for the medal's skin rectangle has been made.
        const math::Point2<int> at = picture.absolute_position();
        const math::Dimensions2<int> size = picture.dimensions();
        entry->particles->add_emitter(
            particle_settings, math::Point2<int>(at.x() + size.width() / 2, at.y() + size.height() / 2));
        entry->particles->set_self_timed(true);
    }
    if (image)
    {
        entry->rectangle->set_dimensions({image->GetWidth(), image->GetHeight()});
        if (medal->raised())
            entry->particles->set_dimensions(control().dimensions());
    }
    picture.set_hover_image(cache.get_image(image_group, pictures + key + "_overed"));
    control().add_child(&picture);
    // Emitters exist for unraised medals too, but just the particles of raised ones join the
    // control and get shown. The mark is cleared last, since the tests above still need it, and
    // also without 3D, so a visit counts as seen on such displays as well.
    if (medal->raised())
    {
        if (accelerated())
            control().add_child(entry->particles.get());
        medal->clear_raised();
    }
    entries_.push_back(std::move(entry));
}

void TrophyRoomScreen::set_background_image(const std::string& path)
{
    // With no image the control keeps its former size and on_draw paints no background.
    background_ = ResourceManager::instance()->get_image(image_group, path);
    if (background_)
        control().set_dimensions({background_->GetWidth(), background_->GetHeight()});
}

void TrophyRoomScreen::close()
{
    screen_system().pop_screen();
}

void TrophyRoomScreen::on_calculate()
{
    BasicScreen::on_calculate();
    // The exact comparison works because the expiry below stores 0.0f itself. With a step of 0.01
    // the five seconds last about 500 calls, then the particles are cleared once and later calls
    // stop here.
    if (particle_time_left_ == 0.0f)
        return;
    particle_time_left_ -= step_;
    if (particle_time_left_ > 0.0f)
        return;
    particle_time_left_ = 0.0f;
    if (accelerated())
        for (const auto& entry : entries_)
            entry->particles->clear();
}

void TrophyRoomScreen::on_escape()
{
    close();
}

void TrophyRoomScreen::on_enter_key()
{
    close();
}

void TrophyRoomScreen::on_draw(Zest::Graphics* graphics)
{
    if (background_)
        graphics->DrawImage(background_, 0, 0);
}

lumo::ScreenEffect* TrophyRoomScreen::show_effect()
{
    return effect_.get();
}

} // namespace tavok::sunvale
