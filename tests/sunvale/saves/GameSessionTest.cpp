#include "sunvale/session/GameSession.h"

#include "SaveFixture.h"
#include "lumo/quests/Quest.h"
#include "lumo/skin/SkinGlobals.h"
#include "platform/shell/MessageBox.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farm/FarmPicture.h"
#include "sunvale/images/GameDocuments.h"
#include "sunvale/items/Product.h"
#include "sunvale/items/Water.h"
#include "sunvale/plants/RidgeRectangleHolder.h"
#include "sunvale/profiles/User.h"
#include "sunvale/profiles/UserManager.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/session/GameScreens.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/towns/SimpleTown.h"
#include "support/ReplacementLeftover.h"
#include "tavok/screens/Screen.h"
#include "tavok/screens/ScreenSystem.h"
#include "zest/imagefile/ImageLib.h"

#include <functional>
#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using namespace savetest;

// A screen that only says what it stands for.
class FakeScreen : public screens::Screen
{
public:
    FakeScreen(screens::ScreenSystem& system, std::string kind) : Screen(system), kind(std::move(kind)) {}
    const std::string kind;
};

// Stands for the map and the farm over it: screens that use the running game until they go.
class GameWatchingScreen : public FakeScreen
{
public:
    GameWatchingScreen(screens::ScreenSystem& system, const GameSession& session,
                       std::vector<bool>& game_at_end)
        : FakeScreen(system, "global_map"), session_(session), game_at_end_(game_at_end)
    {
    }
    ~GameWatchingScreen() override { game_at_end_.push_back(session_.game() != nullptr); }

private:
    const GameSession& session_;
    std::vector<bool>& game_at_end_;
};

// Makes fake screens and keeps their callbacks, so that a test answers for the player.
class FakeGameScreens : public GameScreens
{
public:
    explicit FakeGameScreens(screens::ScreenSystem& system) : system_(system) {}

    std::unique_ptr<screens::Screen> new_or_continue(GameSession&, NewOrContinueCallback callback) override
    {
        answer = std::move(callback);
        return make("new_or_continue");
    }
    std::unique_ptr<screens::Screen> select_difficulty(GameSession&, DoneCallback done) override
    {
        difficulty_done = std::move(done);
        return make("difficulty");
    }
    std::unique_ptr<screens::Screen> global_map(GameSession& session) override
    {
        made.push_back("global_map");
        return std::make_unique<GameWatchingScreen>(system_, session, game_at_map_end);
    }
    std::unique_ptr<screens::Screen> saved_message(GameSession&) override { return make("saved"); }

    NewOrContinueCallback answer;
    DoneCallback difficulty_done;
    std::vector<std::string> made;
    // Whether the game was still there when each map went.
    std::vector<bool> game_at_map_end;

private:
    std::unique_ptr<screens::Screen> make(const std::string& kind)
    {
        made.push_back(kind);
        return std::make_unique<FakeScreen>(system_, kind);
    }
    screens::ScreenSystem& system_;
};

class Session : public SaveFixture
{
protected:
    Session()
    {
        platform::set_message_box(&boxes);
        auto made = std::make_unique<FakeGameScreens>(stack);
        fakes = made.get();
        session = std::make_unique<GameSession>(nullptr, stack, paths, std::move(made));
        ann = session->users().create_user("Ann");
        session->start(ann);
    }
    ~Session() override
    {
        session.reset();
        platform::set_message_box(nullptr);
    }

    // The kind of the top screen after the queued requests ran; "" for an empty stack.
    std::string top()
    {
        stack.calculate();
        const auto* screen = dynamic_cast<const FakeScreen*>(stack.top_screen());
        return screen ? screen->kind : "";
    }
    std::string autosave() const { return session->saved_games()->autosave_path("adventure"); }
    // Every name in the autosave spelt otherwise, as a changed byte does it; the bytes written.
    std::string rename_in_autosave(const std::string& name, const std::string& renamed)
    {
        std::string bytes = read_file(autosave());
        EXPECT_NE(bytes.find(name), std::string::npos);
        for (std::size_t at; (at = bytes.find(name)) != std::string::npos;)
            bytes.replace(at, name.size(), renamed);
        write_file(autosave(), bytes);
        return bytes;
    }
    // A saved game of day 5 as the autosave, the session without a game.
    void save_day_five()
    {
        session->saved_games()->new_game("adventure");
        for (int i = 0; i < 5; ++i)
            session->game()->next_day();
        ASSERT_TRUE(session->saved_games()->save_autosave());
        session->saved_games()->close();
    }

