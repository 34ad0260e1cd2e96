#pragma once

#include "../farm/FarmWorld.h"
#include "platform/system/Clock.h"
#include "sunvale/game/GameEventsListener.h"
#include "sunvale/game/SkillInfo.h"
#include "sunvale/helper/Helper.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"

#include <memory>
#include <string>

namespace tavok::sunvale::helper_test
{

class HelperEvents : public GameEventsListener
{
public:
    void on_helper_hungry(Helper*) override { ++hungry; }
    void on_helper_starved(Helper*) override { ++refills; }
    void on_bug_killed(Bug*) override { ++kills; }
    void on_vegetation_poured(Vegetation*, bool by_player) override { pours.push_back(by_player); }

    int hungry = 0;
    int refills = 0;
    int kills = 0;
    std::vector<bool> pours;
};

// A job the test lays out: a path of cells that never ends by itself.
class PathTarget : public HelperTarget
{
public:
    explicit PathTarget(NodePath cells) { path_ = std::move(cells); }
};

// A farm on a fake clock with one bed at (400, 300) and no pests; the helper the test attaches.
class HelperWorld : public farm_test::FarmWorld
{
public:
    HelperWorld()
    {
        platform::set_clock(&clock);
        tavok::srand(5);
        const std::string name = location(R"(<farm time="600"/>)");
        const std::string beds = "root/locations/" + name + "/farm/ridges/at_start";
        put(common_manager, beds, "ridges_count", "1");
        put(common_manager, beds + "/ridge_1", "position", "400; 300");
        put(common_manager, "root/vegetations/rose", "hunger_min", "2");
        put(common_manager, "root/vegetations/rose", "hunger_max", "2");
        game.set_location(name);
        farm = game.farm(name).get();
        game.events().add_listener(&events);
    }
    ~HelperWorld()
    {
        game.events().remove_listener(&events);
        helper.reset();
        platform::set_clock(nullptr);
    }

    // Sets a helper setting and makes the helper anew, so that it reads it.
    void setting(const std::string& key, const std::string& value)
    {
        put(common_manager, "root/common/helper", key, value);
    }

    Helper& attached(float x = 100.0f, float y = 100.0f)
    {
        helper = std::make_shared<Helper>();
        helper->attach(farm);
        place(x, y);
        return *helper;
    }

    // Moves the attached helper to the point with its cells.
    void place(float x, float y)
    {
        helper->release_cells();
        helper->position() = {x, y};
        helper->reserve_cells();
    }

    // A rose on the bed, thirsty after its first growth step.
    Vegetation& thirsty_rose()
    {
        auto rose = std::make_shared<Vegetation>();
        rose->change_to("rose");
        EXPECT_TRUE(farm->plant_on_free_ridge(rose));
        rose->restart();
        rose->grow(0.6f);
        rose->grow(0.6f);
        EXPECT_TRUE(rose->is_hungry());
        return *rose;
    }

    void raise_skill(const std::string& skill, int levels)
    {
        SkillInfo info;
        info.name = skill;
        for (int i = 0; i < levels; ++i)
            game.skills().raise(info);
    }

    // Steps of the helper alone, the clock moving with them.
    void run(Helper& h, float seconds, float dt = 0.032f)
    {
        for (float t = 0.0f; t < seconds; t += dt)
        {
            clock.advance_ms(static_cast<uint32_t>(dt * 1000.0f + 0.5f));
            h.calculate(dt);
        }
    }

    platform::FakeClock clock{1000};
    Farm* farm = nullptr;
    HelperEvents events;
    std::shared_ptr<Helper> helper;
};

} // namespace tavok::sunvale::helper_test
