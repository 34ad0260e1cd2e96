/*
 * Checks the High Scores screen by the text it draws: which rows, in which colour and at which
 * place. The fixture sets the layout and colours in the skin and gives each test empty score
 * tables; a test enters results, opens the screen directly or from the main menu, and reads back
 * the draws that the font recorded in one frame. The last tests follow a table to its file and
 * back, and see what happens when that file is damaged. The tables are shared by the whole
 * process, so they are cleared before and after each test.
 */
#include "sunvale/menus/HighScoresScreen.h"

#include "MenuFixture.h"
#include "lumo/buttons/ImagePushButton.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "platform/shell/MessageBox.h"
#include "sunvale/game/Difficult.h"
#include "sunvale/menus/MainMenuScreen.h"
#include "sunvale/scores/ScoreEntry.h"
#include "sunvale/scores/ScoreTable.h"
#include "sunvale/scores/ScoreTables.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tavok::sunvale::menu_test
{
namespace
{

// This colour and the next repeat font_color and selected_color from the fixture, so a draw's
// colour tells whether its row is marked.
const Zest::Color plain(10, 20, 30, 255);
const Zest::Color selected(200, 0, 0, 255);
constexpr int line_x = 100;
constexpr int line_y = 150;
constexpr int days_end = 300;  // line_x + offset x
constexpr int money_end = 400; // days_end + money offset
constexpr int line_height = 20;

class HighScores : public MenuFixture
{
protected:
    // In a folder without default rows, so that every table starts empty.
    HighScores() : previous(std::filesystem::current_path())
    {
        // The working directory belongs to the whole process. The old one was saved in the
        // initialiser list, before this change, and the destructor puts it back.
        std::filesystem::current_path(dir.path(""));
        // Tables stay in memory between tests, so rows of an earlier one would still be there.
        clear_score_tables();
        put("root/highscores", "font_color", "10; 20; 30; 255");
        put("root/highscores", "selected_color", "200; 0; 0; 255");
        put("root/highscores", "first_line_pos", "100; 150");
        // Where a result that has no row in the table is drawn.
        put("root/highscores", "out_line_pos", "100; 450");
        put("root/highscores", "offset", "200; 20");
        put("root/highscores", "money_offset_", "100");
        put("root/highscores/left_difficult", "position", "200; 100");
        put("root/highscores/left_difficult", "dimensions", "30; 30");
        put("root/highscores/right_difficult", "position", "500; 100");
        put("root/highscores/right_difficult", "dimensions", "30; 30");
    }
    ~HighScores() override
    {
        clear_score_tables();
        std::filesystem::current_path(previous);
    }

    // Three results in each table; Ann's is the best of the casual one.
    void fill_tables()
    {
        // Fewer days rank higher, so Ann with 10 days takes the first row. The amounts of money
        // have five digits and one, which shows how the column is aligned.
        for (int difficulty : {casual, hardcore})
            for (const ScoreEntry& entry :
                 {ScoreEntry{"Ann", 10, 12345}, ScoreEntry{"Bob", 20, 7}, ScoreEntry{"Cy", 30, 0}})
                enter_score("adventure", difficulty, entry);
    }

    void start_as_ann()
    {
        make_profiles({"Ann"});
        session->start(session->users().load_user("Ann"));
    }

    // The menu on the stack, then its High Scores button pressed.
    HighScoresScreen* open_from(MainMenuScreen& menu)
    {
        screens().push_screen(&menu);
        settle();
        // The point lies on the High Scores button. The menu has to settle first so that it can
        // take the click.
        click(350, 195);
        settle();
        // The menu owns the screen; this is null if the click opened nothing.
        return menu.highscores_screen();
    }

    // The draws of the last frame, after a fresh one.
    std::vector<BoxFont::Draw> draw()
    {
        // Old draws are dropped first, so that the list holds one frame and its length can be
        // checked. The caller gets a copy that later steps don't change.
        rows_font->draws.clear();
        step();
        return rows_font->draws;
    }
    // Gives the first draw with exactly this text, or null. The pointer leads into the caller's
    // list, which must outlive it.
    static const BoxFont::Draw* find(const std::vector<BoxFont::Draw>& draws, const std::wstring& text)
    {
        for (const auto& d : draws)
            if (d.text == text)
                return &d;
        return nullptr;
    }

    std::filesystem::path previous;
};

TEST_F(HighScores, TheMainMenuButtonOpensTheTablesWithNothingMarked)
{
    start_as_ann();
    fill_tables();
    MainMenuScreen menu(*session, "");
    HighScoresScreen* scores = open_from(menu);
    ASSERT_NE(scores, nullptr);
    EXPECT_TRUE(scores->is_top_screen());
    EXPECT_EQ(scores->page(), casual);
    const auto draws = draw();
    // Each row makes three draws, so a marked result line would add three more and break the
    // count.
    ASSERT_EQ(draws.size(), 3u * score_table("adventure_casual").size())
        << "name, days and money a row; no result line";
    for (const auto& d : draws)
        EXPECT_EQ(d.color, plain);

    // Escape brings the menu back to the top, and the menu then lets go of its screen.
    key(platform::msg::VK_ESCAPE);
    settle();
    EXPECT_EQ(screens().top_screen(), &menu);
    EXPECT_EQ(menu.highscores_screen(), nullptr) << "released when the menu is entered again";
}

TEST_F(HighScores, RowsLineUpInTheirColumns)
{
    fill_tables();
    HighScoresScreen scores(app, "adventure");
    screens().push_screen(&scores);
    settle();
    const auto draws = draw();
    // Money of 12345 and of 7 both end at the money column's edge; days end at theirs.
    const BoxFont::Draw* ann = find(draws, L"Ann");
    const BoxFont::Draw* big = find(draws, L"12345");
    const BoxFont::Draw* small = find(draws, L"7");
    const BoxFont::Draw* days = find(draws, L"20");
    ASSERT_TRUE(ann && big && small && days);
    EXPECT_EQ(ann->x, line_x);
    EXPECT_EQ(ann->y, line_y + 8) << "baseline: the line's top plus the ascent";
    // Numbers are aligned to the right: with five characters of fixed width the text starts at 400
    // - 5 * kWidth and ends at 400, and the single 7 below ends there too.
    EXPECT_EQ(big->x + 5 * BoxFont::kWidth, money_end);
    EXPECT_EQ(small->x + BoxFont::kWidth, money_end);
    EXPECT_EQ(days->x + 2 * BoxFont::kWidth, days_end);
    // Bob is in the second row, so his baseline is at 150 + 20 + 8 = 178.
    EXPECT_EQ(days->y, line_y + line_height + 8);
}

TEST_F(HighScores, TheWonGamesRowIsMarkedOnItsOwnPageOnly)
{
    fill_tables();
    const ScoreEntry result{"Dee", 5, 50};
    const int place = enter_score("adventure", hardcore, result);
    // Five days beat Ann's ten, so the place is 0, counted from the top.
    ASSERT_EQ(place, 0);
    HighScoresScreen scores(app, "adventure", hardcore, place, result);
    screens().push_screen(&scores);
    settle();
    EXPECT_EQ(scores.page(), hardcore) << "opens on the won game's table";
    EXPECT_EQ(scores.difficulty_caption().spot().text(), L"Hard");
    EXPECT_TRUE(scores.previous_button().is_enabled());
    // The hard table is the last page, so there is nowhere further to go.
    EXPECT_FALSE(scores.next_button().is_enabled());
    // Three draws a row; the tables also hold the default rows where the data is reachable.
    auto draws = draw();
    ASSERT_EQ(draws.size(), 3u * score_table("adventure_hardcore").size());
    // The marked place is 0, so its name, days and money are draws 0 to 2 and the rest stay plain.
    for (size_t i = 0; i < draws.size(); ++i)
        EXPECT_EQ(draws[i].color, i < 3 ? selected : plain) << "draw " << i;
    EXPECT_EQ(draws[0].text, L"Dee");

    // The mark belongs to the hard table alone. Dee was not entered in the casual one, and its
    // first row must not be marked in her stead.
    scores.show_previous_difficulty();
    EXPECT_EQ(scores.page(), casual);
    EXPECT_EQ(scores.difficulty_caption().spot().text(), L"Easy");
    EXPECT_FALSE(scores.previous_button().is_enabled());
    EXPECT_TRUE(scores.next_button().is_enabled());
    draws = draw();
    ASSERT_EQ(draws.size(), 3u * score_table("adventure_casual").size())
        << "the other table, without the mark";
    for (const auto& d : draws)
        EXPECT_EQ(d.color, plain);
    // Already on the first page: the call must leave it there and not wrap round to the last.
    scores.show_previous_difficulty();
    EXPECT_EQ(scores.page(), casual) << "no page before the first";
}

TEST_F(HighScores, AResultThatMissedTheTableGetsALineOfItsOwn)
{
    // Fills the table to its limit with results of 1 day upwards, so that 99 days are worse than
    // every row.
    for (int i = 0; i < ScoreTable::max_rows; ++i)
        enter_score("adventure", casual, {"P" + std::to_string(i), i + 1, 0});
    const ScoreEntry result{"Slow", 99, 3};
    const int place = enter_score("adventure", casual, result);
    // A place of -1 means that the result did not get into the table.
    ASSERT_EQ(place, -1);
    HighScoresScreen scores(app, "adventure", casual, place, result);
    screens().push_screen(&scores);
    settle();
    const auto draws = draw();
    // Ten rows make 30 draws, and the result's own line adds three.
    ASSERT_EQ(draws.size(), 33u);
    for (size_t i = 0; i < 30; ++i)
        EXPECT_EQ(draws[i].color, plain);
    // The line says "You" and not the name in the result, "Slow".
    EXPECT_EQ(draws[30].text, L"You");
    EXPECT_EQ(draws[30].x, line_x);
    EXPECT_EQ(draws[30].y, 450 + 8);
    EXPECT_EQ(draws[31].text, L"99");
    EXPECT_EQ(draws[31].x + 2 * BoxFont::kWidth, days_end);
    EXPECT_EQ(draws[32].x + BoxFont::kWidth, money_end);
    for (size_t i = 30; i < 33; ++i)
        EXPECT_EQ(draws[i].color, selected);
}

TEST_F(HighScores, EscapeEnterAndOkEachClose)
{
    lumo::BasicScreen menu(app.screen_system(), "root/main_menu");
    screens().push_screen(&menu);
    settle();
    for (int way = 0; way < 3; ++way)
    {
        // A new screen for each way. It is destroyed at the end of the pass, by which time it has
        // left the stack.
        auto scores = std::make_unique<HighScoresScreen>(app, "adventure");
        screens().push_modal_screen(scores.get());
        settle();
        if (way == 0)
            key(platform::msg::VK_ESCAPE);
        else if (way == 1)
            key(platform::msg::VK_RETURN);
        else
            click(400, 515);
        settle();
        EXPECT_EQ(screens().top_screen(), &menu) << "way " << way;
    }
}

TEST_F(HighScores, AnEnteredScoreIsOnDiskAtOnceAndReadBackNextRun)
{
    const ScoreEntry result{"Ann", 42, 900};
    EXPECT_EQ(enter_score("adventure", casual, result), 0);
    // The table holds the default rows too when an earlier test of the process loaded them.
    const std::size_t rows = score_table("adventure_casual").size();
    // The file bears the table's name: the mode, the difficulty and the extension .hs.
    const std::filesystem::path file = std::filesystem::path(profiles_dir()) / "adventure_casual.hs";
    ASSERT_TRUE(std::filesystem::exists(file));
    // Whatever the writing needed besides the table files must be gone by now.
    for (const auto& entry : std::filesystem::directory_iterator(profiles_dir()))
        EXPECT_EQ(entry.path().extension(), ".hs") << "no temporary file left: " << entry.path();
    // Drops the tables from memory, so the next call has to read the file, as a new run would.
    clear_score_tables();
    const ScoreTable& again = score_table("adventure_casual");
    ASSERT_EQ(again.size(), rows);
    EXPECT_EQ(again.at(0).name, "Ann");
    EXPECT_EQ(again.at(0).days, 42);
}

// A table whose file is damaged shows its default rows when High Scores opens: the player is told
// once, naming the file, which is kept aside.
TEST_F(HighScores, ADamagedTableIsToldByNameWhenHighScoresOpens)
{
    start_as_ann();
    const std::filesystem::path file = std::filesystem::path(profiles_dir()) / "adventure_casual.hs";
    // The temporary stream closes the file at the end of this statement, so the text is on disk
    // before the table is read.
    std::ofstream(file) << "not a score table";
    platform::FakeMessageBox boxes;
    platform::set_message_box(&boxes);
    // A shared pointer made from null with a deleter still runs it when the scope ends, even after
    // a failed assertion. It is declared after the fake box and so goes first, before the global
    // pointer would be left hanging.
    const std::shared_ptr<void> restore(nullptr, [](void*) { platform::set_message_box(nullptr); });
    MainMenuScreen menu(*session, "");
    HighScoresScreen* scores = open_from(menu);
    ASSERT_NE(scores, nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(file.string()), std::string::npos) << boxes.shown[0].text;
    // The damaged file is kept under its own name with .bad added.
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".bad"));
    // Turns to the hard table and back, which shows the damaged one a second time without a second
    // message.
    scores->show_next_difficulty();
    scores->show_previous_difficulty();
    EXPECT_EQ(boxes.shown.size(), 1u) << "told once";
}

} // namespace
} // namespace tavok::sunvale::menu_test
