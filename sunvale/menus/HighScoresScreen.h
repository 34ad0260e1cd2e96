#pragma once

#include "lumo/screens/BasicScreen.h"
#include "sunvale/scores/ScoreEntry.h"
#include "tavok/math/Point2.h"
#include "tavok/math/Vector2.h"
#include "zest/graphics/Color.h"

#include <memory>
#include <string>

namespace Zest
{
class Font;
} // namespace Zest

namespace tavok::lumo
{
class ImagePushButton;
class LumoPropertyHolder;
class StringButton;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class App;
class FaderPushScreenEffect;

// The high scores of a game, one page per difficulty: names, days and money under four headers.
// After a won game the row the result took is drawn in the selected colour on the page of the
// game's difficulty, which the screen opens on; a result that missed the table gets a line of its
// own there. The screen only reads the tables, at every draw.
class HighScoresScreen : public lumo::BasicScreen
{
public:
    // From the main menu: every table, nothing marked.
    HighScoresScreen(App& app, const std::string& game_name);
    // After a won game: the place enter_score gave (-1: missed the table) and the result.
    HighScoresScreen(App& app, const std::string& game_name, int difficulty, int place,
                     const ScoreEntry& result);
    ~HighScoresScreen() override;

    void close();
    void show_previous_difficulty();
    void show_next_difficulty();

    void on_escape() override;
    void on_enter_key() override;
    void on_draw(Zest::Graphics* graphics) override;
    lumo::ScreenEffect* show_effect() override;

    int page() const { return page_; }
    // The won game's result the screen marks; days -1 when opened from the main menu.
    const ScoreEntry& result() const { return result_; }
    // The table shown: the game's name and the page's difficulty.
    std::string table_name() const;
    lumo::ImagePushButton& previous_button() const { return *previous_button_; }
    lumo::ImagePushButton& next_button() const { return *next_button_; }
    lumo::TextSpotProp& difficulty_caption() const { return *difficulty_caption_; }

private:
    void read_properties();
    void update_difficulty_page();
    void draw_rows(Zest::Graphics* graphics, int place, const ScoreEntry& result) const;
    // The two numbers of a line, right-aligned in their columns from the line start x.
    void draw_numbers(Zest::Graphics* graphics, int x, int baseline, const ScoreEntry& entry,
                      const Zest::Color& color) const;

    std::string game_name_;
    int result_page_;
    int place_;
    ScoreEntry result_;
    int page_;
    Zest::Font* font_ = nullptr;
    Zest::Color font_color_;
    Zest::Color selected_color_;
    math::Point2<int> first_line_;
    math::Point2<int> result_line_;
    std::wstring result_caption_;
    math::Vector2<int> offset_;
    int money_offset_ = 100;
    std::unique_ptr<lumo::StringButton> ok_button_;
    std::unique_ptr<lumo::ImagePushButton> previous_button_;
    std::unique_ptr<lumo::ImagePushButton> next_button_;
    std::unique_ptr<lumo::TextSpotProp> difficulty_caption_;
    std::unique_ptr<lumo::TextSpotProp> header_;
    std::unique_ptr<lumo::TextSpotProp> day_header_;
    std::unique_ptr<lumo::TextSpotProp> player_header_;
    std::unique_ptr<lumo::TextSpotProp> money_header_;
    std::unique_ptr<lumo::LumoPropertyHolder> left_holder_;
    std::unique_ptr<lumo::LumoPropertyHolder> right_holder_;
    std::unique_ptr<lumo::LumoPropertyHolder> properties_;
    std::unique_ptr<FaderPushScreenEffect> effect_;
};

} // namespace tavok::sunvale
