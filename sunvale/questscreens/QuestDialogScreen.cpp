/*
 * Plays a sub quest's dialog through pages, one for a dialog level. To show an entry, a page has
 * its dialog visit the current index; the visit answers through on_phrase or on_question, which
 * choose the text and picture and rebuild the buttons. Once the screen has been entered, new text
 * waits as pending until update has faded the old text out, whereas the buttons change at once.
 * Picking an answer opens a child page, returns to the parent page or finishes the screen. Time
 * and drawing enter at the screen's page_ and are handed on from page to child.
 */
#include "sunvale/questscreens/QuestDialogScreen.h"

#include "lumo/buttons/ImagePushButton.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/buttons/StringPushButton.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/properties/PropertyControlHolder.h"
#include "lumo/properties/PropertySpotHolder.h"
#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestDialog.h"
#include "lumo/quests/QuestDialogAnswer.h"
#include "lumo/quests/QuestDialogQuestion.h"
#include "lumo/quests/SubQuest.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/spots/ImageSpot.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/images/DrawImageFaded.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/shell/App.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"
#include "zest/util/StringUtil.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{
const std::string dialog_screen_path = "root/quest_dialog";
// Length of the effect that brings in the whole screen; the fade between entries runs on
// dialog_fade_rate instead.
constexpr float dialog_fade_seconds = 0.25f;
// A change of entry fades out and in within a quarter of a second each way.
constexpr float dialog_fade_rate = 4.0f;

// With no skin loaded the path itself comes back as the text, so callers need no check of their
// own.
std::wstring dialog_skin_text(const std::string& path)
{
    const lumo::Skin* texts = lumo::skin();
    return texts ? texts->text(path) : Zest::StringToWString(path);
}

// The talker's picture; a name that is no plain file name would reach outside the folder.
Zest::Image* talker_picture(const std::string& talker)
{
    if (!is_plain_name(talker))
        return nullptr;
    return ResourceManager::instance()->get_image("quests", "data/game/towns/quests/talkers/" + talker);
}

// An answer's button in the fonts, colours, sound and select scale of the style's properties,
// followed live while the style holder lives.
std::shared_ptr<lumo::StringPushButton> make_answer_button(lumo::Control* parent,
                                                           lumo::LumoPropertyHolder& style)
{
    using properties::make_property_updater;
    auto button = std::make_shared<lumo::StringPushButton>(parent);
    lumo::StringPushButton* raw = button.get();
    // The updaters capture the bare pointer, so a style neither owns its button nor prolongs its
    // life; on_question keeps the style in styles_ so that it goes on following changes, and
    // clear_buttons drops both. With no skin loaded the font setter is not called.
    const auto font_updater = [raw](void (lumo::StringPushButton::*setter)(Zest::Font*))
    {
        return make_property_updater<const std::string&>(
            [raw, setter](const std::string& id)
            {
                if (const lumo::Skin* skin = lumo::skin())
                    (raw->*setter)(skin->font_or_null(id));
            });
    };
    style.get_value("normal_font", "", font_updater(&lumo::StringPushButton::set_normal_font));
    style.get_value("active_font", "", font_updater(&lumo::StringPushButton::set_active_font));
    style.get_value("disabled_font", "", font_updater(&lumo::StringPushButton::set_disabled_font));
    style.get_value("sound_path", "data/sounds/buttons/simple_button_%state%",
                    make_property_updater<const std::string&>([raw](const std::string& path)
                                                              { raw->set_sound_path(path); }));
    const auto color_updater = [raw](void (lumo::StringPushButton::*setter)(const Zest::Color&))
    {
        return make_property_updater<const Zest::Color&>([raw, setter](const Zest::Color& color)
                                                         { (raw->*setter)(color); });
    };
    const Zest::Color white(255, 255, 255, 255);
    style.get_color("normal_color", white, color_updater(&lumo::StringPushButton::set_normal_color));
    style.get_color("active_color", white, color_updater(&lumo::StringPushButton::set_active_color));
    style.get_color("disabled_color", white, color_updater(&lumo::StringPushButton::set_disabled_color));
    style.get_float("on_select_scale", 0.95f,
                    make_property_updater<float>([raw](float scale) { raw->set_on_select_scale(scale); }));
    return button;
}

} // namespace

