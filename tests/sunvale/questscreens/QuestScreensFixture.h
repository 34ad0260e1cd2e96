#pragma once

#include "../../lumo/text/SkinWorld.h"
#include "../../zest/font/BoxFont.h"
#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestCommand.h"
#include "lumo/quests/QuestDialog.h"
#include "lumo/quests/QuestDialogAnswer.h"
#include "lumo/quests/QuestDialogQuestion.h"
#include "lumo/quests/QuestSet.h"
#include "lumo/quests/QuestsEvents.h"
#include "lumo/quests/SubQuest.h"
#include "lumo/resource/ResourceManager.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "platform/files/SpecialFolders.h"
#include "platform/window/MessageIds.h"
#include "sunvale/game/Game.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/profiles/User.h"
#include "sunvale/profiles/UserManager.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/shell/App.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"
#include "tavok/properties/TempFiles.h"
#include "zest/app/AppTestSupport.h"
#include "zest/display/DDImage.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"
#include "zest/imagefile/ImageLib.h"
#include "zest/util/SystemUtil.h"
#include "zest/widget/WidgetManager.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace tavok::sunvale::questscreens_test
{

inline const char* const quest_skin_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <quest_dialog dimensions="800,600"><ok position="350,372"/></quest_dialog>
  <select_quest_screen position="240,190" dimensions="320,220"><center position="160,110"/></select_quest_screen>
  <quest_screen position="150,70" dimensions="500,460"><q_control position="40,70" dimensions="400,100"/></quest_screen>
  <quest_info_screen position="140,120" dimensions="520,360"/>
  <game_screen><item_stat dimensions="200,200"><exp position="84,124"/></item_stat></game_screen>
</root>
)";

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

inline const char* const quest_common_xml = R"(<?xml version="1.0" encoding="utf-8"?>
<root><particles><water-changes path="spark"/><products-changes path="spark"/><money-changes path="spark"/></particles></root>
)";

inline const char* const quest_manifest_xml = R"(<ResourceManifest>
  <Resources id="root/quest_dialog"/><Resources id="root/quest_screen"/><Resources id="root/select_quest_screen"/>
  <Resources id="root/quest_info_screen"/>
</ResourceManifest>)";

// Records what the dialogs and answers ask of the game: every action word run, and condition
// words answered from a table (missing words hold).
class RecordingEvents : public lumo::quests::QuestsEvents
{
public:
    void execute_action(const lumo::quests::QuestCommand& action) override
    {
        actions.push_back(action.word());
    }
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
    QuestStandIn()
    {
        quest = std::make_shared<lumo::quests::Quest>(&set, "q");
        sub_quest = std::make_shared<lumo::quests::SubQuest>(quest.get(), "s");
        sub_quest->set_holder("mayor");
        sub_quest->set_dialog(dialog);
        sub_quest->add_action(lumo::quests::QuestCommand("finish_word"));
        quest->add_sub_quest(sub_quest);
        set.add(quest);
    }
    void phrase(const std::string& talker) { dialog->add_phrase({talker, L""}); }
    lumo::quests::QuestDialogQuestion& question(const std::string& talker)
    {
        auto added = std::make_shared<lumo::quests::QuestDialogQuestion>(
            sub_quest.get(), lumo::quests::QuestDialogPhrase{talker, L""});
        dialog->add_question(added);
        return *added;
    }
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

    lumo::quests::QuestSet set;
    std::shared_ptr<lumo::quests::Quest> quest;
    std::shared_ptr<lumo::quests::SubQuest> sub_quest;
    std::shared_ptr<lumo::quests::QuestDialog> dialog = std::make_shared<lumo::quests::QuestDialog>();
};

