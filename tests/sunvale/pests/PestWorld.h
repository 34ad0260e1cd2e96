#pragma once

#include "../plants/PlantWorld.h"
#include "sunvale/pests/Bug.h"
#include "sunvale/pests/BugAnimationLibrary.h"
#include "sunvale/pests/PestField.h"
#include "zest/imagefile/Image.h"

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace tavok::sunvale::pest_test
{

// A farm for pests: the plants' test farm with a pest list it builds and steps as the farm
// does, the game's picture cache of its own, and logs of the looping sounds, drops and failures.
class TestPestFarm : public plant_test::BasicTestFarm<PestField>
{
public:
    explicit TestPestFarm(Game* owner) : BasicTestFarm(owner) {}
    ~TestPestFarm() override { bugs.clear(); }

    float bug_speed_factor() const override { return speed_factor; }
    BugAnimationLibrary& bug_animations() override { return animations; }
    int play_looped_sound(const std::string& name) override
    {
        looped.push_back(name);
        playing.push_back(++last_handle);
        return last_handle;
    }
    void stop_sound(int handle) override
    {
        stopped.push_back(handle);
        playing.erase(std::remove(playing.begin(), playing.end(), handle), playing.end());
    }
    std::shared_ptr<Bug> create_bug(const std::string& name, const math::Point2<int>& position) override
    {
        try
        {
            auto bug = std::make_shared<Bug>(
                name,
                math::Vector2<float>{static_cast<float>(position.x()), static_cast<float>(position.y())},
                this);
            bug->init();
            bugs.push_back(bug);
            return bug;
        }
        catch (const std::exception&)
        {
            failures.push_back("Can't init bug: " + name);
            return nullptr;
        }
    }
    void remove_bug(Bug* bug) override
    {
        const auto found =
            std::find_if(bugs.begin(), bugs.end(), [bug](const auto& b) { return b.get() == bug; });
        if (found != bugs.end())
            bugs.erase(found);
    }
    void drop_bug_items(const std::vector<std::string>& names, const math::Point2<int>& point) override
    {
        for (const std::string& name : names)
            drops.push_back("item " + name + " at " + std::to_string(point.x()) + "," +
                            std::to_string(point.y()));
    }
    void drop_bug_prizes(float prize_k, const math::Point2<int>&, bool all) override
    {
        drops.push_back("prize " + std::to_string(prize_k) + (all ? " all" : " one"));
    }
    // The farm's pest step: the dead and the gone leave the list, the others step.
    void step_bugs(float dt)
    {
        for (auto it = bugs.begin(); it != bugs.end();)
        {
            if ((*it)->is_dead() || (*it)->has_left())
                it = bugs.erase(it);
            else
                (*it++)->calculate(dt);
        }
    }

    float speed_factor = 1.0f;
    BugAnimationLibrary animations;
    std::list<std::shared_ptr<Bug>> bugs;
    std::vector<std::string> looped;
    std::vector<int> playing;
    std::vector<int> stopped;
    std::vector<std::string> failures;
    std::vector<std::string> drops;

private:
    int last_handle = 0;
};

// The plants' world (a game with a seeded generator, the plant kind "rose" bearing "petal" and
// "bud") with the target mark and the mole's picture in the skin, and a pest farm; pictures of
// pests are handed to the farm's cache as if a loading thread had decoded them.
class PestWorld : public plant_test::PlantWorld
{
public:
    // Without the mark, every pest fails its set-up.
    explicit PestWorld(bool with_target_mark = true) : field(&game)
    {
        if (with_target_mark)
            resources.add_image("root/bug/target", 25, 25, 0xFFFF0000);
        resources.add_image("root/krot/arrive", 40, 30, 0xFF806040);
    }

    // Settings of a pest kind.
    void pest_kind(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values)
    {
        for (const auto& [key, value] : values)
            put(common_manager, "root/bugs/" + name, key, value);
    }
    // A picture of width x height for each direction of an animation kind of the pest.
    void pictures(const std::string& bug, const std::string& kind, int width, int height)
    {
        for (const char* direction : {"up", "right_up", "right", "right_down", "down"})
            field.animations.decoded().put("data/bugs/" + bug + "/" + kind + "/" + direction,
                                           std::make_unique<ImageLib::Image>(width, height));
    }
    std::shared_ptr<Bug> bug_at(const std::string& name, float x, float y)
    {
        return field.create_bug(name, {static_cast<int>(x), static_cast<int>(y)});
    }

    // A ridge with a young rose of full life.
    Vegetation& planted_ridge(const math::Point2<int>& top_left)
    {
        Ridge& ridge = field.add_ridge(top_left);
        return *field.plant(ridge, "rose");
    }

    TestPestFarm field;
};

} // namespace tavok::sunvale::pest_test
