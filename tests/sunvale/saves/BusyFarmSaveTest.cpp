/*
 * Saves a farm caught in the middle of a day, loads it and checks that nothing was lost. The
 * fixture puts made-up data for one plant, one pest and one location into the property manager,
 * fixes the clock and the random seed, and then fetches the farm from a new game. The test plants,
 * lets time run and kills a snail, and asserts that the scene really holds what it wants to
 * compare. state_of() then turns the played and the loaded game into texts that must be equal, and
 * a further load and save must give the same bytes.
 */
#include "../farm/FarmWorld.h"
#include "../game/SavedGame.h"
#include "lumo/spots/ZeroPadded.h"
#include "platform/system/Clock.h"
#include "sunvale/field/Controller.h"
#include "sunvale/field/DropBugPrizeController.h"
#include "sunvale/field/DropProductController.h"
#include "sunvale/field/ProductStorage.h"
#include "sunvale/field/WaterStorage.h"
#include "sunvale/helper/Helper.h"
#include "sunvale/helper/HelperBrain.h"
#include "sunvale/items/DroppedItem.h"
#include "sunvale/items/Product.h"
#include "sunvale/items/Water.h"
#include "sunvale/pests/Bug.h"
#include "sunvale/pests/BugArriver.h"
#include "sunvale/plants/FlyingProduct.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"

#include <gtest/gtest.h>
#include <sstream>
#include <typeinfo>

namespace tavok::sunvale
{
namespace
{

// A farm in the middle of a day with everything at once: plants young, thirsty, bearing and
// bitten, products hanging, falling and lying, snails walking and biting, the helper on a job,
// a prize falling from a killed snail, both storages partly full.
class BusyFarmSave : public testing::Test, protected farm_test::FarmWorld
{
protected:
    BusyFarmSave()
    {
        // The clock is replaced before the farm is fetched, so that its time moves only when run()
        // advances it.
        platform::set_clock(&clock);
        // A fixed seed makes the draws from this generator repeat, so the asserts on the scene
        // meet the same scene in each run.
        tavok::srand(23);
        resources.add_image("root/bug/target", 25, 25);
        kind("rose", {{"hunger_min", "4"},
                      {"hunger_max", "6"},
                      {"min_product_delay", "1"},
                      {"max_product_delay", "2"},
                      {"life", "40"}});
        // Two nodes, offset 10 to either side, each offer one petal with probability 1, so which
        // product comes is not left to chance.
        put(common_manager, "root/vegetations/rose/nodes", "nodes_count", "2");
        for (int node = 1; node <= 2; ++node)
        {
            const std::string path = "root/vegetations/rose/nodes/node_" + std::to_string(node);
            put(common_manager, path, "offset", node == 1 ? "-10; -30" : "10; -30");
            put(common_manager, path, "available_products", "1");
            put(common_manager, path + "/product_1", "product", "petal");
            put(common_manager, path + "/product_1", "probability", "1");
        }
        put(common_manager, "root/products/petal", "price", "3");
        resources.add_image("root/products/petal", 10, 8);
        resources.add_image("root/vegetations/rose", 40, 50);
        for (const auto& [key, value] :
             std::vector<std::pair<const char*, const char*>>{{"life", "3"}, {"exp", "4"}, {"speed", "60"}})
            put(common_manager, "root/bugs/snail", key, value);

        name = location(R"(<farm time="600">
            <product_storage><place object="box_1" position="640,188" progress_height="38" capacity="6" price="0"/>
              <place object="box_2" position="700,188" progress_height="38" capacity="6" price="0"/></product_storage>
            <water_storage><place object="barrel_1" position="40,188" progress_height="38" capacity="5" price="0"/>
              <place object="barrel_2" position="90,188" progress_height="38" capacity="5" price="0"/></water_storage>
            </farm>)");
        const std::string beds = "root/locations/" + name + "/farm/ridges/at_start";
        put(common_manager, beds, "ridges_count", "5");
        // The beds stand at x 120, 240, 360, 480 and 600: one more than the test plants, so an
        // empty ridge is saved too.
        for (int i = 1; i <= 5; ++i)
            put(common_manager, beds + "/ridge_" + std::to_string(i), "position",
                std::to_string(120 * i) + "; 300");
        const std::string plan = "root/locations/" + name + "/bug_arriver";
        for (int i = 1; i <= 4; ++i)
            put(common_manager, plan + "/arrive_positions", "pos_" + std::to_string(i),
                std::to_string(150 * i) + "; 420");
        put(common_manager, plan, "waves_count", "3");
        // Wave keys are padded to five digits, so i = 1 gives "waves/wave.00001". Each wave is one
        // group of three snails, enough to kill one and still have two walking.
        for (int i = 1; i <= 3; ++i)
        {
            const std::string wave = plan + "/waves/wave." + lumo::format_zero_padded_5(i);
            put(common_manager, wave, "groups_count", "1");
            put(common_manager, wave + "/group.00001", "bugs", "snail; snail; snail");
            put(common_manager, wave + "/group.00001", "delay", "1");
        }
        put(common_manager, "root/locations/" + name + "/farm/prizes_set", "prizes_count", "1");
        put(common_manager, "root/locations/" + name + "/farm/prizes_set/prize.00001", "prizes", "coin");
        // The location is entered only after its data are in the manager, so that whatever the
        // farm reads when it is made is there. The fixture keeps a plain pointer and relies on the
        // game to hold the farm.
        played.set_location(name);
        farm = played.farm(name).get();
    }
    ~BusyFarmSave() override
    {
        // The farm and the helper are let go while the fake clock is still installed. The clock is
        // then uninstalled here, before the members are destroyed, so that the platform keeps no
        // pointer to a clock that is gone.
        played.leave_farm();
        played.set_helper(nullptr);
        platform::set_clock(nullptr);
    }