    const ProfilePaths paths{(root / "profiles").string(), (root / "old").string()};
    platform::FakeMessageBox boxes;
    screens::ScreenSystem stack;
    FakeGameScreens* fakes = nullptr;
    std::unique_ptr<GameSession> session;
    std::shared_ptr<User> ann;
};

TEST_F(Session, WithoutAnAutosaveANewGameAsksTheDifficultyThenShowsTheMapAndSaves)
{
    session->start_mode("adventure");
    ASSERT_NE(session->game(), nullptr);
    EXPECT_EQ(session->game()->session(), session.get());
    EXPECT_EQ(fakes->made, std::vector<std::string>{"difficulty"}) << "no new-or-continue question";
    EXPECT_EQ(top(), "difficulty");
    EXPECT_FALSE(fs::exists(autosave()));

    session->game()->set_difficult(hardcore);
    stack.pop_screen();
    fakes->difficulty_done();
    EXPECT_EQ(top(), "global_map");
    EXPECT_FALSE(ann->is_new_mode("adventure"));
    ASSERT_TRUE(fs::exists(autosave())) << "the first autosave";
    EXPECT_TRUE(fs::exists(paths.user_file(ann->folder()))) << "the profile is saved with it";
    ASSERT_TRUE(session->saved_games()->load_autosave("adventure"));
    EXPECT_EQ(session->game()->difficult(), hardcore);
}

TEST_F(Session, WithAnAutosaveThePlayerChoosesNewContinueOrCancel)
{
    save_day_five();
    session->start_mode("adventure");
    EXPECT_EQ(top(), "new_or_continue");
    EXPECT_EQ(session->game(), nullptr);

    fakes->answer(cancel_result);
    EXPECT_EQ(session->game(), nullptr) << "cancel changes nothing";

    fakes->answer(continue_result);
    ASSERT_NE(session->game(), nullptr);
    EXPECT_EQ(session->game()->day(), 5);
    EXPECT_EQ(fakes->made.back(), "global_map");
    Game* continued = session->game();

    session->start_mode("adventure");
    fakes->answer(cancel_result);
    EXPECT_EQ(session->game(), continued) << "cancel leaves the running game";
    fakes->answer(new_game_result);
    EXPECT_EQ(session->game()->day(), 0);
    EXPECT_EQ(fakes->made.back(), "difficulty");

    EXPECT_THROW(fakes->answer(static_cast<NewOrContinueResult>(3)), std::invalid_argument);
}

TEST_F(Session, ADamagedAutosaveIsToldAndOpensNoScreen)
{
    save_day_five();
    write_file(autosave(), read_file(autosave()).substr(0, 40));
    session->start_mode("adventure");
    fakes->answer(continue_result);
    EXPECT_EQ(session->game(), nullptr);
    EXPECT_EQ(fakes->made, std::vector<std::string>{"new_or_continue"});
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_NE(boxes.shown[0].text.find(autosave()), std::string::npos) << boxes.shown[0].text;
    EXPECT_TRUE(fs::exists(autosave() + ".bad"));

    session->start_mode("adventure");
    EXPECT_EQ(fakes->made.back(), "difficulty") << "with the save aside, a new game starts";
}