// The game's application on fakes with a skin of the quest screens, fonts that draw boxes, the
// panel's pictures, a working folder with the talkers' and the quest list's pictures, and a
// session with a profile of its own.
class QuestScreensFixture : public app_test::AppFixture
{
protected:
    QuestScreensFixture()
        : app(app_test::FakeServices(app_test::FreshFolder("questscreens"))),
          previous(std::filesystem::current_path())
    {
        home =
            std::filesystem::path(testing::TempDir()) / ("sunvale_questscreens_" + std::to_string(getpid()));
        std::filesystem::remove_all(home);
        folders.app_data = (home / "data").string();
        folders.settings = (home / "settings").string();
        platform::set_special_folders(&folders);
        Zest::SetAppDataSubFolder("/tavolabs07/sunvaletide/");
        work = home / "work";
        std::filesystem::create_directories(work / "data/game/towns/quests/talkers");
        std::filesystem::create_directories(work / "data/game/towns/quests/miniimages/need");
        write_picture("data/game/towns/quests/talkers/mayor.png", 40, 50, 0xFF3050A0u);
        write_picture("data/game/towns/quests/talkers/player.png", 30, 30, 0xFF20A040u);
        write_picture("data/game/towns/quests/miniimages/mayor.png", 20, 20, 0xFF808080u);
        for (const char* need : {"talk", "money", "apple", "crystal"})
            write_picture(std::string("data/game/towns/quests/miniimages/need/") + need + ".png", 16, 16,
                          0xFF606060u);
        write_picture("data/spark.png", 4, 4, 0xFFFFFFFFu);
        std::filesystem::current_path(work);

        lang = &registry.create_manager(lumo::lang_property_manager_id, "");
        common = &registry.create_manager(lumo::common_property_manager_id, "");
        lumo::set_property_manager_registry(&registry);
        tavok::test::write_file(dir.path("skin.xml"), quest_skin_xml);
        tavok::test::write_file(dir.path("common.xml"), quest_common_xml);
        tavok::test::write_file(dir.path("texts.xml"), quest_texts_xml);
        tavok::test::write_file(dir.path("resource.xml"), quest_manifest_xml);
        tavok::test::write_file(dir.path("resource_en.xml"), "<ResourceManifest/>");
        lumo::set_resources_file_name(dir.path("resource.xml"));
        lumo::set_skin_file_name(dir.path("skin.xml").c_str());
        lumo::set_common_skin_file_name(dir.path("common.xml").c_str());
        lumo::set_language_file_name(dir.path("texts.xml").c_str());
        lumo::set_skin_language("en");
        lumo::set_screen_size(800, 600);
        auto& resources = static_cast<lumo::ResourceManager&>(*app.resourceManager);
        lumo::create_skin(resources);
        lumo::create_common_skin(resources);
        // The skins read the working folder's pictures (the game reads them through the started
        // framework, which the fixture does not start).
        for (lumo::Skin* skin : {lumo::skin(), lumo::common_skin()})
            skin->set_image_loader(
                [](const std::string& path) -> std::shared_ptr<Zest::Image>
                {
                    const std::unique_ptr<ImageLib::Image> file = ImageLib::LoadPNG(path + ".png");
                    if (!file)
                        return nullptr;
                    auto image = std::make_shared<Zest::MemoryImage>();
                    image->Create(file->GetWidth(), file->GetHeight());
                    std::copy_n(file->GetBits(), file->GetWidth() * file->GetHeight(), image->GetBits());
                    return image;
                });
        for (const char* id : {"box", "root/button/normal/font", "root/quests/font", "root/button/shop/font",
                               "root/font/stat_control_2"})
            Shelf::add_font(resources, id);
        for (const char* id : {"root/stat_back", "root/stat_back_loc5", "root/shop_items/water",
                               "root/shop_items/p_romashka_1", "exp_bar"})
            Shelf::add_image(resources, id, images);
        put("root/button/normal", "normal_font", "box");
        put("root/button_styles/normal", "normal_font", "box");
        put("root/level_up/progresses/experience_progress/progress", "image", "exp_bar");
        session = std::make_unique<GameSession>(&app);
        frame.Create(800, 600);
    }
    ~QuestScreensFixture() override
    {
        session.reset();
        ResourceManager::instance()->clear();
        lumo::release_skins();
        lumo::set_resources_file_name("properties/resources.xml");
        lumo::set_skin_file_name("");
        lumo::set_common_skin_file_name("");
        lumo::set_language_file_name("");
        lumo::set_skin_language("");
        lumo::set_screen_size(0, 0);
        lumo::set_property_manager_registry(nullptr);
        platform::set_special_folders(nullptr);
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(home);
    }

