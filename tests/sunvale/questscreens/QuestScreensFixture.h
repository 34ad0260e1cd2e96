#pragma once

#include "../shell/SkinnedAppFixture.h"
#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestCommand.h"
#include "lumo/quests/QuestDialog.h"
#include "lumo/quests/QuestDialogAnswer.h"
#include "lumo/quests/QuestDialogQuestion.h"
#include "lumo/quests/QuestSet.h"
#include "lumo/quests/QuestsEvents.h"
#include "lumo/quests/SubQuest.h"
#include "lumo/screens/BasicScreen.h"
#include "sunvale/game/Game.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/profiles/User.h"
#include "sunvale/profiles/UserManager.h"
#include "sunvale/saves/SavedGames.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"
#include "zest/display/DDImage.h"
#include "zest/imagefile/ImageLib.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tavok::sunvale::questscreens_test
{

// The height of 100 given to q_control is the viewport on which the scrolling test bases its click
// count and positions, so the two have to change together.
inline const char* const quest_skin_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <quest_dialog dimensions="800,600"><ok position="350,372"/></quest_dialog>
  <select_quest_screen position="240,190" dimensions="320,220"><center position="160,110"/></select_quest_screen>
  <quest_screen position="150,70" dimensions="500,460"><q_control position="40,70" dimensions="400,100"/></quest_screen>
  <quest_info_screen position="140,120" dimensions="520,360"/>
  <game_screen><item_stat dimensions="200,200"><exp position="84,124"/></item_stat></game_screen>
</root>
)";

// The path down to the dialog runs through "q" and "s", the names QuestStandIn gives its quest and
// step; renaming them on one side only would part the phrases from their texts.
inline const char* const quest_texts_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <delimiter text=","/>
  <button><ok label="OK"/><return label="Back"/><game_menu label="Menu"/></button>
  <stats money_title="Gold" crystals_title="Crystals" storage_title="Goods" water_title="Water" day_title="Day"/>
  <quests><town><quests><q><sub_quests><s><dialog>
    <phrase_1 text="First"/><phrase_2 text="Second"/>
    <question text="Which?"><answer_1><phrase_1 text="Nested"/></answer_1></question>
  </dialog></s></sub_quests></q></quests></town></quests>
</root>
)";

// All three effects share the picture "spark", for which the fixture writes a 4 by 4 square.
inline const char* const quest_common_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root><particles><water-changes path="spark"/><products-changes path="spark"/><money-changes path="spark"/></particles></root>
)";

// Each id is the path of a screen's section in quest_skin_xml.
inline const char* const quest_manifest_xml = R"(<ResourceManifest>
  <Resources id="root/quest_dialog"/><Resources id="root/quest_screen"/><Resources id="root/select_quest_screen"/>
  <Resources id="root/quest_info_screen"/>
</ResourceManifest>)";

// Records what the dialogs and answers ask of the game: every action word run, and condition
// words answered from a table (missing words hold).
class RecordingEvents : public lumo::quests::QuestsEvents
{
public:
    // Only the word is kept, without its parameters; the order of the calls and repeated words are
    // preserved.
    void execute_action(const lumo::quests::QuestCommand& action) override
    {
        actions.push_back(action.word());
    }
    // Looks the word up with find because operator[] would insert false for an unknown word and so
    // close an answer that should hold. To close one, a test sets its word to false beforehand.
    bool check_condition(const lumo::quests::QuestCommand& condition) override
    {
        const auto found = answers.find(condition.word());
        return found == answers.end() || found->second;
    }

    std::vector<std::string> actions;
    std::map<std::string, bool> answers;
};

// A quest "q" with the step "s" held by "mayor" and an empty dialog the tests fill.
struct QuestStandIn
{
    // The dialog already exists here although it is declared last, because its initializer runs
    // before this body. Later phrases and questions reach the step through the shared pointer.
    QuestStandIn()
    {
        quest = std::make_shared<lumo::quests::Quest>(&set, "q");
        sub_quest = std::make_shared<lumo::quests::SubQuest>(quest.get(), "s");
        sub_quest->set_holder("mayor");
        sub_quest->set_dialog(dialog);
        // Gives the step an action of its own, so that "finish_word" among the recorded actions
        // tells that the step's actions ran.
        sub_quest->add_action(lumo::quests::QuestCommand("finish_word"));
        quest->add_sub_quest(sub_quest);
        set.add(quest);
    }
    void phrase(const std::string& talker) { dialog->add_phrase({talker, L""}); }
    // The dialog shares ownership of the question, so the returned reference holds for as long as
    // the dialog keeps it, and answers can be added afterwards.
    lumo::quests::QuestDialogQuestion& question(const std::string& talker)
    {
        auto added = std::make_shared<lumo::quests::QuestDialogQuestion>(
            sub_quest.get(), lumo::quests::QuestDialogPhrase{talker, L""});
        dialog->add_question(added);
        return *added;
    }
    // An empty action leaves the answer without any action instead of adding one with an empty
    // word. The answer is built on the question's address, so the question has to stay where it
    // is.
    static lumo::quests::QuestDialogAnswer& answer(lumo::quests::QuestDialogQuestion& question,
                                                   const std::wstring& text, const std::string& action = "")
    {
        auto added = std::make_shared<lumo::quests::QuestDialogAnswer>(&question);
        added->set_text(text);
        if (!action.empty())
            added->actions().push_back(lumo::quests::QuestCommand(action));
        question.add_answer(added);
        return *added;
    }

    // The quest is built on this member's address. A copy of the struct would share the quest but
    // have another set, so it is best used in place.
    lumo::quests::QuestSet set;
    std::shared_ptr<lumo::quests::Quest> quest;
    std::shared_ptr<lumo::quests::SubQuest> sub_quest;
    std::shared_ptr<lumo::quests::QuestDialog> dialog = std::make_shared<lumo::quests::QuestDialog>();
};