// A new game is the player's once its difficulty is chosen: a run that ends on the difficulty
// screen writes nothing, and leaves the autosave that was there.
TEST_F(Session, ANewGameLeftOnTheDifficultyScreenIsNeverSaved)
{
    save_day_five();
    const std::string saved = read_file(autosave());
    session->start_mode("adventure");
    fakes->answer(new_game_result);
    ASSERT_EQ(fakes->made.back(), "difficulty");
    session->save();
    EXPECT_EQ(read_file(autosave()), saved) << "the game of day 5 is kept";

    // After a damaged autosave was set aside, the window closes on the difficulty screen.
    write_file(autosave(), saved.substr(0, 40));
    session->start_mode("adventure");
    fakes->answer(continue_result);
    ASSERT_TRUE(fs::exists(autosave() + ".bad"));
    session->start_mode("adventure");
    ASSERT_EQ(fakes->made.back(), "difficulty");
    const std::string path = autosave();
    session.reset();
    EXPECT_FALSE(fs::exists(path)) << "no game never begun is written";
    EXPECT_TRUE(fs::exists(paths.user_file(ann->folder()))) << "the profile still is";
}

// The session over a data set of the test's own (the working folder is the test's folder while
// it runs): the list of the locations' items with the sword a new game hands out, and the quests of
// a town.
class SessionOverData : public Session
{
protected:
    SessionOverData() : before(fs::current_path())
    {
        fs::create_directories(root / "data" / "xml" / "locations");
        fs::current_path(root / "data");
        write_file(fs::path("xml/locations/items.xml"), "<?xml version=\"1.0\"?>\n<weapons><simple_sword "
                                                        "attack=\"1\" price=\"0\"/></weapons>\n<items/>\n");
        write_quests(quests_xml);
        forget_game_documents();
    }
    ~SessionOverData() override
    {
        forget_game_documents();
        fs::current_path(before);
    }
    static void write_quests(const std::string& xml)
    {
        write_file(fs::path(location_quests_path("town_a")), "<?xml version=\"1.0\"?>\n" + xml);
    }
    // A farm's data for location 1: a field with nothing on it, and a small picture it lies on.
    static void write_location_1()
    {
        write_file(fs::path(location_file_path("location_1")), "<?xml version=\"1.0\"?>\n<farm/>\n");
        write_picture_1();
    }
    static void write_picture_1()
    {
        fs::create_directories(picture_1().parent_path());
        ASSERT_TRUE(ImageLib::SaveJPEG(picture_1().string(), ImageLib::Image(16, 16), 90));
    }
    static fs::path picture_1() { return fs::path(farm_picture_path("location_1") + ".jpg"); }
    // The first box's text, and that it names the file.
    std::string told(const std::string& file)
    {
        EXPECT_EQ(boxes.shown.size(), 1u);
        const std::string text = boxes.shown.empty() ? "" : boxes.shown[0].text;
        EXPECT_NE(text.find(file), std::string::npos) << text;
        return text;
    }

    // Continue with the autosave is refused naming the file, and a save then leaves it as it was.
    void expect_load_refused(const std::string& file, const std::string& saved)
    {
        boxes.shown.clear();
        session->load_game(0);
        EXPECT_EQ(session->game(), nullptr);
        told(file);
        session->save();
        EXPECT_EQ(read_file(autosave()), saved) << "the save stays as it was, and in its place";
    }

    const std::string quests_xml = "<quests><first_quest/><second_quest/><third_quest/></quests>\n";
    const fs::path before;
};

TEST_F(SessionOverData, AMissingLocationFileIsToldAndStartsNoFarmWithoutStorages)
{
    session->start_mode("adventure");
    EXPECT_EQ(session->game(), nullptr);
    EXPECT_NE(told(location_file_path("location_1")).find("the file is missing"), std::string::npos);
    session->save();
    EXPECT_FALSE(fs::exists(autosave())) << "nothing half-made is saved";

    // A saved game whose farm's file went since.
    write_location_1();
    forget_game_documents();
    save_day_five();
    const std::string saved = read_file(autosave());
    fs::remove(location_file_path("location_1"));
    forget_game_documents();
    expect_load_refused(location_file_path("location_1"), saved);
}