    void write_picture(const std::string& file, int width, int height, uint32_t argb)
    {
        ImageLib::Image picture(width, height);
        std::fill_n(picture.GetBits(), width * height, argb);
        ASSERT_TRUE(ImageLib::SavePNG((work / file).string(), picture)) << file;
    }

    // A new game of a new profile, running in the session.
    Game* start_game()
    {
        items_document()->set_attribute("weapons/simple_sword", "attack", L"1");
        {
            UserManager users(ProfilePaths::current());
            users.create_user("Ann");
        }
        session = std::make_unique<GameSession>(&app);
        session->start(session->users().load_user("Ann"));
        session->saved_games()->new_game("adventure");
        session->game()->set_session(session.get());
        return session->game();
    }

    void put(const std::string& set, const std::string& key, const std::string& value)
    {
        lumo::test::SkinWorld::put(*lang, set, key, value);
    }

    screens::ScreenSystem& screens() { return app.screen_system(); }
    // One engine step and the frame drawn after it.
    void step()
    {
        app.screen_system().calculate();
        Zest::Graphics graphics(&frame);
        app.screen_system().widget_root().DrawWidgetsTo(&graphics);
    }
    void settle()
    {
        for (int i = 0; i < 40; ++i)
            step();
    }
    void input_at(uint32_t message, int x, int y)
    {
        const auto point = static_cast<int32_t>(uint32_t(y) << 16 | uint32_t(x));
        app.screen_system().input(
            message, message == platform::msg::WM_LBUTTONDOWN ? platform::msg::MK_LBUTTON : 0, point);
    }
    void click(int x, int y)
    {
        input_at(platform::msg::WM_MOUSEMOVE, x, y);
        input_at(platform::msg::WM_LBUTTONDOWN, x, y);
        input_at(platform::msg::WM_LBUTTONUP, x, y);
    }
    void key(int code) { app.screen_system().input(platform::msg::WM_KEYDOWN, uint32_t(code), 1); }

    // Hands fonts and images to the resource manager under an id, as a manifest would.
    struct Shelf : Zest::ResourceManager
    {
        static void add_font(Zest::ResourceManager& resources, const std::string& id)
        {
            auto res = std::make_unique<FontRes>();
            res->mId = id;
            res->mFont = std::make_unique<BoxFont>();
            (resources.*(&Shelf::mFontMap))[id] = std::move(res);
        }
        static void add_image(Zest::ResourceManager& resources, const std::string& id,
                              std::vector<std::shared_ptr<Zest::MemoryImage>>& kept)
        {
            auto image = std::make_shared<Zest::MemoryImage>();
            image->Create(20, 10);
            std::fill_n(image->GetBits(), 200, 0xFF402010u);
            auto res = std::make_unique<ImageRes>();
            res->mId = id;
            res->mImage = image.get();
            (resources.*(&Shelf::mImageMap))[id] = std::move(res);
            kept.push_back(std::move(image));
        }
    };

    std::filesystem::path home;
    std::filesystem::path work;
    platform::FakeSpecialFolders folders;
    App app;
    // Images leave before the application that hosts them.
    std::vector<std::shared_ptr<Zest::MemoryImage>> images;
    Zest::MemoryImage frame;
    std::filesystem::path previous;
    tavok::test::TempDir dir;
    lumo::PropertyManagerRegistry registry;
    lumo::LumoPropertyManager* lang = nullptr;
    lumo::LumoPropertyManager* common = nullptr;
    std::unique_ptr<GameSession> session;
};

} // namespace tavok::sunvale::questscreens_test