    void kind(const std::string& plant, const std::map<std::string, std::string>& values)
    {
        for (const auto& [key, value] : values)
            put(common_manager, "root/vegetations/" + plant, key, value);
    }

    // Moves the fake clock and the farm together in steps of 100 ms, so that code reading the
    // clock and code given the time step see the same time pass. As t adds up 0.1f with rounding,
    // a run may be one step off from seconds times ten.
    void run(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.1f)
        {
            clock.advance_ms(100);
            farm->update(0.1f);
        }
    }

    // Four calls on five ridges leave one to spare. Without a free ridge the expectation fails,
    // but the rose is still restarted and returned.
    std::shared_ptr<Vegetation> plant()
    {
        auto rose = std::make_shared<Vegetation>();
        rose->change_to("rose");
        EXPECT_TRUE(farm->plant_on_free_ridge(rose));
        rose->restart();
        return rose;
    }

    // A product falling from the point to the point below it, or lying there already.
    void drop_product(const math::Point2<int>& at, bool landed)
    {
        auto product = std::make_shared<Product>();
        product->load("petal");
        // The fall starts 60 above its end: for {200, 520} it begins at {200, 460}. Finishing the
        // controller at once makes a product that already lies there.
        auto controller = std::make_shared<DropProductController>(math::Point2<int>{at.x(), at.y() - 60}, at);
        if (landed)
            controller->finish();
        // The cells are reserved around the landing point and not the start, so a product still in
        // the air already holds its place on the way map.
        farm->add_flying_product(std::make_shared<FlyingProduct>(farm->way_map().reserve_around(at, 25),
                                                                 controller, product, nullptr));
    }