TEST_F(SessionOverData, AMissingFarmPictureIsToldAndNoFarmWithoutItIsSaved)
{
    write_location_1();
    fs::remove(picture_1());
    session->start_mode("adventure");
    EXPECT_EQ(session->game(), nullptr) << "no farm is played without its background";
    EXPECT_NE(told(picture_1().string()).find("picture is missing"), std::string::npos);
    session->save();
    EXPECT_FALSE(fs::exists(autosave()));

    // A saved game whose farm's picture went since: the load is refused and the save kept.
    write_location_1();
    save_day_five();
    const std::string saved = read_file(autosave());
    fs::remove(picture_1());
    expect_load_refused(picture_1().string(), saved);
    EXPECT_FALSE(fs::exists(autosave() + ".bad")) << "the player's save is not at fault";

    // With the picture back the same save plays on.
    write_location_1();
    boxes.shown.clear();
    session->load_game(0);
    EXPECT_NE(session->game(), nullptr);
    EXPECT_TRUE(boxes.shown.empty());
}

// A farm picture cut short is told by its name as a missing one is, on Continue and on a new game,
// and the save stays as it is.
TEST_F(SessionOverData, ACutFarmPictureIsToldAndTheSaveKept)
{
    write_location_1();
    const std::string whole = read_file(picture_1().string());
    save_day_five();
    const std::string saved = read_file(autosave());
    for (const size_t kept : {size_t(0), size_t(40), whole.size() / 2, whole.size() - 2})
    {
        SCOPED_TRACE(kept);
        write_file(picture_1(), whole.substr(0, kept));
        boxes.shown.clear();
        session->start_mode("adventure");
        fakes->answer(continue_result);
        EXPECT_EQ(session->game(), nullptr);
        told(picture_1().string());
        session->save();
        EXPECT_EQ(read_file(autosave()), saved);
    }
    EXPECT_FALSE(fs::exists(autosave() + ".bad")) << "the player's save is not at fault";

    fs::remove(autosave());
    boxes.shown.clear();
    session->start_mode("adventure");
    EXPECT_EQ(session->game(), nullptr) << "no new game is played on it either";
    told(picture_1().string());
}

// The water price and the ridge editor belong to the game: Continue brings back those of the
// location the saved game stands in, whatever location the program entered last.
TEST_F(SessionOverData, ContinueTakesTheWaterPriceAndRidgesOfTheSavedLocation)
{
    write_file(fs::path("xml/locations/items.xml"),
               "<?xml version=\"1.0\"?>\n<weapons><simple_sword attack=\"1\" price=\"0\"/></weapons>\n"
               "<items><water price=\"3\" location_5_price=\"2\"/></items>\n");
    forget_game_documents();
    write_location_1();
    session->saved_games()->new_game("adventure");
    ASSERT_NE(session->game(), nullptr) << (boxes.shown.empty() ? "" : boxes.shown[0].text);
    session->game()->set_location("location_5");
    session->game()->enter_town();
    ASSERT_EQ(Water::price(), 2);
    ASSERT_TRUE(session->saved_games()->save_autosave());
    session->saved_games()->close();

    // Another game goes to a location of the common price before the player continues.
    session->saved_games()->new_game("adventure");
    session->game()->set_location("location_1");
    ASSERT_EQ(Water::price(), 3);
    session->start_mode("adventure");
    fakes->answer(continue_result);
    ASSERT_NE(session->game(), nullptr);
    ASSERT_EQ(session->game()->location(), "location_5");
    EXPECT_EQ(Water::price(), 2);

    RidgeRectangleHolder ridge("root/ridges/location_5/0", {0, 0}, {10, 10}, "location_5");
    RidgeRectangleHolder::set_game_screen_shown(true);
    EXPECT_TRUE(ridge.is_shown()) << "the ridge editor follows the saved location";
    RidgeRectangleHolder::set_game_screen_shown(false);
}

