// The load and save dialogs on the bundled data, with saves the game's own save code wrote.
#include "../GameShots.h"
#include "../OneFrameProbe.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "sunvale/menus/LoadGameScreen.h"
#include "sunvale/menus/SaveGameScreen.h"
#include "sunvale/profiles/UserManager.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/session/GameSession.h"
#include "zest/font/Font.h"
#include "zest/util/StringUtil.h"

#include <chrono>
#include <ctime>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace tavok::sunvale
{
namespace
{

// One line of a dialog as the player reads it, and what it needs of its button and box.
struct SlotLine
{
    std::wstring label;
    std::wstring text;
    int label_width = 0;
    int label_room = 0;
    int text_width = 0;
    int text_room = 0;
    int text_lines = 0;
};

using Dialogs = std::map<std::string, std::vector<SlotLine>>;

std::vector<SlotLine> lines_of(SlotListScreen& screen)
{
    Zest::Font* font = lumo::skin()->font("root/button_styles/normal/font");
    std::vector<SlotLine> lines;
    for (size_t i = 0; i < screen.slot_buttons().size(); ++i)
    {
        const lumo::StringButton& button = *screen.slot_buttons()[i];
        lumo::TextSpot& text = screen.slot_texts()[i]->spot();
        SlotLine line;
        line.label = button.text();
        line.text = text.text();
        line.label_width = font ? font->StringWidth(line.label) : -1;
        // The label starts at its back offset and keeps as much room on its right.
        line.label_room = button.dimensions().width() - 2 * button.back_offset().x();
        line.text_width = text.text_size().width();
        line.text_room = text.dimensions().width();
        line.text_lines = line.text.empty() ? 1 : text.line_count();
        lines.push_back(line);
    }
    return lines;
}

// Waits until the clock shows another second, as a player's second save comes later.
void next_second()
{
    const std::time_t first = std::time(nullptr);
    while (std::time(nullptr) == first)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// A new game saved into the first two slots and the autosave on its first day, a second or so
// apart; then the save and load dialogs as the game builds them.
class SlotLinesProbe : public game_shots::OneFrameProbe
{
public:
    SlotLinesProbe(GameSession& session, Dialogs& dialogs)
        : OneFrameProbe(session), session_(session), dialogs_(dialogs)
    {
    }

protected:
    void probe() override
    {
        lumo::skin()->load_resources("Common");
        session_.start(session_.users().create_user("Farmer"));
        SavedGames& store = *session_.saved_games();
        store.new_game("adventure");
        // The save dialog reads the slot table as it opens; its click then saves the slot.
        store.slots();
        EXPECT_TRUE(store.save_slot(0));
        next_second();
        EXPECT_TRUE(store.save_slot(1));
        next_second();
        EXPECT_TRUE(store.save_autosave());
        {
            SaveGameScreen save(session_);
            dialogs_["save"] = lines_of(save);
        }
        {
            LoadGameScreen load(session_);
            dialogs_["load"] = lines_of(load);
        }
    }

private:
    GameSession& session_;
    Dialogs& dialogs_;
};

// What a line says of its save: the label without the slot's number or "Autosave: ", and the
// text beside it.
std::wstring said(const SlotLine& line)
{
    const size_t mark = line.label.find_first_of(L".:");
    return (mark == std::wstring::npos ? line.label : line.label.substr(mark + 1)) + L" | " + line.text;
}

class SlotLinesTest : public game_shots::GameShotFixture
{
};

TEST_F(SlotLinesTest, SavesOfOneGameOnOneDayReadApartAndEveryLineFitsItsButton)
{
    Dialogs dialogs;
    ASSERT_EQ(run_with_probe<SlotLinesProbe>(dialogs), 0);
    ASSERT_EQ(dialogs["save"].size(), 5u);
    ASSERT_EQ(dialogs["load"].size(), 3u) << "the autosave and the two slots";
    const std::vector<SlotLine>& save = dialogs["save"];
    const std::vector<SlotLine>& load = dialogs["load"];
    EXPECT_NE(said(save[0]), said(save[1]));
    EXPECT_NE(said(load[0]), said(load[1])) << "the autosave and slot 1";
    EXPECT_NE(said(load[1]), said(load[2]));
    EXPECT_NE(said(load[0]), said(load[2]));
    for (const auto& [dialog, lines] : dialogs)
        for (const SlotLine& line : lines)
        {
            const std::string shown = Zest::WStringToString(line.label + L" | " + line.text);
            SCOPED_TRACE(dialog + ": " + shown);
            EXPECT_EQ(line.label.find(L'%'), std::wstring::npos);
            EXPECT_EQ(line.text.find(L'%'), std::wstring::npos);
            EXPECT_GT(line.label_width, 0);
            EXPECT_LE(line.label_width, line.label_room) << "the label is cut by its button";
            EXPECT_LE(line.text_width, line.text_room) << "the text is cut by its box";
            EXPECT_EQ(line.text_lines, 1) << "the text breaks into lines";
        }
}

} // namespace
} // namespace tavok::sunvale
