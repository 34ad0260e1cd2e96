/*
 * Shows one difficulty's score table at a time and lets the player page between difficulties. The
 * constructor builds the controls, binds the skin's values and ends with a page update; from then
 * on the page number decides the table's key, the caption and which arrows are enabled. Paging
 * changes that number and runs the same update. Each draw looks the table up again and compares
 * the page with the one the result belongs to, so the mark or the extra result line appears there
 * alone.
 */
#include "sunvale/menus/HighScoresScreen.h"

#include "lumo/buttons/ImagePushButton.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "platform/shell/MessageBox.h"
#include "sunvale/game/Difficult.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "sunvale/menus/MenuStyle.h"
#include "sunvale/menus/ScreenProperties.h"
#include "sunvale/scores/ScoreTable.h"
#include "sunvale/scores/ScoreTables.h"
#include "sunvale/shell/App.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/font/Font.h"
#include "zest/graphics/Graphics.h"
#include "zest/util/StringUtil.h"

namespace tavok::sunvale
{
namespace
{

using properties::make_property_updater;

const char* const high_scores_path = "root/highscores";
const char* const background_path = "data/highscores/highscores_background";
constexpr int first_page = casual;
constexpr int last_page = hardcore;

// The page button's place and size from its holder's "position" and "dimensions".
void bind_button_place(lumo::LumoPropertyHolder& holder, lumo::ImagePushButton& button)
{
    // Both updaters hold the button by reference, so the button must outlive them. The class
    // declares the holders after the buttons, which destroys the holders first.
    holder.get_point("position", {0, 0},
                     make_property_updater<const math::Point2<int>&>([&button](const math::Point2<int>& at)
                                                                     { button.set_position(at); }));
    holder.get_dimensions(
        "dimensions", {0, 0},
        make_property_updater<const math::Dimensions2<int>&>([&button](const math::Dimensions2<int>& size)
                                                             { button.set_dimensions(size); }));
}

} // namespace

// Place -1 together with a default result, whose days are -1, makes draw_rows mark no row and add
// no result line.
HighScoresScreen::HighScoresScreen(App& app, const std::string& game_name)
    : HighScoresScreen(app, game_name, first_page, -1, ScoreEntry{})
{
}

// A difficulty outside casual to hardcore falls back to the first page. The opening page is copied
// from result_page_, which works because that member is declared, and so initialised, before
// page_.
HighScoresScreen::HighScoresScreen(App& app, const std::string& game_name, int difficulty, int place,
                                   const ScoreEntry& result)
    : BasicScreen(app.screen_system(), high_scores_path), game_name_(game_name),
      result_page_(difficulty >= first_page && difficulty <= last_page ? difficulty : first_page),
      place_(place), result_(result), page_(result_page_)
{
    const std::string& path = skin_path();
    const std::string lang = lumo::lang_property_manager_id;
    lumo::Skin& texts = *lumo::skin();
    ok_button_ = std::make_unique<lumo::StringButton>(&control(), path + "/ok", menu_button_style, nullptr);
    previous_button_ = std::make_unique<lumo::ImagePushButton>(&control(), "root/highscores_difficult/prev");
    next_button_ = std::make_unique<lumo::ImagePushButton>(&control(), "root/highscores_difficult/next");
    difficulty_caption_ =
        std::make_unique<lumo::TextSpotProp>(&control(), path + "/difficult_text", "", lang);
    left_holder_ = std::make_unique<lumo::LumoPropertyHolder>(path + "/left_difficult", lang);
    right_holder_ = std::make_unique<lumo::LumoPropertyHolder>(path + "/right_difficult", lang);
    // Built once and owned by the screen; show_effect hands out a plain pointer to it, valid as
    // long as the screen lives.
    effect_ = std::make_unique<FaderPushScreenEffect>(*this, app, menu_fade_seconds);
    header_ = std::make_unique<lumo::TextSpotProp>(&control(), path + "/header", "", lang);
    day_header_ = std::make_unique<lumo::TextSpotProp>(&control(), path + "/day_header", "", lang);
    player_header_ = std::make_unique<lumo::TextSpotProp>(&control(), path + "/player_header", "", lang);
    money_header_ = std::make_unique<lumo::TextSpotProp>(&control(), path + "/money_header", "", lang);
    properties_ = std::make_unique<lumo::LumoPropertyHolder>(path, lang);

    ok_button_->set_text(texts.text("root/button/ok/@label"));
    result_caption_ = texts.text(path + "/@out_line");
    control().set_background(ResourceManager::instance()->get_image("common", background_path));
    read_properties();

    ok_button_->set_on_click([this] { close(); });
    header_->spot().set_text(texts.text("root/headers/@highscore_header"));
    day_header_->spot().set_text(texts.text("root/headers/@highscore_day_header"));
    player_header_->spot().set_text(texts.text("root/headers/@highscore_player_header"));
    money_header_->spot().set_text(texts.text("root/headers/@highscore_money_header"));
    previous_button_->set_on_click([this] { show_previous_difficulty(); });
    next_button_->set_on_click([this] { show_next_difficulty(); });
    difficulty_caption_->spot().set_line_alignment(1);

    bind_button_place(*left_holder_, *previous_button_);
    bind_button_place(*right_holder_, *next_button_);
    // Comes last because it writes the caption and switches both arrows, which must exist by now.
    update_difficulty_page();
}

HighScoresScreen::~HighScoresScreen() = default;

// Binds each skin value to a member through an updater that captures this. The second argument is
// the fallback: black for both colours, {0, 0} for the places and the spacing. An unknown font id
// leaves font_ null, which draw_rows checks for.
void HighScoresScreen::read_properties()
{
    lumo::LumoPropertyHolder& p = *properties_;
    bind_screen_dimensions(*this, p);
    p.get_value("font", skin_path() + "/font",
                make_property_updater<const std::string&>([this](const std::string& id)
                                                          { font_ = lumo::skin()->font_or_null(id); }));
    const Zest::Color black(0, 0, 0, 255);
    p.get_color("font_color", black,
                make_property_updater<const Zest::Color&>([this](const Zest::Color& c) { font_color_ = c; }));
    p.get_color(
        "selected_color", black,
        make_property_updater<const Zest::Color&>([this](const Zest::Color& c) { selected_color_ = c; }));
    p.get_point("first_line_pos", {0, 0},
                make_property_updater<const math::Point2<int>&>([this](const math::Point2<int>& at)
                                                                { first_line_ = at; }));
    p.get_point("out_line_pos", {0, 0},
                make_property_updater<const math::Point2<int>&>([this](const math::Point2<int>& at)
                                                                { result_line_ = at; }));
    p.get_vector("offset", {0, 0},
                 make_property_updater<const math::Vector2<int>&>([this](const math::Vector2<int>& v)
                                                                  { offset_ = v; }));
    p.get_int("money_offset_", 100, make_property_updater<int>([this](int value) { money_offset_ = value; }));
}

std::string HighScoresScreen::table_name() const
{
    // The key follows the current page and not the result's page, so each page change leads both
    // the notice check and the drawing to another table.
    return make_score_key(game_name_, page_);
}

void HighScoresScreen::close()
{
    screen_system().pop_screen();
}

void HighScoresScreen::show_previous_difficulty()
{
    // The method is public and can be called without the arrow, so the limit is checked here as
    // well as by disabling the button.
    if (page_ <= first_page)
        return;
    --page_;
    update_difficulty_page();
}

void HighScoresScreen::show_next_difficulty()
{
    if (page_ >= last_page)
        return;
    ++page_;
    update_difficulty_page();
}

void HighScoresScreen::update_difficulty_page()
{
    // The page shows the default rows of a table found damaged: the player learns why, once.
    if (const std::string notice = score_table(table_name()).take_set_aside_notice(); !notice.empty())
    {
        platform::MessageBoxRequest request{notice, "High scores", platform::MessageButtons::ok};
        request.icon = platform::MessageIcon::warning;
        platform::message_box().show(request);
    }
    difficulty_caption_->spot().set_text(
        lumo::skin()->text(std::string("root/button/difficult/@") + difficult_name(page_)));
    // On casual only the next arrow works, on hardcore only the previous one, and in between both
    // do.
    previous_button_->set_enabled(page_ > first_page);
    next_button_->set_enabled(page_ < last_page);
    // The rows are painted in on_draw, so a new page becomes visible only with a redraw.
    control().mark_dirty();
}

void HighScoresScreen::on_escape()
{
    close();
}

void HighScoresScreen::on_enter_key()
{
    close();
}

void HighScoresScreen::on_draw(Zest::Graphics* graphics)
{
    // The won game's mark belongs to its own table's page only.
    if (page_ == result_page_)
        draw_rows(graphics, place_, result_);
    else
        draw_rows(graphics, -1, ScoreEntry{});
    header_->spot().draw(graphics);
    day_header_->spot().draw(graphics);
    player_header_->spot().draw(graphics);
    money_header_->spot().draw(graphics);
    difficulty_caption_->spot().draw(graphics);
}

lumo::ScreenEffect* HighScoresScreen::show_effect()
{
    return effect_.get();
}

void HighScoresScreen::draw_rows(Zest::Graphics* graphics, int place, const ScoreEntry& result) const
{
    // Without a font the rows and the result line are left out, while on_draw still draws the
    // headers and the caption.
    if (!font_)
        return;
    const ScoreTable& table = score_table(table_name());
    const int x = first_line_.x();
    int y = first_line_.y();
    for (int i = 0; i < table.size(); ++i)
    {
        const ScoreEntry& row = table.at(i);
        // The place counts from 0 like the row index, so 0 marks the top row and -1 matches none.
        const Zest::Color& color = i == place ? selected_color_ : font_color_;
        // The y values in the skin are the tops of lines, while DrawString wants the baseline.
        // With a first line at 100, an ascent of 12 and a row offset of 20, the baselines are 112,
        // 132, 152 and so on.
        const int baseline = y + font_->GetAscent();
        font_->DrawString(graphics, x, baseline, Zest::StringToWString(row.name), color,
                          graphics->GetClipRect());
        draw_numbers(graphics, x, baseline, row, color);
        y += offset_.y();
    }
    // The extra line is for a result that missed the table. Place 3 was already marked in the
    // loop, and days -1 means there is no result; place -1 with 12 days goes on and draws the
    // line.
    if (place != -1 || result.days == -1)
        return;
    const int baseline = result_line_.y() + font_->GetAscent();
    font_->DrawString(graphics, result_line_.x(), baseline, result_caption_, selected_color_,
                      graphics->GetClipRect());
    draw_numbers(graphics, result_line_.x(), baseline, result, selected_color_);
}

// Serves the table rows and the result line alike, so their columns keep the same distances from
// the start of the line. The offset's x is the right edge of the days column, while its y is the
// row step used in draw_rows.
void HighScoresScreen::draw_numbers(Zest::Graphics* graphics, int x, int baseline, const ScoreEntry& entry,
                                    const Zest::Color& color) const
{
    const std::wstring days = std::to_wstring(entry.days);
    const std::wstring money = std::to_wstring(entry.money);
    const int days_end = x + offset_.x();
    // Subtracting the text's width aligns it right. With x 50, offset 200 and money offset 100 the
    // columns end at 250 and 350, so days text 14 wide starts at 236.
    font_->DrawString(graphics, days_end - font_->StringWidth(days), baseline, days, color,
                      graphics->GetClipRect());
    const int money_end = days_end + money_offset_;
    font_->DrawString(graphics, money_end - font_->StringWidth(money), baseline, money, color,
                      graphics->GetClipRect());
}

} // namespace tavok::sunvale