// The arrow callbacks and the layout updater hold this, so a page has to stay at one address; that
// is why copying is deleted. Nothing is visited here: show must be called once the page is built.
QuestDialogScreen::DialogPage::DialogPage(QuestDialogScreen& screen, const lumo::quests::QuestDialog* dialog,
                                          DialogPage* parent, std::string base)
    : screen_(screen), dialog_(dialog), parent_(parent), base_(std::move(base)),
      talker_(std::make_shared<lumo::ImageSpot>()),
      talker_holder_(std::make_unique<lumo::PropertySpotHolder>(*talker_, &screen.control(),
                                                                dialog_screen_path + "/talker", false,
                                                                lumo::lang_property_manager_id)),
      text_(std::make_unique<lumo::TextSpotProp>(&screen.control(), dialog_screen_path + "/text", "",
                                                 lumo::lang_property_manager_id)),
      next_(std::make_unique<lumo::ImagePushButton>(&screen.control(), dialog_screen_path + "/next")),
      prev_(std::make_unique<lumo::ImagePushButton>(&screen.control(), dialog_screen_path + "/prev")),
      next_holder_(
          std::make_unique<lumo::PropertyControlHolder>(next_.get(), dialog_screen_path + "/next", false)),
      prev_holder_(
          std::make_unique<lumo::PropertyControlHolder>(prev_.get(), dialog_screen_path + "/prev", false)),
      layout_(std::make_unique<lumo::LumoPropertyHolder>(dialog_screen_path, lumo::lang_property_manager_id))
{
    text_->spot().set_line_alignment(1);
    next_->set_on_click([this] { on_next(); });
    prev_->set_on_click([this] { on_prev(); });
    buttons_down_line_ =
        layout_->get_point("buttons_down_line", {0, 0},
                           properties::make_property_updater<const math::Point2<int>&>(
                               [this](const math::Point2<int>& line) { buttons_down_line_ = line; }));
}

// Defined here because the header only forward-declares the types behind the unique_ptr members,
// and destroying those needs the complete types.
QuestDialogScreen::DialogPage::~DialogPage() = default;

const std::wstring& QuestDialogScreen::DialogPage::shown_text() const
{
    return text_->spot().text();
}

// The path starts as the page's base and the visit extends it to the entry's text. on_question
// receives no path argument and reads it through visiting_path_, which points at this local and so
// must be null again before the function returns. Without a dialog the path stays the base and no
// entry is built.
void QuestDialogScreen::DialogPage::show()
{
    std::string path = base_;
    visiting_path_ = &path;
    if (dialog_)
        dialog_->visit_entry(*this, index_, path);
    visiting_path_ = nullptr;
    screen_.set_text_path(path);
    update_arrows();
}

// Only visibility changes: the index, the fade and the buttons are kept, so a parent hidden behind
// its child can come back at the same entry.
void QuestDialogScreen::DialogPage::hide()
{
    next_->set_visible(false);
    prev_->set_visible(false);
    text_->spot().set_visible(false);
    talker_->set_visible(false);
    for (const auto& button : buttons_)
        button->set_visible(false);
}

void QuestDialogScreen::DialogPage::reveal()
{
    update_arrows();
    text_->spot().set_visible(true);
    talker_->set_visible(true);
    for (const auto& button : buttons_)
        button->set_visible(true);
}

// With three entries, index 0 enables only next and index 2 only prev, since 2 + 1 is not below 3.
// One entry, or no dialog, hides both arrows.
void QuestDialogScreen::DialogPage::update_arrows()
{
    const int count = dialog_ ? dialog_->size() : 0;
    const bool single = count <= 1;
    next_->set_visible(!single);
    prev_->set_visible(!single);
    prev_->set_enabled(index_ > 0);
    next_->set_enabled(index_ + 1 < count);
}