    // What the saved game holds of the farm, one line per thing, in a fixed order. Not in it: the
    // pop-in of a new product, the pests' and the helper's next steps (they look again), and where
    // a drop is in the air (a drop read back has landed).
    static std::string state_of(Farm& of, const Game& owner)
    {
        // Floating values are printed with the stream's default six significant digits, so a
        // difference smaller than that does not show in the text.
        std::ostringstream s;
        s << "day " << of.day_count() << " left " << of.time_left() << " of " << of.day_length() << "\n";
        for (const std::shared_ptr<Ridge>& ridge : of.ridges())
        {
            s << "ridge " << ridge->position().x() << "," << ridge->position().y();
            // A ridge without a plant prints its position alone, so a plant lost or put on another
            // bed changes the text.
            if (const Vegetation* plant = ridge->vegetation())
            {
                s << " " << plant->name() << " life " << plant->life() << " hunger " << plant->hunger()
                  << (plant->is_hungry() ? " thirsty" : "") << (plant->is_dead() ? " dead" : "") << " timer "
                  << plant->product_timer() << " pours " << plant->pours_left();
                for (const std::shared_ptr<Product>& product : plant->products().product_list())
                    s << " [" << product->name() << "]";
            }
            s << "\n";
        }
        for (const std::shared_ptr<FarmPest>& pest : of.bugs())
        {
            // as_bug() may give null; such a pest is compared by name and position only.
            const Bug* bug = pest->as_bug();
            s << "pest " << pest->name() << " at " << pest->position().x() << "," << pest->position().y();
            if (bug)
                s << " life " << bug->life() << " leaving " << bug->is_leaving() << " stolen '"
                  << bug->stolen_product() << "'";
            s << "\n";
        }
        s << "wave " << of.bug_arriver().current_wave() << " queued " << of.bug_arriver().queue().size()
          << "\n";
        // The reservation is part of the text, so a load has to bring back the same one and not
        // just any free cells.
        for (const std::shared_ptr<FlyingProduct>& flying : of.flying_products())
            s << "product " << flying->product()->name() << " cells " << flying->reservation() << "\n";
        for (const auto& [key, item] : of.dropped_items())
            s << "dropped " << key << " " << item->name() << "\n";
        for (const std::shared_ptr<Controller>& controller : of.controllers().controllers())
        {
            // typeid on a reference to the object gives the type it really has, so a controller
            // read back as another kind changes the text.
            const Controller& kind = *controller;
            s << "controller " << typeid(kind).name() << "\n";
        }
        s << "boxes " << of.product_storage().unit_count() << " filled " << of.product_storage().fill()
          << " barrels " << of.water_storage().unit_count() << " filled " << of.water_storage().fill()
          << " water " << of.water_held() << "\n";
        s << "reservations " << of.way_map().reservations().size() << "\n";
        if (const Helper* helper = owner.helper().get())
        {
            s << "helper at " << helper->position().x() << "," << helper->position().y() << " hunger "
              << helper->hunger() << " on farm " << (helper->farm() != nullptr) << "\n";
        }
        s << "gold " << owner.gold() << " experience " << owner.experience() << "\n";
        return s.str();
    }

