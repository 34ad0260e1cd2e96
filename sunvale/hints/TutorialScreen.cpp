/*
 * Shows one tutorial hint as a screen: a dark fader with a lit hole in it and a balloon beside the
 * subject. The balloon is closed by its button or, for "flower" and "water", by a press that a
 * plant of the farm answers. Both ways run one callback that asks for the close, and on_calculate
 * then pops the screen. Property updaters store their value and rebuild the balloon or the fader,
 * but only while built_ is set, which keeps them quiet during construction and destruction.
 */
#include "sunvale/hints/TutorialScreen.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/controls/Tooltip.h"
#include "lumo/events/PositionEvent.h"
#include "lumo/events/SelectPressEvent.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/Game.h"
#include "sunvale/hints/HintBalloon.h"
#include "sunvale/hints/PlaceBalloon.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "sunvale/plants/ProductOnVegetation.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/graphics/Color.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace tavok::sunvale
{
namespace
{
constexpr float tutorial_fade_seconds = 0.25f;
// The cursor kind a plant has to report before a press counts as an answer to the "water" hint.
constexpr int tutorial_pour_cursor = 5;
// Used by the screen and by the measuring function alike, so both fall back to the same frame.
const char* const default_balloon_base = "root/tutorial/baloon";
constexpr int default_balloon_x_offset = 20;

// The balloon's content: the hint's text, and a close button unless the player closes the hint
// by doing what it explains ("flower": gather, "water": pour) right through the balloon.
class TextWithButton : public lumo::Control
{
public:
    // The session may be null and the callback empty, as when a balloon is built just to be
    // measured.
    TextWithButton(GameSession* session, const std::string& hint, const std::wstring& text,
                   std::function<void()> callback, bool with_close_button)
        : session_(session), hint_(hint), callback_(std::move(callback))
    {
        if (with_close_button)
        {
            close_button_ = std::make_unique<lumo::StringButton>(this, "root/tutorial/close_button",
                                                                 "root/button_styles/normal_small", nullptr);
            close_button_->set_on_click(
                [this]
                {
                    if (callback_)
                        callback_();
                });
            close_button_->set_text_path("root/button/tutorial_baloon_close/@label");
            // The button's size is read further down, so it is laid out with its label first.
            close_button_->relayout();
        }
        lumo::LumoPropertyHolder look("root/tutorial", lumo::lang_property_manager_id);
        lumo::Skin* skin = lumo::skin();
        const math::Dimensions2<int> text_size = tutorial_text_room(hint);
        text_.set_dimensions(text_size);
        text_.set_position({0, 0});
        text_.set_font(skin ? skin->font_or_null(look.get_value("text_font", "")) : nullptr);
        text_.set_color(look.get_color("text_color", Zest::Color(255, 255, 255, 255)));
        text_.set_text(text);
        text_.relayout();
        // Without a button the content is just the text's room.
        if (!close_button_)
        {
            set_dimensions(text_size);
            return;
        }
        const math::Dimensions2<int> button = close_button_->dimensions();
        // The wider of the two sets the width, and the button is centred below the text. A room of
        // 300 by 200 with a button of 120 by 40 puts the button at (90, 200) and makes the content
        // 300 by 240.
        const int width = std::max(text_size.width(), button.width());
        close_button_->set_position({(width - button.width()) / 2, text_size.height()});
        set_dimensions({width, text_size.height() + button.height()});
    }

    // Cursor events are taken only when there is no close button; with one, the content leaves
    // them alone.
    lumo::EventAcceptance accepts_event(const lumo::events::Event* event) override
    {
        const bool cursor = dynamic_cast<const lumo::CursorEvent*>(event) != nullptr;
        return lumo::EventAcceptance{static_cast<uint8_t>(cursor && !close_button_)};
    }

    lumo::EventProcessing process_event(const lumo::events::Event* event) override
    {
        // Only these two hints are answered through the balloon. The result is the default one
        // whether or not a plant responded.
        if (close_button_ || (hint_ != "flower" && hint_ != "water"))
            return {};
        if (const auto* moved = dynamic_cast<const lumo::PositionEvent*>(event))
            on_moved(moved->position());
        else if (const auto* press = dynamic_cast<const lumo::SelectPressEvent*>(event))
            on_pressed(press->position());
        return {};
    }

    void on_draw(Zest::Graphics* graphics) override { text_.draw(graphics); }

    const lumo::Control* close_button() const { return close_button_.get(); }

private:
    // Null without a session, so callers have to allow for that unless answering_ridges has
    // already returned something.
    Game* game() const { return session_ ? session_->game() : nullptr; }

    // The ridges whose plants may answer the hint, the game's tutorial plant first. The game keeps
    // one tutorial plant for "flower" and "water" alike, and the answer to one of them clears it
    // while the other may still wait in the queue: the plant under the pointer then answers.
    // Only plants a ridge of the current farm still holds are ever touched.
    std::vector<Ridge*> answering_ridges() const
    {
        // The pointers are not owned. They are used within the same event and collected afresh for
        // the next one, so none is kept while the farm changes.
        std::vector<Ridge*> ridges;
        Game* current = game();
        const std::shared_ptr<Farm> farm = current ? current->current_farm() : nullptr;
        if (!farm)
            return ridges;
        for (const std::shared_ptr<Ridge>& ridge : farm->ridges())
        {
            // Bare ridges are left out, which lets the functions that take a ridge from this list
            // use its plant without a test.
            const Vegetation* vegetation = ridge->vegetation();
            if (!vegetation)
                continue;
            // With ridges A, B, C and the tutorial plant on C, the result is C, A, B.
            if (vegetation == current->tutorial_vegetation())
                ridges.insert(ridges.begin(), ridge.get());
            else
                ridges.push_back(ridge.get());
        }
        return ridges;
    }

    // The ridge must come from answering_ridges: that guarantees both its plant and the game.
    int cursor_kind_on(Ridge& ridge, const math::Point2<int>& point) const
    {
        Vegetation* vegetation = ridge.vegetation();
        return vegetation->cursor_kind(point, &ridge, game()->inventory_for(vegetation));
    }

    void on_moved(const math::Point2<int>& point)
    {
        const std::vector<Ridge*> ridges = answering_ridges();
        if (ridges.empty())
            return;
        // The first ridge with a kind other than 0 decides, so the tutorial plant wins where
        // plants overlap.
        int kind = 0;
        for (Ridge* ridge : ridges)
            if ((kind = cursor_kind_on(*ridge, point)) != 0)
                break;
        // When no plant has a kind for this point, 1 is set, so the cursor does not keep the kind
        // of a plant the pointer has left.
        cursor_kind_ = kind == 0 ? 1 : kind;
        // The session needs no test here, since a list that is not empty came from its game.
        if (session_->app())
            session_->app()->cursor_manager().set_cursor(cursor_kind_);
    }

    // Tries the answer on one plant and carries it out in the same call, so a true result means
    // the plant has already been acted on.
    bool answer_at(Ridge& ridge, const math::Point2<int>& point)
    {
        Vegetation* vegetation = ridge.vegetation();
        if (hint_ == "flower")
        {
            // The corner the products are measured from: a ridge at (100, 200) with an image
            // offset of (-10, -40) gives (90, 160).
            const math::Point2<int> origin(ridge.position().x() + vegetation->image_offset().x(),
                                           ridge.position().y() + vegetation->image_offset().y());
            return vegetation->products().gather(point, origin);
        }
        // The click acts on the plant, so it comes last and runs only if both the cursor set by
        // the last move and the kind at the pressed point are the pouring one.
        return cursor_kind_ == tutorial_pour_cursor && cursor_kind_on(ridge, point) == tutorial_pour_cursor &&
               vegetation->on_click(point, &ridge, game());
    }

    void on_pressed(const math::Point2<int>& point)
    {
        // Without a callback the hint could not be closed, so no plant is touched either.
        if (!callback_)
            return;
        for (Ridge* ridge : answering_ridges())
        {
            if (!answer_at(*ridge, point))
                continue;
            // The loop ends with the first plant that answers, so one press never gathers from or
            // waters two plants.
            callback_();
            // The tutorial plant is forgotten even if another plant gave the answer.
            game()->set_tutorial_vegetation(nullptr);
            return;
        }
    }

    GameSession* session_; // not owned
    std::string hint_;
    // Run by the close button or by a press that a plant answered.
    std::function<void()> callback_;
    lumo::TextSpot text_;
    // The kind last set by on_moved. It is 0 until the pointer has moved over the balloon, so a
    // pour needs a move before the press.
    int cursor_kind_ = 0;
    // Null for the hints a plant answers; the event methods tell the two sorts of hint apart by
    // it.
    std::unique_ptr<lumo::StringButton> close_button_;
};

// Whether a plant of the current farm can still answer the "flower" or "water" hint: one bearing
// a product to gather, or, for a hint a plant asked for, one thirsty for a pour. A click as a
// product ripens gathers it, and one on a plant as it grows thirsty waters it, before the hint
// shows; with no other such plant the hint could never be answered and would hold the paused farm
// for good. Without a farm there is nothing to judge.
bool answer_left(GameSession* session, const std::string& hint)
{
    Game* game = session ? session->game() : nullptr;
    const std::shared_ptr<Farm> farm = game ? game->current_farm() : nullptr;
    // Reporting an answer as possible keeps the screen open, since on_calculate closes it on
    // false.
    if (!farm)
        return true;
    const bool water = hint == "water";
    // Without a tutorial plant the "water" hint was not asked for by a plant, so thirst is not
    // looked at and the hint stays.
    if (water && !game->tutorial_vegetation())
        return true;
    return std::any_of(farm->ridges().begin(), farm->ridges().end(),
                       [water](const std::shared_ptr<Ridge>& ridge)
                       {
                           const Vegetation* plant = ridge->vegetation();
                           return plant && (water ? plant->is_hungry() : plant->products().has_products());
                       });
}

} // namespace

std::shared_ptr<HintBalloon> make_hint_screen_balloon(GameSession* session, const std::string& hint,
                                                      const std::string& frame_path,
                                                      std::function<void()> on_close)
{
    const std::string text_path = "root/tutorial/@" + hint;
    auto balloon = std::make_shared<HintBalloon>(text_path, frame_path);
    lumo::Skin* skin = lumo::skin();
    const std::wstring text = skin ? skin->text(text_path) : std::wstring(text_path.begin(), text_path.end());
    // These two are answered on the farm itself, so a button would let the player skip the action.
    const bool with_close_button = hint != "flower" && hint != "water";
    auto content =
        std::make_shared<TextWithButton>(session, hint, text, std::move(on_close), with_close_button);
    // Null for the two hints without a button.
    balloon->set_answer(content->close_button());
    balloon->set_content(content);
    return balloon;
}

// Measures by building a throwaway balloon with no session and no callback, then placing it from
// the same properties the screen uses. The position is added to the hint's own point, as the
// screen does once it has a stored position.
math::Rect<int> hint_screen_balloon_box(const std::string& hint, const math::Point2<int>& position)
{
    lumo::LumoPropertyHolder own("root/tutorial/" + hint, lumo::lang_property_manager_id);
    lumo::LumoPropertyHolder look("root/tutorial", lumo::lang_property_manager_id);
    const std::shared_ptr<HintBalloon> balloon =
        make_hint_screen_balloon(nullptr, hint, own.get_value("baloon_base", default_balloon_base), {});
    const math::Point2<int> anchor = own.get_point("baloon_pos", {0, 0}) + position;
    place_balloon(*balloon, anchor.x(), anchor.y(),
                  look.get_int("baloon_x_offset", default_balloon_x_offset));
    const math::Point2<int> corner = balloon->position();
    const math::Dimensions2<int> size = balloon->dimensions();
    // Left, top, right and bottom: a corner at (100, 50) with a size of 320 by 240 gives 100, 50,
    // 420, 290.
    return {corner.x(), corner.y(), corner.x() + size.width(), corner.y() + size.height()};
}

// The session and its app must not be null: both are dereferenced before the body runs.
TutorialScreen::TutorialScreen(GameSession* session, const std::string& hint)
    : BasicScreen(session->app()->screen_system(), ""), session_(session), hint_(hint),
      fader_(std::make_unique<Zest::MemoryImage>()),
      effect_(std::make_unique<FaderPushScreenEffect>(*this, *session->app(), tutorial_fade_seconds))
{
    control().set_dimensions({800, 600});
    // The screen draws its own darkness in on_draw, so the base screen's dimming is turned off.
    set_dim_alpha(0.0f);
    bind_properties();
    // Set only after the binding, so updaters that run during it just store their values. The
    // balloon and the fader are then built once from the full set.
    built_ = true;
    rebuild_balloon();
    place_balloon_now();
    rebuild_fader();
}

TutorialScreen::~TutorialScreen()
{
    // Updaters must not reach a half-destroyed screen.
    built_ = false;
    hint_properties_.reset();
    common_properties_.reset();
    // The control was given a plain pointer to the balloon, so the balloon is taken off before it
    // can be destroyed.
    if (balloon_)
        balloon_->remove_from_parent();
}

void TutorialScreen::bind_properties()
{
    using properties::make_property_updater;
    hint_properties_ =
        std::make_unique<lumo::LumoPropertyHolder>("root/tutorial/" + hint_, lumo::lang_property_manager_id);
    common_properties_ =
        std::make_unique<lumo::LumoPropertyHolder>("root/tutorial", lumo::lang_property_manager_id);
    // For values that affect the balloon: its frame is chosen when it is built, so a change means
    // a new balloon, placed anew.
    const auto relaid = [this]
    {
        if (!built_)
            return;
        rebuild_balloon();
        place_balloon_now();
    };
    // For values that affect only the darkness; the balloon stays as it is.
    const auto refaded = [this]
    {
        if (built_)
            rebuild_fader();
    };
    hint_properties_->get_value("baloon_base", default_balloon_base,
                                make_property_updater<const std::string&>(
                                    [this, relaid](const std::string& base)
                                    {
                                        balloon_base_ = base;
                                        relaid();
                                    }));
    hint_properties_->get_point("baloon_pos", {0, 0},
                                make_property_updater<const math::Point2<int>&>(
                                    [this, relaid](const math::Point2<int>& point)
                                    {
                                        balloon_point_ = point;
                                        relaid();
                                    }));
    hint_properties_->get_value("unfade_img_path", "",
                                make_property_updater<const std::string&>(
                                    [this, refaded](const std::string& path)
                                    {
                                        unfade_image_path_ = path;
                                        refaded();
                                    }));
    hint_properties_->get_point("unfade_img_pos", {0, 0},
                                make_property_updater<const math::Point2<int>&>(
                                    [this, refaded](const math::Point2<int>& point)
                                    {
                                        unfade_image_position_ = point;
                                        refaded();
                                    }));
    hint_properties_->get_float("fader_alpha", 0.5f,
                                make_property_updater<float>(
                                    [this, refaded](float alpha)
                                    {
                                        fader_alpha_ = alpha;
                                        refaded();
                                    }));
    common_properties_->get_int("baloon_x_offset", default_balloon_x_offset,
                                make_property_updater<int>(
                                    [this, relaid](int offset)
                                    {
                                        balloon_x_offset_ = offset;
                                        relaid();
                                    }));
}

// From here on the hint's points count as offsets from this position. The balloon is rebuilt as
// well, because its subject is set while it is being built.
void TutorialScreen::set_balloon_position(const math::Point2<int>& position)
{
    stored_position_ = position;
    has_stored_position_ = true;
    rebuild_balloon();
    place_balloon_now();
    rebuild_fader();
}

void TutorialScreen::rebuild_balloon()
{
    // The control holds a plain pointer, so the old balloon has to leave it before its last owner
    // lets go below.
    if (balloon_)
        balloon_->remove_from_parent();
    // The callback runs inside the balloon's own event handling, so it only asks for the close and
    // leaves the pop to on_calculate.
    auto balloon = make_hint_screen_balloon(session_, hint_, balloon_base_, [this] { request_close(); });
    if (has_stored_position_)
        balloon->set_subject(stored_position_);
    // The new balloon is not on the control yet; place_balloon_now has to follow.
    balloon_ = balloon;
}

void TutorialScreen::place_balloon_now()
{
    math::Point2<int> anchor = balloon_point_;
    // A hint point of (10, -20) with a stored position of (400, 300) gives the anchor (410, 280).
    // Without a stored position the hint point is used as it is.
    if (has_stored_position_)
        anchor = anchor + stored_position_;
    place_balloon(*balloon_, anchor.x(), anchor.y(), balloon_x_offset_);
    control().add_child(balloon_.get());
}

// Fills the whole picture with black of one alpha, then lowers that alpha wherever the light
// picture is opaque.
void TutorialScreen::rebuild_fader()
{
    const math::Dimensions2<int> size = control().dimensions();
    fader_->Create(size.width(), size.height());
    // The property may hold any number; unclamped, it could overflow the eight bits of alpha.
    const float alpha = std::clamp(fader_alpha_, 0.0f, 1.0f);
    // An alpha of 0.5 gives 128 in the top byte and leaves the colour bits at 0, which is black.
    const auto dark = static_cast<uint32_t>(alpha * 255 + 0.5f) << 24;
    uint32_t* bits = fader_->GetBits();
    std::fill(bits, bits + static_cast<size_t>(size.width()) * size.height(), dark);
    Zest::Image* unfade = ResourceManager::instance()->get_image("common", unfade_image_path_);
    // Without a light picture the fader stays evenly dark.
    if (unfade)
    {
        math::Point2<int> hole = unfade_image_position_;
        // The hole moves with the subject: an image point of (-50, -50), a stored position of
        // (400, 300) and a hint point of (10, -20) put its corner at (360, 230).
        if (has_stored_position_)
            hole = hole + stored_position_ + balloon_point_;
        // The picture's own alpha, not blended over anything.
        Zest::MemoryImage work;
        auto* memory = dynamic_cast<Zest::MemoryImage*>(unfade);
        // Only a memory image gives access to its pixels, so another kind is first painted onto a
        // cleared one. That copy is declared outside this block because the loops below read from
        // it.
        if (!memory)
        {
            work.Create(unfade->GetWidth(), unfade->GetHeight());
            work.ClearBits();
            Zest::Graphics painter(&work);
            painter.DrawImage(unfade, 0, 0);
            memory = &work;
        }
        const uint32_t* light = memory->GetBits();
        const int light_width = memory->GetWidth();
        for (int y = 0; y < memory->GetHeight(); ++y)
        {
            const int target_y = hole.y() + y;
            // Rows and columns outside the fader are skipped, so the light may hang over any edge.
            if (target_y < 0 || target_y >= size.height())
                continue;
            for (int x = 0; x < light_width; ++x)
            {
                const int target_x = hole.x() + x;
                if (target_x < 0 || target_x >= size.width())
                    continue;
                const uint32_t u = light[y * light_width + x] >> 24;
                uint32_t& target = bits[target_y * size.width() + target_x];
                const uint32_t a = target >> 24;
                // The more opaque the light, the less darkness is left. From 128, a light alpha of
                // 255 gives 0, 51 gives 102, and 0 leaves 128.
                const auto lit = static_cast<uint32_t>(static_cast<float>(a * (255 - u)) / 255.0f + 0.5f);
                // Only the alpha byte is replaced; the colour bits stay.
                target = (target & 0x00FFFFFFu) | lit << 24;
            }
        }
    }
    // The pixels were written straight into the buffer, so the image has to be told before it is
    // drawn again.
    fader_->MarkBitsChanged();
}

void TutorialScreen::on_calculate()
{
    BasicScreen::on_calculate();
    // Checked at each step, since the last plant that could answer may stop being able to while
    // the hint is up. The hint then closes without an answer.
    if ((hint_ == "flower" || hint_ == "water") && !answer_left(session_, hint_))
        close_requested_ = true;
    if (!close_requested_)
        return;
    // Cleared before the pop, so one request pops one screen.
    close_requested_ = false;
    // Gone from the log as it goes from the screen, though it lives on until the next hint.
    balloon_->hide();
    screen_system().pop_screen();
}

void TutorialScreen::on_draw(Zest::Graphics* graphics)
{
    // Only the darkness is drawn here; the balloon is a child of the control.
    graphics->DrawImage(fader_.get(), 0, 0);
}

lumo::ScreenEffect* TutorialScreen::show_effect()
{
    // The screen keeps ownership of the effect, so the caller must not delete it.
    return effect_.get();
}

} // namespace tavok::sunvale