TEST_F(SessionOverData, AQuestFileCutInHalfIsToldAndTheSaveKept)
{
    write_location_1();
    session->saved_games()->new_game("adventure");
    ASSERT_NE(session->game(), nullptr);
    ASSERT_NE(session->game()->town("town_a"), nullptr);
    EXPECT_EQ(session->game()->town("town_a")->quests().quests().size(), 3u);
    ASSERT_TRUE(session->saved_games()->save_autosave());
    session->saved_games()->close();
    const std::string saved = read_file(autosave());

    write_quests(quests_xml.substr(0, quests_xml.size() / 2));
    session->load_game(0);
    EXPECT_EQ(session->game(), nullptr) << "no game plays without its later quests";
    told(location_quests_path("town_a"));
    session->save();
    EXPECT_EQ(read_file(autosave()), saved);
    EXPECT_FALSE(fs::exists(autosave() + ".bad")) << "the player's save is not at fault";

    // A new game meets the cut file when it first needs the town.
    session->saved_games()->new_game("adventure");
    ASSERT_NE(session->game(), nullptr);
    try
    {
        session->game()->town("town_a");
        ADD_FAILURE() << "the cut file went unnoticed";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_NE(std::string(error.what()).find(location_quests_path("town_a")), std::string::npos);
    }
    EXPECT_EQ(session->game()->towns().count("town_a"), 0u);
}

TEST_F(Session, AStartRemovesTheLeftoversOfRunsThatDiedAndNoCopyOfThePlayers)
{
    save_day_five();
    const fs::path saves = fs::path(autosave()).parent_path();
    const fs::path profiles = paths.folder();
    const std::string profile = paths.user_file(ann->folder());
    const std::vector<fs::path> copies{saves / "autosave.game.backup",
                                       saves / "slot_0.game.sunday",
                                       saves / "slots.dat.old123",
                                       profiles / "users.id.backup",
                                       profiles / "adventure_casual.hs.mycopy",
                                       fs::path(profile + ".copy12")};
    for (const fs::path& copy : copies)
        write_file(copy, "the player's own");
    const std::vector<std::string> leftovers{test::replacement_leftover(autosave()),
                                             test::replacement_leftover(paths.users_file()),
                                             test::replacement_leftover(profile)};

    session.reset();
    session = std::make_unique<GameSession>(nullptr, stack, paths, std::make_unique<FakeGameScreens>(stack));
    session->start(session->users().load_user("Ann"));
    ASSERT_NE(session->saved_games(), nullptr);
    for (const fs::path& copy : copies)
        EXPECT_TRUE(fs::exists(copy)) << copy << " is a copy the player made";
    for (const std::string& leftover : leftovers)
        EXPECT_FALSE(fs::exists(leftover)) << leftover;
}

// A name in a save that the data do not know (a byte changed in it, or data of another version)
// refuses the load with a box naming the save and the name; the save stays where it is, as it
// was, and loads with data that know the name.
TEST_F(Session, AProductNameTheDataDoNotKnowKeepsTheSaveInPlace)
{
    put("root/products/petal", "price", "3");
    session->saved_games()->new_game("adventure");
    auto product = std::make_shared<Product>();
    product->load("petal");
    session->game()->inventory().add_item(product);
    ASSERT_TRUE(session->saved_games()->save_autosave());
    session->saved_games()->close();
    const std::string saved = rename_in_autosave("petal", "pemal");

    session->start_mode("adventure");
    fakes->answer(continue_result);
    EXPECT_EQ(session->game(), nullptr);
    EXPECT_EQ(fakes->made, std::vector<std::string>{"new_or_continue"}) << "no screen of a half-read game";
    ASSERT_EQ(boxes.shown.size(), 1u);
    const std::string& text = boxes.shown[0].text;
    EXPECT_NE(text.find("\"" + autosave() + "\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"pemal\""), std::string::npos) << "the name: " << text;
    EXPECT_NE(text.find("damaged or was made with other data"), std::string::npos) << text;
    EXPECT_TRUE(read_file(autosave()) == saved) << "the save stays in its place as it was";
    EXPECT_FALSE(fs::exists(autosave() + ".bad"));
    session->save();
    EXPECT_TRUE(read_file(autosave()) == saved) << "nothing is written over it";

    put("root/products/pemal", "price", "3");
    boxes.shown.clear();
    session->start_mode("adventure");
    fakes->answer(continue_result);
    ASSERT_NE(session->game(), nullptr) << "data that know the name load it";
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(fakes->made.back(), "global_map");
}