    // Members are initialised in the order they are declared, so sword_known has to stay above
    // played for know_start_weapon() to run before the new game is made.
    platform::FakeClock clock{1000};
    const bool sword_known = gametest_saved::know_start_weapon();
    // A new game: only a new one has the holder that a saved game needs.
    Game played{"adventure", *skills};
    std::string name;
    Farm* farm = nullptr;
};

TEST_F(BusyFarmSave, ABusyFarmComesBackEqualAndSavesToTheSameBytes)
{
    farm->close_day();
    farm->prepare_day();
    for (int i = 0; i < 3; ++i)
        farm->inventory()->add_item(std::make_shared<Water>());
    played.set_difficult(casual);
    played.set_helper(std::make_shared<Helper>());
    played.enter_farm();

    // Plants of every age: the first bears, the next grow, the last is new.
    plant();
    // The runs add up: the first rose is 6 + 3 + 1 = 10 seconds old at the save, the second 4, the
    // third 1, and the fourth has had no update at all.
    run(6.0f);
    plant();
    run(3.0f);
    plant();
    run(1.0f);
    plant();
    drop_product({200, 520}, false);
    drop_product({520, 520}, true);

    // A snail killed by the player drops its prize, which is still falling when the game is saved.
    ASSERT_TRUE(farm->has_bugs());
    // Holding the snail by shared pointer keeps it readable in the loop and the assert below, even
    // if the farm drops it when it dies.
    const std::shared_ptr<FarmPest> victim = farm->bugs().front();
    // Adding 0.5 before the cast rounds a positive coordinate to the nearest pixel: 149.7 gives
    // 150, where the cast alone would give 149. The loop stops at the death, or after five clicks.
    for (int i = 0; i < 5 && !victim->is_dead(); ++i)
        farm->on_click({static_cast<int>(victim->position().x() + 0.5f),
                        static_cast<int>(victim->position().y() + 0.5f)});
    ASSERT_TRUE(victim->is_dead());

    // Taken after the last click, with no run() in between or afterwards, so the saved game and
    // this text describe the same moment.
    const std::string before = state_of(*farm, played);
    SCOPED_TRACE(before);
    // These asserts test the scene, not the saving. Without them a change in the data or the
    // timing could leave the farm nearly empty, and two equal texts would prove little.
    ASSERT_NE(played.helper()->brain().target(), nullptr) << "the helper is on a job";
    ASSERT_GE(farm->bugs().size(), 2u) << "snails walk";
    ASSERT_FALSE(farm->dropped_items().empty()) << "a prize is out";
    bool prize_falling = false;
    for (const std::shared_ptr<Controller>& controller : farm->controllers().controllers())
    {
        const Controller& kind = *controller;
        prize_falling |= typeid(kind) == typeid(DropBugPrizeController) && !controller->is_finished();
    }
    ASSERT_TRUE(prize_falling);
    ASSERT_EQ(farm->flying_products().size(), 2u);
    ASSERT_GT(farm->water_held(), 0);
    ASSERT_LT(farm->water_held(), farm->water_capacity());
    // Each planted ridge raises one of the two counters, by whether products hang on its plant; an
    // empty ridge raises neither. Both must end above zero, so that the save holds plants with
    // products and plants without.
    int bearing = 0;
    int bare = 0;
    for (const std::shared_ptr<Ridge>& ridge : farm->ridges())
        if (ridge->vegetation())
            ++(ridge->vegetation()->has_products() ? bearing : bare);
    ASSERT_GT(bearing, 0);
    ASSERT_GT(bare, 0);

    const std::unique_ptr<Game> loaded =
        gametest_saved::load_game(gametest_saved::save_game(played), *skills);
    ASSERT_NE(loaded->farm(name), nullptr);
    Farm& loaded_farm = *loaded->farm(name);
    EXPECT_EQ(state_of(loaded_farm, *loaded), before) << "equal, thing by thing";
    // state_of() leaves out whether a drop is still falling, so the landing is checked on its own:
    // of the two products, one was in the air when the game was saved.
    for (const std::shared_ptr<FlyingProduct>& flying : loaded_farm.flying_products())
        EXPECT_TRUE(flying->has_landed());
    for (const std::shared_ptr<Controller>& controller : loaded_farm.controllers().controllers())
        EXPECT_TRUE(controller->is_finished()) << "the prize lies where it was falling to";

    // The bytes compared are those of the loaded game, where the drops have landed, and not those
    // of the played one, where two things were still falling.
    const std::string bytes = gametest_saved::save_game(*loaded);
    const std::unique_ptr<Game> again = gametest_saved::load_game(bytes, *skills);
    EXPECT_EQ(state_of(*again->farm(name), *again), before);
    EXPECT_EQ(gametest_saved::save_game(*again), bytes) << "saved again, the same bytes";
}

} // namespace
} // namespace tavok::sunvale