// The game's application on fakes with a skin of the quest screens, fonts that draw boxes, the
// panel's pictures, a working folder with the talkers' and the quest list's pictures, and a
// session with a profile of its own.
class QuestScreensFixture : public skin_test::SkinnedAppFixture
{
protected:
    // The working folder lies under the base fixture's home, which is ready before these members.
    // The current folder is noted in the initializers, before the body changes it.
    QuestScreensFixture()
        : SkinnedAppFixture("questscreens",
                            {quest_skin_xml, quest_texts_xml, quest_manifest_xml, quest_common_xml}),
          work(home / "work"), previous(std::filesystem::current_path())
    {
        // Clears what an earlier run may have left, since the destructor ignores a failed removal
        // and stale pictures could otherwise be found.
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work / "data/game/towns/quests/talkers");
        std::filesystem::create_directories(work / "data/game/towns/quests/miniimages/need");
        write_picture("data/game/towns/quests/talkers/mayor.png", 40, 50, 0xFF3050A0u);
        write_picture("data/game/towns/quests/talkers/player.png", 30, 30, 0xFF20A040u);
        // The 20-pixel height of this small picture is part of the 32-pixel panel height that the
        // scrolling test counts on.
        write_picture("data/game/towns/quests/miniimages/mayor.png", 20, 20, 0xFF808080u);
        for (const char* need : {"talk", "money", "apple", "crystal"})
            write_picture(std::string("data/game/towns/quests/miniimages/need/") + need + ".png", 16, 16,
                          0xFF606060u);
        write_picture("data/spark.png", 4, 4, 0xFFFFFFFFu);
        // The current folder belongs to the whole process, which is why the destructor has to put
        // the previous one back.
        std::filesystem::current_path(work);

        // The skins read the working folder's pictures (the game reads them through the started
        // framework, which the fixture does not start).
        for (lumo::Skin* skin : {lumo::skin(), lumo::common_skin()})
            skin->set_image_loader(
                [](const std::string& path) -> std::shared_ptr<Zest::Image>
                {
                    // The skin asks for a path without its extension, so ".png" is added here; a
                    // file that cannot be loaded gives a null image instead of an error.
                    const std::unique_ptr<ImageLib::Image> file = ImageLib::LoadPNG(path + ".png");
                    if (!file)
                        return nullptr;
                    auto image = std::make_shared<Zest::MemoryImage>();
                    image->Create(file->GetWidth(), file->GetHeight());
                    // The pixels are copied because the loaded file is freed when the loader
                    // returns, while the skin's image lives on.
                    std::copy_n(file->GetBits(), file->GetWidth() * file->GetHeight(), image->GetBits());
                    return image;
                });
        // "box" is the font that the button styles below refer to by id.
        for (const char* id : {"box", "root/button/normal/font", "root/quests/font", "root/button/shop/font",
                               "root/font/stat_control_2"})
            skin_test::FontShelf::add(resources(), id);
        for (const char* id : {"root/stat_back", "root/stat_back_loc5", "root/shop_items/water",
                               "root/shop_items/p_romashka_1", "exp_bar"})
        {
            auto image = std::make_shared<Zest::MemoryImage>();
            image->Create(20, 10);
            // The 200 pixels are the whole 20 by 10 image; a change of its size has to change this
            // count too.
            std::fill_n(image->GetBits(), 200, 0xFF402010u);
            skin_test::ImageShelf::add(resources(), id, shelf, std::move(image));
        }
        // These entries refer to "box" and "exp_bar" by id, both of which were added just above.
        put("root/button/normal", "normal_font", "box");
        put("root/button_styles/normal", "normal_font", "box");
        put("root/level_up/progresses/experience_progress/progress", "image", "exp_bar");
        // Created last, when skins, fonts and pictures can already be found.
        session = std::make_unique<GameSession>(&app);
    }
    ~QuestScreensFixture() override
    {
        // The session goes while its folder and pictures still exist. The current folder is left
        // before it is deleted, as some platforms refuse to remove it otherwise, and the error
        // code keeps a failed removal from throwing out of the destructor.
        session.reset();
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(work, ignored);
    }

    // A void helper because a fatal assertion returns from its function and cannot stand in a
    // constructor. A failure ends only this call, and the constructor goes on with the next
    // picture.
    void write_picture(const std::string& file, int width, int height, uint32_t argb)
    {
        ImageLib::Image picture(width, height);
        std::fill_n(picture.GetBits(), width * height, argb);
        ASSERT_TRUE(ImageLib::SavePNG((work / file).string(), picture)) << file;
    }

    // A new game of a new profile, running in the session.
    Game* start_game()
    {
        // Set before the new game is started, so that the weapon has its attack value by then.
        items_document()->set_attribute("weapons/simple_sword", "attack", L"1");
        {
            // The block ends this manager before the new session is made, which then loads the
            // profile through its own manager.
            UserManager users(ProfilePaths::current());
            users.create_user("Ann");
        }
        // The new session is built before the old one is destroyed, so both exist for a moment;
        // pointers taken from the old one are invalid afterwards.
        session = std::make_unique<GameSession>(&app);
        session->start(session->users().load_user("Ann"));
        session->saved_games()->new_game("adventure");
        // The game gets a plain pointer to the session, and the caller a plain pointer to the
        // game; neither is to be used once the session is reset.
        session->game()->set_session(session.get());
        return session->game();
    }

    const std::filesystem::path work;
    const std::filesystem::path previous;
};

} // namespace tavok::sunvale::questscreens_test
