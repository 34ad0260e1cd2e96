/*
 * Gives pests a field to live on without a running game: the base supplies the grid and the
 * plants' services, and the constructor adds one ridge with a rose and occupies its rectangle in
 * that grid. Pests enter through create_bug, which ties each to this field and lists it in bugs;
 * step then advances the list and drops the finished ones. Sounds, dropped items and prizes go
 * nowhere.
 */
#pragma once

// A farm for the pests' harnesses: a field-sized grid with one planted ridge, no game, no
// pictures; pests it creates join its list. Property data is installed by the harness.
#include "FuzzPlantField.h"
#include "sunvale/field/Obstacle.h"
#include "sunvale/pests/Bug.h"
#include "sunvale/pests/BugAnimationLibrary.h"
#include "sunvale/pests/PestField.h"
#include "sunvale/plants/Vegetation.h"

#include <algorithm>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace fuzzpests
{

using namespace tavok::sunvale;

class FuzzPestField : public fuzzfield::FuzzPlantField<PestField>
{
public:
    FuzzPestField()
    {
        auto ridge =
            std::make_shared<Ridge>(tavok::math::Point2<int>{400, 300}, tavok::math::Dimensions2<int>{60, 40},
                                    std::make_shared<Obstacle>(), "");
        // The corner is the ridge's point less half its size: 400 - 60 / 2 = 370 and 300 - 40 / 2
        // = 280.
        way_map().occupy_rect({370, 280}, {60, 40});
        auto plant = std::make_shared<Vegetation>();
        plant->change_to("rose");
        ridge->set_vegetation(plant);
        plant->set_ridge(ridge.get());
        ridge->set_installed(true);
        ridges_.push_back(ridge);
    }
    // Members are destroyed in reverse order, so animations_ would go before bugs; clearing the
    // list here releases its pests while the library and this class's overrides still exist.
    ~FuzzPestField() override { bugs.clear(); }

    float bug_speed_factor() const override { return 1.0f; }
    BugAnimationLibrary& bug_animations() override { return animations_; }
    int play_looped_sound(const std::string&) override { return 1; }
    void stop_sound(int) override {}
    std::shared_ptr<Bug> create_bug(const std::string& name,
                                    const tavok::math::Point2<int>& position) override
    {
        try
        {
            auto bug = std::make_shared<Bug>(name,
                                             tavok::math::Vector2<float>{static_cast<float>(position.x()),
                                                                         static_cast<float>(position.y())},
                                             this);
            // Runs before the pest is listed, so one whose set-up throws never enters bugs and the
            // caller gets null.
            bug->init();
            bugs.push_back(bug);
            return bug;
        }
        catch (const std::exception&)
        {
            return nullptr;
        }
    }
    void remove_bug(Bug* bug) override
    {
        bugs.remove_if([bug](const auto& b) { return b.get() == bug; });
    }
    void drop_bug_items(const std::vector<std::string>&, const tavok::math::Point2<int>&) override {}
    void drop_bug_prizes(float, const tavok::math::Point2<int>&, bool) override {}

    // The farm's pest step.
    void step(float dt)
    {
        for (auto it = bugs.begin(); it != bugs.end();)
        {
            // The check comes before the move, so a pest that dies or leaves during calculate is
            // dropped here one step later.
            if ((*it)->is_dead() || (*it)->has_left())
                it = bugs.erase(it);
            else
                (*it++)->calculate(dt);
        }
    }

    std::list<std::shared_ptr<Bug>> bugs;

private:
    BugAnimationLibrary animations_;
};

} // namespace fuzzpests