// A data file cut between two elements is refused by name on Continue and the save stays as it
// was.
TEST_F(SessionOverData, ADataFileCutBetweenTwoElementsIsToldAndTheSaveKept)
{
    const std::string texts = "xml/en/texts.xml";
    const std::string before_texts = lumo::language_file_name();
    lumo::set_language_file_name(texts.c_str());
    const std::string prolog = "<?xml version=\"1.0\"?>\n";
    const struct
    {
        std::string file;
        std::string whole;
    } files[] = {
        {location_file_path("location_1"), prolog + "<farm>\n<ridges/>\n</farm>\n"},
        {location_quests_path("town_a"), prolog + "<quests>\n<first_quest/>\n<second_quest/>\n</quests>\n"},
        {texts, prolog + "<root>\n<quests/>\n<other/>\n</root>\n"},
        {skills_locations_path(),
         prolog + "<exp_levels>\n<level l=\"100\"/>\n<level l=\"150\"/>\n</exp_levels>\n"},
    };
    for (const auto& cut : files)
    {
        for (const auto& data : files)
            write_file(fs::path(data.file), data.whole);
        write_picture_1();
        forget_game_documents();
        session->saved_games()->new_game("adventure");
        ASSERT_NE(session->game(), nullptr) << cut.file;
        ASSERT_NE(session->game()->town("town_a"), nullptr);
        ASSERT_TRUE(session->saved_games()->save_autosave());
        session->saved_games()->close();
        const std::string saved = read_file(autosave());

        // Cut after its third line: every element read so far is whole.
        std::size_t end = 0;
        for (int line = 0; line < 3; ++line)
            end = cut.whole.find('\n', end) + 1;
        SCOPED_TRACE(cut.file);
        write_file(fs::path(cut.file), cut.whole.substr(0, end));
        forget_game_documents();
        boxes.shown.clear();
        session->load_game(0);
        EXPECT_EQ(session->game(), nullptr) << "refused";
        told(cut.file);
        session->save();
        EXPECT_EQ(read_file(autosave()), saved);
        EXPECT_FALSE(fs::exists(autosave() + ".bad"));
    }
    lumo::set_language_file_name(before_texts.c_str());
}

