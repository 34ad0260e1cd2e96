/*
 * Gives the farm tests a game to make farms in, and pests, power-ups and helpers whose behaviour a
 * test can set and count. TestPest, TestPowerUp and TestHelper implement the farm's interfaces
 * over public fields: a test sets flags such as ready or hungry, lets the farm run, and reads how
 * often it was called. FarmWorld prepares the storage images and the game. Its farm_of() writes a
 * location file and makes it current before asking for the farm, and pest_at() puts a pest on such
 * a farm.
 */
#pragma once

#include "../field/FieldWorld.h"
#include "../game/GameFixture.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farm/FarmHelper.h"
#include "sunvale/farm/FarmPest.h"
#include "sunvale/farm/FarmPowerUp.h"
#include "sunvale/game/Game.h"
#include "sunvale/motion/FieldPoints.h"
#include "tavok/random/Random.h"

#include <memory>
#include <string>
#include <vector>

namespace tavok::sunvale::farm_test
{

// A pest the test places and watches: a square click box around its position, a target mark
// it shows and hides, and the hits and steps it took.
class TestPest : public FarmPest
{
public:
    TestPest(std::string kind, math::Vector2<float> at) : kind_(std::move(kind)), at_(at) {}

    // No Bug stands behind this pest, so a caller has to make do with the FarmPest interface.
    Bug* as_bug() override { return nullptr; }
    const std::string& name() const override { return kind_; }
    const math::Vector2<float>& position() const override { return at_; }
    int click_radius() const override { return 20; }
    bool is_target_shown() const override { return target_shown; }
    const math::Point2<int>& target_offset() const override { return offset; }
    void show_new_target() override { target_shown = true; }
    void hide_target() override { target_shown = false; }
    // Logs the same product that it takes from life: damage 2 with multiplier 1.5 logs 3 and
    // leaves 997 of the 1000. Nothing stops at zero, so hits on a dead pest are logged too.
    void hit(float damage, float multiplier) override
    {
        hits.push_back(damage * multiplier);
        life -= damage * multiplier;
    }
    bool is_dead() const override { return life <= 0.0f; }
    bool has_left() const override { return left; }
    bool is_leaving() const override { return leaving; }
    void release_cells() override { ++releases; }
    void reserve_cells() override { ++reserves; }
    int exp() const override { return 7; }
    void calculate(float) override { ++steps; }
    void queue_hint() override { ++hints; }
    int draw_order() const override { return static_cast<int>(at_.y()); }
    void update(float) override {}
    void draw(Zest::Graphics*) override {}

    bool target_shown = false;
    math::Point2<int> offset{0, 0};
    std::vector<float> hits;
    float life = 1000.0f;
    bool left = false;
    bool leaving = false;
    int releases = 0;
    int reserves = 0;
    int steps = 0;
    int hints = 0;

private:
    std::string kind_;
    math::Vector2<float> at_;
};

// A power-up with a square of 40 pixels at its corner.
class TestPowerUp : public FarmPowerUp
{
public:
    explicit TestPowerUp(math::Point2<int> corner) : corner_(corner) {}
    void load_level() override { ++loads; }
    int level() const override { return level_value; }
    // Raises without a cap and reports success each time, so a limit seen in a test comes from the
    // caller.
    bool raise_level() override
    {
        ++level_value;
        return true;
    }
    void set_level(int level) override { level_value = level; }
    void update_state(float) override { ++steps; }
    bool hit_test(const math::Point2<int>& p) const override
    {
        // The left and top edges belong to the square, the right and bottom ones do not: from a
        // corner at 100 it covers 100 to 139.
        return p.x() >= corner_.x() && p.x() < corner_.x() + 40 && p.y() >= corner_.y() &&
               p.y() < corner_.y() + 40;
    }
    bool activate(const math::Point2<int>&) override
    {
        // A refused call is not counted, so activations holds the successful ones only.
        if (!ready)
            return false;
        ++activations;
        return true;
    }
    int cursor_kind() const override { return ready ? 2 : 0; }
    void reset() override { ++resets; }
    // Writing and reading both leave the stream untouched, so the two stay in step when a record
    // includes this power-up.
    void write(io::OStream&) const override {}
    void read_record(io::IStream&) override {}
    int draw_order() const override { return corner_.y(); }
    void update(float) override {}
    void draw(Zest::Graphics*) override {}

    int level_value = 1;
    bool ready = true;
    int loads = 0;
    int steps = 0;
    int activations = 0;
    int resets = 0;

private:
    math::Point2<int> corner_;
};

// A helper that stands where the test puts it and counts what is asked of it. Its answers follow
// the public fields; pour() does not clear hungry, which stays as the test left it.
class TestHelper : public FarmHelper
{
public:
    Helper* as_helper() override { return nullptr; }
    void calculate(float) override { ++steps; }
    const math::Vector2<float>& position() const override { return at; }
    int click_radius() const override { return 20; }
    // A 40 x 48 picture centred on where it stands.
    math::Rect<int> sight_box() const override
    {
        // At (400, 300) the box runs from (380, 276) to (420, 324).
        const math::Point2<int> middle = round_to_point(at);
        return {middle.x() - 20, middle.y() - 24, middle.x() + 20, middle.y() + 24};
    }
    bool is_selectable() const override { return clickable; }
    void select() override { ++clicks; }
    bool is_hungry() const override { return hungry; }
    void pour() override { ++waterings; }
    // True until the first whistle; a test has to set whistles back to 0 to allow another.
    bool can_whistle() const override { return whistles == 0; }
    void whistle() override { ++whistles; }
    void drop_target() override { ++dropped_targets; }
    int draw_order() const override { return 0; }
    void update(float) override {}
    void draw(Zest::Graphics*) override {}

    math::Vector2<float> at{400.0f, 300.0f};
    bool clickable = true;
    bool hungry = false;
    int steps = 0;
    int clicks = 0;
    int waterings = 0;
    int whistles = 0;
    int dropped_targets = 0;
};

// The skins and property managers, location files, and a game whose farms the test makes.
class FarmWorld : public field_test::FieldWorld
{
public:
    FarmWorld() : game(*skills)
    {
        tavok::srand(11);
        for (const char* unit : {"box_1", "box_2"})
            for (const char* picture : {"/storage", "/content", "/mask"})
                resources.add_image(std::string("root/product_storage/") + unit + picture, 20, 30);
        for (const char* unit : {"barrel_1", "barrel_2"})
            for (const char* picture : {"/barrel", "/water", "/mask"})
                resources.add_image(std::string("root/water_storage/") + unit + picture, 20, 30);
    }

    // The farm of a location file with the farm element's attributes and children, made current.
    Farm& farm_of(const std::string& attributes, const std::string& children = "")
    {
        // The attributes go into the tag as they are, so they must already be valid XML with their
        // quotes.
        const std::string name = location("<farm " + attributes + ">" + children + "</farm>");
        game.set_location(name);
        return *game.farm(name);
    }

    // A pest of the test on the farm.
    std::shared_ptr<TestPest> pest_at(Farm& farm, float x, float y)
    {
        // The caller shares the pest with the farm and can still read its counts after the farm
        // has let it go.
        auto pest = std::make_shared<TestPest>("beetle", math::Vector2<float>{x, y});
        farm.add_bug(pest);
        return pest;
    }

    // Declared before game because members are built in this order and the game's constructor is
    // given this document.
    const std::unique_ptr<lumo::xml::Document> skills = gametest::document("<character/>");
    Game game;
};

} // namespace tavok::sunvale::farm_test