void QuestDialogScreen::DialogPage::on_next()
{
    if (!dialog_ || index_ + 1 >= dialog_->size())
        return;
    ++index_;
    show();
}

void QuestDialogScreen::DialogPage::on_prev()
{
    if (index_ <= 0)
        return;
    --index_;
    show();
}

// The ok button is built for every phrase but shown only on the last one, for example at index 2
// of 3. It exists even when hidden, so buttons() is not empty after a phrase.
void QuestDialogScreen::DialogPage::on_phrase(const lumo::quests::QuestDialogPhrase& phrase,
                                              const std::string& text_path)
{
    screen_.set_text_path(text_path);
    show_entry(text_path, phrase.talker);
    clear_buttons();
    add_ok_button(dialog_ && index_ + 1 == dialog_->size());
}

void QuestDialogScreen::DialogPage::add_ok_button(bool visible)
{
    auto ok = std::make_shared<lumo::StringButton>(&screen_.control(), dialog_screen_path + "/ok",
                                                   "root/button_styles/normal", nullptr);
    ok->set_text(dialog_skin_text("root/button/ok/@label"));
    QuestDialogScreen* screen = &screen_;
    // Captures the screen instead of the page, so the click does not depend on which page built
    // the button.
    ok->set_on_click([screen] { screen->finish(); });
    ok->set_visible(visible);
    buttons_.push_back(std::move(ok));
}

void QuestDialogScreen::DialogPage::on_question(const lumo::quests::QuestDialogQuestion& question)
{
    const std::string text_path = visiting_path_ ? *visiting_path_ : base_ + "/question/@text";
    screen_.set_text_path(text_path);
    show_entry(text_path, question.phrase().talker);
    clear_buttons();
    int total_height = 0;
    for (int i = 0; i < question.answer_count(); ++i)
    {
        lumo::quests::QuestDialogAnswer* answer = question.answer(i);
        // Answers marked "%action" act unseen.
        if (!answer || !answer->check_active_if(screen_.events()) ||
            Zest::WStringToString(answer->text()).find("%action") != std::string::npos)
            continue;
        auto style = std::make_shared<lumo::LumoPropertyHolder>("root/button_styles/normal",
                                                                lumo::lang_property_manager_id);
        auto button = make_answer_button(&screen_.control(), *style);
        button->set_label(answer->text());
        // The index handed on is the answer's place in the question, not the button's place in the
        // column. If answer 0 is skipped, the first button still reports 1, which on_answer turns
        // into the text path answer_2. The answer is held as a bare pointer and must outlive the
        // button.
        button->set_on_click([this, answer, i] { on_answer(answer, i); });
        total_height += button->dimensions().height();
        buttons_.push_back(std::move(button));
        styles_.push_back(std::move(style));
    }
    // A column centred on the line's x whose bottom edge lies on its y.
    int y = buttons_down_line_.y() - total_height;
    // With the line at (400, 500) and buttons of 100 by 30 and 80 by 30, y starts at 440: the
    // first lands at (350, 440), the second at (360, 470), and the column ends at 500.
    for (const auto& button : buttons_)
    {
        const math::Dimensions2<int> size = button->dimensions();
        button->set_position({buttons_down_line_.x() - size.width() / 2, y});
        y += size.height();
    }
}

void QuestDialogScreen::DialogPage::show_entry(const std::string& text_path, const std::string& talker)
{
    Zest::Image* picture = talker_picture(talker);
    // Before the screen is entered, or when the old text is already fully transparent, there is
    // nothing to fade out and the entry is applied directly. Alpha is not reset, so a fade-in
    // interrupted at 0.4 turns back from 0.4.
    fading_ = alpha_ > 0 && screen_.entered();
    if (fading_)
    {
        // Another change during the fade-out overwrites these, so only the entry asked for last
        // appears when it ends.
        pending_path_ = text_path;
        pending_picture_ = picture;
        return;
    }
    apply(text_path, picture);
}

