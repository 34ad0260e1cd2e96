// Every phrase and question of the bundled quests, laid out as the quest dialog lays out its
// text, stays inside the dialog's text box: a longer one runs over the talker and the buttons.
#include "../GameShots.h"
#include "../OneFrameProbe.h"
#include "lumo/controls/Control.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "zest/util/StringUtil.h"
#include "zest/xml/XMLParser.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

namespace tavok::sunvale::quest_texts_fit_test
{
namespace
{

struct QuestText
{
    std::string path;
    std::wstring text;
};

// The texts the dialog's text box shows: "root/quests/<location>/.../phrase_<n>/@text" and
// ".../question/@text" (answers are buttons of their own).
std::vector<QuestText> dialog_texts()
{
    static const std::regex shown(R"(root/quests/location_\d+/.*/(phrase_\d+|question)/@text)");
    std::vector<QuestText> texts;
    Zest::XMLParser parser;
    EXPECT_TRUE(parser.OpenFile("xml/en/en.xml")) << "the generated texts are missing";
    Zest::XMLElement e;
    while (parser.NextElement(e))
    {
        if (e.Kind != Zest::XMLElement::Start)
            continue;
        const std::string parent = Zest::WStringToString(e.ParentPath);
        const std::string element = (parent.empty() ? "" : parent + "/") + Zest::WStringToString(e.Value);
        for (const auto& [name, value] : e.Attributes)
        {
            const std::string path = element + "/@" + Zest::WStringToString(name);
            if (std::regex_match(path, shown))
                texts.push_back({path, value});
        }
    }
    return texts;
}

// Lays every text out in a text spot made from the dialog's own properties, then ends the game.
class FitProbe : public game_shots::OneFrameProbe
{
public:
    FitProbe(GameSession& session, std::vector<std::string>& overflows, size_t& measured)
        : OneFrameProbe(session), overflows_(overflows), measured_(measured)
    {
        control().set_dimensions({800, 600});
    }

protected:
    void probe() override
    {
        // As the loading screen does before any text is shown.
        lumo::skin()->load_resources("Common");
        lumo::TextSpotProp text(&control(), "root/quest_dialog/text", "", lumo::lang_property_manager_id);
        text.spot().set_line_alignment(1);
        const math::Dimensions2<int> box = text.spot().dimensions();
        for (const QuestText& item : dialog_texts())
        {
            text.spot().set_text(item.text);
            const math::Dimensions2<int> size = text.spot().text_size();
            ++measured_;
            EXPECT_GT(size.height(), 0) << item.path << " is laid out without a font";
            if (size.width() > box.width() || size.height() > box.height())
                overflows_.push_back(item.path + ": " + std::to_string(size.width()) + " x " +
                                     std::to_string(size.height()) + " in " + std::to_string(box.width()) +
                                     " x " + std::to_string(box.height()));
        }
    }

private:
    std::vector<std::string>& overflows_;
    size_t& measured_;
};

using QuestTextsFit = game_shots::GameShotFixture;

TEST_F(QuestTextsFit, EveryPhraseAndQuestionFitsTheDialogsTextBox)
{
    std::vector<std::string> overflows;
    size_t measured = 0;
    ASSERT_EQ(run_with_probe<FitProbe>(overflows, measured), 0);
    EXPECT_GT(measured, 20u) << "the quests' texts were not found";
    for (const std::string& overflow : overflows)
        ADD_FAILURE() << overflow;
}

} // namespace
} // namespace tavok::sunvale::quest_texts_fit_test