// A pest kind changed in a save ("beetle" to "bemtle") takes the same road as a product: the load
// is refused with the box, the save stays as it was and no autosave carries the kind; data that
// know the kind load it.
TEST_F(SessionOverData, APestKindTheDataDoNotKnowRefusesTheLoadAndKeepsTheSave)
{
    write_location_1();
    put("root/bugs/beetle", "life", "4");
    session->saved_games()->new_game("adventure");
    ASSERT_NE(session->game(), nullptr);
    ASSERT_NE(session->game()->farm("location_1")->create_bug("beetle", {100, 100}), nullptr);
    ASSERT_TRUE(session->saved_games()->save_autosave());
    session->saved_games()->close();
    const std::string saved = rename_in_autosave("beetle", "bemtle");

    expect_load_refused(autosave(), saved);
    const std::string text = boxes.shown.empty() ? "" : boxes.shown[0].text;
    EXPECT_NE(text.find("\"bemtle\""), std::string::npos) << "the kind: " << text;
    EXPECT_NE(text.find("damaged or was made with other data"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(autosave() + ".bad"));

    put("root/bugs/bemtle", "life", "4");
    boxes.shown.clear();
    session->load_game(0);
    ASSERT_NE(session->game(), nullptr);
    EXPECT_TRUE(boxes.shown.empty());
    const std::shared_ptr<Farm> farm = session->game()->find_farm("location_1");
    ASSERT_NE(farm, nullptr);
    ASSERT_EQ(farm->bugs().size(), 1u);
    EXPECT_EQ(farm->bugs().front()->name(), "bemtle");
}

// Continue reads the town's quest file again over the saved quests: one without quests changes
// nothing, and the quests play on as they were saved.
TEST_F(SessionOverData, AQuestFileWithoutQuestsChangesNothingOnContinue)
{
    const std::string prolog = "<?xml version=\"1.0\"?>\n";
    for (const std::string& empty : {std::string(), prolog, prolog + "<root/>\n", prolog + "<quests/>\n"})
    {
        SCOPED_TRACE("\"" + empty + "\"");
        write_location_1();
        write_quests(quests_xml);
        session->saved_games()->new_game("adventure");
        ASSERT_NE(session->game(), nullptr);
        session->game()
            ->town("town_a")
            ->quests()
            .find("second_quest")
            ->set_status(lumo::quests::quest_status_done);
        ASSERT_TRUE(session->saved_games()->save_autosave());
        session->saved_games()->close();

        write_quests(empty);
        boxes.shown.clear();
        session->load_game(0);
        ASSERT_NE(session->game(), nullptr);
        EXPECT_TRUE(boxes.shown.empty());
        const lumo::quests::QuestSet& quests = session->game()->town("town_a")->quests();
        ASSERT_EQ(quests.quests().size(), 3u);
        EXPECT_EQ(quests.find("second_quest")->status(), lumo::quests::quest_status_done);
        EXPECT_EQ(quests.find("first_quest")->status(), lumo::quests::quest_status_none);
        session->saved_games()->close();
    }
}

// A new game on a farm file without a farm is refused by name and never saved.
TEST_F(SessionOverData, ANewGameOnAFarmFileWithoutAFarmIsToldAndNotSaved)
{
    const std::string prolog = "<?xml version=\"1.0\"?>\n";
    for (const std::string& empty : {std::string(), prolog, prolog + "<root/>\n"})
    {
        SCOPED_TRACE("\"" + empty + "\"");
        write_location_1();
        write_file(fs::path(location_file_path("location_1")), empty);
        forget_game_documents();
        boxes.shown.clear();
        session->start_mode("adventure");
        EXPECT_EQ(session->game(), nullptr);
        EXPECT_NE(told(location_file_path("location_1")).find("no \"farm\" element"), std::string::npos);
        session->save();
        EXPECT_FALSE(fs::exists(autosave()));
    }
}

TEST_F(Session, AGameAbandonedAfterAFaultIsNeverWritten)
{
    save_day_five();
    const std::string saved = read_file(autosave());
    session->load_game(0);
    session->game()->next_day();
    session->abandon_game();
    const std::string path = autosave();
    session->close_game();
    session.reset();
    EXPECT_EQ(read_file(path), saved);
}

TEST_F(Session, LoadingSlotZeroTakesTheAutosaveAndSlotThreeTheSlotFileTwo)
{
    save_day_five();
    session->saved_games()->new_game("adventure");
    session->game()->next_day();
    ASSERT_FALSE(session->saved_games()->save_slot(2)) << "the table was not read: not recorded";
    session->saved_games()->close();

    session->load_game(0);
    ASSERT_NE(session->game(), nullptr);
    EXPECT_EQ(session->game()->day(), 5);
    EXPECT_EQ(top(), "global_map");
    session->load_game(3);
    ASSERT_NE(session->game(), nullptr);
    EXPECT_EQ(session->game()->day(), 1);
    Game* running = session->game();
    // As the main menu does it: the game's screens are gone before a load.
    top();
    stack.pop_all_screens();
    top();
    session->load_game(4);
    EXPECT_EQ(session->game(), running) << "no such slot file: the game in progress goes on";
    EXPECT_EQ(top(), "global_map");
}

// The slot files are the truth: whatever became of the table, every slot game stays listed and
// loads, and no slot file is written over by a save into a slot the table calls empty.
TEST_F(Session, EverySlotGameOutlivesADamagedMissingOrLaggingTable)
{
    session->saved_games()->new_game("adventure");
    session->saved_games()->slots();
    const auto save_day = [this](int slot, int day, Difficult difficulty)
    {
        while (session->game()->day() < day)
            session->game()->next_day();
        session->game()->set_difficult(difficulty);
        ASSERT_TRUE(session->saved_games()->save_slot(slot));
    };
    save_day(0, 2, casual);
    const std::string table = session->saved_games()->slots_path("adventure");
    const std::string before_slot_three = read_file(table);
    save_day(3, 4, hardcore);
    const std::string whole = read_file(table);

    const struct
    {
        const char* what;
        std::function<void()> damage;
        bool told;
    } cases[] = {
        {"damaged", [&] { write_file(table, whole.substr(0, whole.size() - 3)); }, true},
        {"zeroed", [&] { write_file(table, std::string(whole.size(), '\0')); }, true},
        {"deleted", [&] { fs::remove(table); }, false},
        // Killed after the slot file was renamed into place and before the table followed.
        {"killed between the slot file and the table", [&] { write_file(table, before_slot_three); }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.damage();
        boxes.shown.clear();
        session->start(ann);
        SavedSlots& slots = session->saved_games()->slots();
        EXPECT_EQ(boxes.shown.size(), c.told ? 1u : 0u);
        ASSERT_EQ(slots.size(), 5);
        EXPECT_EQ(slots.at(0).day, 2);
        EXPECT_EQ(slots.at(3).day, 4);
        EXPECT_EQ(slots.at(3).difficulty, hardcore);
        for (int empty : {1, 2, 4})
            EXPECT_TRUE(slots.at(empty).is_empty()) << empty;
        EXPECT_EQ(read_file(table), whole) << "the mended table is written back";

        const auto leave_screens = [this]
        {
            top();
            stack.pop_all_screens();
            top();
        };
        session->load_game(4);
        ASSERT_NE(session->game(), nullptr);
        EXPECT_EQ(session->game()->day(), 4);
        leave_screens();
        session->load_game(1);
        EXPECT_EQ(session->game()->day(), 2);
        leave_screens();
        session->close_game();
    }
}

// The player leaves the game through the in-game menu, then loads it again: the screens of the
// closed game go with it, while it is still there, and not when the next game starts.
TEST_F(Session, ClosingTheGameTakesItsScreensFirst)
{
    save_day_five();
    session->load_game(0);
    ASSERT_EQ(top(), "global_map");
    stack.pop_all_screens();
    session->close_game();
    EXPECT_EQ(fakes->game_at_map_end, std::vector<bool>{true});

    session->load_game(0);
    ASSERT_NE(session->game(), nullptr);
    EXPECT_EQ(top(), "global_map");
    EXPECT_EQ(fakes->game_at_map_end, std::vector<bool>{true}) << "nothing was left to drop";
}

TEST_F(Session, ClosingOrEndingTheSessionSavesTheRunningGame)
{
    session->start_mode("adventure");
    fakes->difficulty_done();
    session->game()->next_day();
    session->close_game();
    EXPECT_EQ(session->game(), nullptr);
    ASSERT_TRUE(fs::exists(autosave()));

    session->load_game(0);
    session->game()->next_day();
    const std::string path = autosave();
    session.reset();
    SavedGames store(paths.user_folder(ann->folder()));
    ASSERT_TRUE(store.load_autosave("adventure"));
    EXPECT_EQ(store.game()->day(), 2);
    EXPECT_EQ(store.autosave_path("adventure"), path);
}

TEST_F(Session, AFormerSaveIsCopiedOnceIntoTheProfileFolder)
{
    const fs::path former = root / "old" / ann->folder() / "adventure.game";
    const fs::path copied = root / "profiles" / ann->folder() / "adventure.game";
    write_file(former, "former");
    session->start(ann);
    EXPECT_EQ(read_file(copied), "former");
    write_file(former, "changed");
    session->start(ann);
    EXPECT_EQ(read_file(copied), "former") << "an existing copy is kept";

    session->start(nullptr);
    EXPECT_EQ(session->saved_games(), nullptr);
    session->start_mode("adventure");
    EXPECT_EQ(session->game(), nullptr) << "no profile, no game";
}

TEST_F(Session, TheReturnScreenReplacesTheWholeStack)
{
    FakeScreen menu(stack, "menu");
    session->set_return_screen(&menu);
    session->start_mode("adventure");
    session->show_saved_message();
    EXPECT_EQ(top(), "saved");
    session->return_to_screen();
    EXPECT_EQ(top(), "menu");
    stack.pop_screen();
    EXPECT_EQ(top(), "");
    session->set_return_screen(nullptr);
}

} // namespace
} // namespace tavok::sunvale