void QuestDialogScreen::DialogPage::apply(const std::string& text_path, Zest::Image* picture)
{
    text_->spot().set_text(dialog_skin_text(text_path));
    apply_picture(picture);
}

// Buttons are detached from the screen's control as well as released. The styles have to go with
// them, because their updaters still point at the buttons.
void QuestDialogScreen::DialogPage::clear_buttons()
{
    for (const auto& button : buttons_)
        button->remove_from_parent();
    // A button's click may land here: the list is emptied, the button itself lives on until its
    // callback has returned (the engine's buttons allow it).
    buttons_.clear();
    styles_.clear();
}

// The answer's actions run first, then one of three things follows: a non-empty nested dialog
// opens as a child page, a nested page without a further dialog returns to its parent, and the top
// page finishes the screen.
void QuestDialogScreen::DialogPage::on_answer(lumo::quests::QuestDialogAnswer* answer, int index)
{
    // Keeps this page's buttons (the clicked one among them) alive through the walk below.
    const auto keep_buttons = buttons_;
    answer->run_actions(screen_.events());
    lumo::quests::QuestDialog* nested = answer->dialog();
    if (nested && nested->size() > 0)
    {
        hide();
        // Replaces and so destroys a child left from an earlier answer. The new page's base
        // continues this one's, so index 1 gives a path ending in /question/answer_2.
        child_ = std::make_shared<DialogPage>(screen_, nested, this,
                                              base_ + "/question/answer_" + std::to_string(index + 1));
        screen_.set_opened_answer(index, true);
        if (fading_)
        {
            // The fade-out goes on from the entry on the screen.
            child_->text_->spot().set_text(text_->spot().text());
            child_->apply_picture(picture_);
        }
        child_->show();
        return;
    }
    if (parent_)
    {
        // This page is its parent's child_ and is still running, so it is only hidden; the parent
        // lets go of it when it opens another answer or is destroyed itself. The parent's show
        // visits the question again, so its answers are checked afresh after the actions.
        hide();
        parent_->reveal();
        parent_->show();
        return;
    }
    screen_.finish();
}

// Without a picture the spot shrinks to zero size, so it does not keep the previous talker's
// dimensions.
void QuestDialogScreen::DialogPage::apply_picture(Zest::Image* picture)
{
    picture_ = picture;
    talker_->set_image(picture);
    talker_->set_dimensions(picture ? math::Dimensions2<int>(picture->GetWidth(), picture->GetHeight())
                                    : math::Dimensions2<int>(0, 0));
}

void QuestDialogScreen::DialogPage::update(float seconds)
{
    if (fading_)
    {
        // At 0.05 seconds a step alpha moves by 0.2, so each direction takes about five steps. The
        // step that reaches zero swaps in the pending entry, and the fade-in begins with the next
        // one.
        alpha_ -= seconds * dialog_fade_rate;
        if (alpha_ <= 0)
        {
            alpha_ = 0;
            fading_ = false;
            apply(pending_path_, pending_picture_);
        }
    }
    else if (alpha_ < 1)
        alpha_ = std::min(1.0f, alpha_ + seconds * dialog_fade_rate);
    // The parent is updated too while its child is open, so a fade it had begun still completes
    // behind it.
    if (child_)
        child_->update(seconds);
}

void QuestDialogScreen::DialogPage::draw(Zest::Graphics& g)
{
    lumo::TextSpot& text = text_->spot();
    Zest::Color color = text.color();
    color.mAlpha = static_cast<int>(alpha_ * 255);
    text.set_color(color);
    if (picture_ && talker_->is_visible())
    {
        // When the next entry has the same picture it stays solid while only the text fades. A
        // different picture fades out with the old text; once applied it equals the pending one
        // and is drawn at full opacity.
        const float opacity = picture_ == pending_picture_ ? 1.0f : alpha_;
        const math::Point2<int> at = talker_->position();
        draw_image_faded(g, picture_, at.x(), at.y(), opacity, screen_.app().mWidth, screen_.app().mHeight);
    }
    text.set_vertical_alignment(1);
    text.draw(&g);
    if (child_)
        child_->draw(g);
}

QuestDialogScreen::QuestDialogScreen(App& app, lumo::quests::SubQuest* sub_quest,
                                     lumo::quests::QuestsEvents* events, const std::string& town)
    : BasicScreen(app.screen_system(), dialog_screen_path), app_(app), events_(events), sub_quest_(sub_quest),
      step_(static_cast<float>(app.calculation_period()) / 1000.0f),
      effect_(std::make_unique<FaderPushScreenEffect>(*this, app, dialog_fade_seconds))
{
    const lumo::quests::Quest* quest = sub_quest ? sub_quest->quest() : nullptr;
    // For town "oak", quest "well" and sub quest "dig" this gives
    // root/quests/oak/quests/well/sub_quests/dig/dialog. A missing quest or sub quest leaves its
    // name empty.
    dialog_path_ = "root/quests/" + town + "/quests/" + (quest ? quest->name() : std::string()) +
                   "/sub_quests/" + (sub_quest ? sub_quest->name() : std::string()) + "/dialog";
    text_path_ = dialog_path_;
    page_ =
        std::make_shared<DialogPage>(*this, sub_quest ? sub_quest->dialog() : nullptr, nullptr, dialog_path_);
    // Comes after the events and paths are set, because a question checks its answers against
    // events() and the visit overwrites text_path_. The screen is not entered yet, so the first
    // entry appears without a fade.
    page_->show();
    // A sub quest without a dialog shows nothing to read: the ok button still closes it.
    if (page_->buttons().empty() && (!sub_quest || !sub_quest->dialog() || sub_quest->dialog()->size() == 0))
        page_->add_close_button();
    background_ = ResourceManager::instance()->get_image("common", "data/main_menu/dialog_roll");
    control().set_dimensions({800, 600});
}

QuestDialogScreen::~QuestDialogScreen()
{
    // Pages refer back to this screen and build their controls on its control, so they are
    // released while the screen is still whole.
    page_.reset();
}

void QuestDialogScreen::finish()
{
    // Two clicks before the pop is carried out must not pay twice.
    if (finished_)
        return;
    finished_ = true;
    // The flag is already set here, so a call back into finish from one of the actions returns at
    // once. Without a sub quest the screen is only popped.
    if (sub_quest_)
        sub_quest_->run_actions(events_);
    screen_system().pop_screen();
}

void QuestDialogScreen::set_opened_answer(int index, bool opened)
{
    opened_answer_ = index;
    answer_opened_ = opened;
}

void QuestDialogScreen::on_enter()
{
    BasicScreen::on_enter();
    // From here on a change of entry fades; earlier ones are applied immediately.
    entered_ = true;
}

void QuestDialogScreen::on_calculate()
{
    BasicScreen::on_calculate();
    // The step is the fixed one taken from the app's period at construction, not measured time, so
    // the fade's speed follows how often this is called.
    page_->update(step_);
}

void QuestDialogScreen::on_draw(Zest::Graphics* graphics)
{
    if (background_)
    {
        const math::Dimensions2<int> size = control_size();
        // A picture 600 wide on a control 800 wide starts at x 100; one larger than the control
        // gets a negative offset and is still centred.
        graphics->DrawImage(background_, (size.width() - background_->GetWidth()) / 2,
                            (size.height() - background_->GetHeight()) / 2);
    }
    page_->draw(*graphics);
}

lumo::ScreenEffect* QuestDialogScreen::show_effect()
{
    // The screen keeps ownership, so the returned pointer is valid only as long as the screen
    // lives.
    return effect_.get();
}

} // namespace tavok::sunvale
