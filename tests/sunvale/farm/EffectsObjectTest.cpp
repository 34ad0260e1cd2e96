/*
 * Flies farm effects in fixed time steps and compares the place and settings of their particle
 * emitter with values worked out by hand. The fixture writes a small binary settings file to disk
 * and serves pictures from memory; a test then registers an effect kind in the shared properties,
 * builds the effect, sets its two end points and steps it. Registration has to come first, because
 * an effect built for an unregistered kind gets no emitter. The last test checks which storage box
 * an effect heads for.
 */
#include "sunvale/farm/EffectsObject.h"

#include "../field/FieldWorld.h"
#include "lumo/particles/ParticleEmitter.h"
#include "sunvale/field/ProductStorage.h"

#include <bit>
#include <filesystem>
#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

// The effect kinds' settings in the common skin: a picture and a particle settings file that
// emits for ever with the given start and end sizes.
class EffectsObjectTest : public testing::Test, protected field_test::FieldWorld
{
protected:
    EffectsObjectTest()
    {
        add_file_image("data/effects_test_spark", 4, 4);
        lumo::common_skin()->set_image_loader(
            [this](const std::string& path) -> std::shared_ptr<Zest::Image>
            {
                const auto found = files.find(path);
                return found == files.end() ? nullptr : found->second;
            });
        if (!std::filesystem::exists("data"))
        {
            // Only a directory made here may be removed at the end, so its making is remembered.
            std::filesystem::create_directory("data");
            made_data_ = true;
        }
        // The buffer starts as zeros, so a setting not written below reads as 0. The shifts store
        // each float lowest byte first, whatever the byte order of the machine.
        std::string bytes(128, '\0');
        const auto f32 = [&bytes](std::size_t at, float value)
        {
            const uint32_t bits = std::bit_cast<uint32_t>(value);
            for (int i = 0; i < 4; ++i)
                bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(bits >> (8 * i));
        };
        bytes[4] = 50; // emission
        f32(8, -1);    // endless
        f32(12, 1);    // particle life
        f32(16, 1);
        f32(44, 250);  // gravity_max
        f32(64, 0.8f); // size_start
        f32(68, 0.2f); // size_end
        std::ofstream(psi_file_, std::ios::binary) << bytes;
    }
    ~EffectsObjectTest() override
    {
        // The file goes first because a directory can be removed only when empty. If it still
        // holds something, the error code takes the failure, so nothing is thrown from the
        // destructor.
        std::filesystem::remove(psi_file_);
        std::error_code ignored;
        if (made_data_)
            std::filesystem::remove("data", ignored);
    }

    void kind(const std::string& name, const std::string& time, const std::string& k)
    {
        const std::string node = "root/effects/" + name;
        put(common_manager, node, "time", time);
        put(common_manager, node, "interpolator_k", k);
        put(common_manager, node, "part_path", "root/effect_parts/");
        put(common_manager, node + "/particles", "path", "effects_test_spark");
        // Picture and settings file are both named relative to the data folder, so the five
        // characters of "data/" are cut off.
        put(common_manager, node + "/particles", "psi", psi_file_.substr(5));
    }

    // The process id keeps test processes that run side by side from overwriting or deleting each
    // other's file.
    const std::string psi_file_ = "data/effects_test_" + std::to_string(getpid()) + ".psi";
    bool made_data_ = false;
};

TEST_F(EffectsObjectTest, FliesTheCurveAndShrinksItsNewParticlesByKind)
{
    kind("product", "1.0", "30");
    kind("prizes", "1.0", "30");
    EffectsObject product("product");
    EffectsObject prizes("prizes");
    for (EffectsObject* effect : {&product, &prizes})
    {
        ASSERT_TRUE(effect->emitter());
        effect->set_points({100, 300}, {500, 100});
    }
    EXPECT_EQ(product.draw_order(), 710);
    // Halfway along the straight line is (300, 200); the k of 30 bends the flight by 30 to the
    // right and 30 up.
    const math::Vector2<float> middle = product.position_at(0.5f);
    EXPECT_NEAR(middle.x(), 330.0f, 0.01f);
    EXPECT_NEAR(middle.y(), 170.0f, 0.01f);

    for (EffectsObject* effect : {&product, &prizes})
        effect->update(0.5f);
    // Half the flight is over, so half of each size is left: 0.8 becomes 0.4 and 0.2 becomes 0.1.
    // The prizes kind adds 0.4 to the same value.
    EXPECT_NEAR(product.emitter()->settings().size_start, 0.4f, 1e-5f);
    EXPECT_NEAR(product.emitter()->settings().size_end, 0.1f, 1e-5f);
    EXPECT_NEAR(product.emitter()->position().x(), 330.0f, 0.01f) << "the emitter follows the curve";
    EXPECT_NEAR(prizes.emitter()->settings().size_start, 0.8f, 1e-5f) << "0.4 + 0.4";

    // This second half step completes the flight time of 1.0, where the shrinking factor reaches 0
    // and only the added 0.4 of the prizes is left.
    for (EffectsObject* effect : {&product, &prizes})
        effect->update(0.5f);
    EXPECT_NEAR(product.emitter()->settings().size_start, 0.0f, 1e-5f) << "arrives with sizes near 0";
    EXPECT_GE(prizes.emitter()->settings().size_end, 0.4f) << "prizes keep at least 0.4";
    EXPECT_NEAR(product.emitter()->position().x(), 500.0f, 0.01f);

    // Both steps lie beyond the flight time, so they would carry the emitter past (500, 100) if
    // the curve were still followed.
    product.update(0.001f);
    product.update(0.5f);
    EXPECT_TRUE(product.has_arrived());
    EXPECT_NEAR(product.emitter()->position().x(), 500.0f, 0.01f) << "after arrival the emitter stays";
    EXPECT_GT(product.emitter()->particle_count(), 0) << "its particles live on";
}

TEST_F(EffectsObjectTest, WaterFallsLessAsItArrivesAndAPictureByNameReplacesTheEmitter)
{
    kind("water", "2.0", "0");
    EffectsObject water("water");
    water.set_points({0, 0}, {100, 0});
    // The file's 250 shows up as 2.5 before the first step. After 0.5 of the 2.0 flight time it is
    // down to 1.5.
    EXPECT_NEAR(water.emitter()->settings().gravity_max, 2.5f, 1e-5f);
    water.update(0.5f);
    EXPECT_NEAR(water.emitter()->settings().gravity_max, 1.5f, 1e-5f);

    kind("product", "1.0", "0");
    EffectsObject product("product");
    // The emitter's address is kept to tell a replaced emitter from one that was left alone.
    const lumo::ParticleEmitter* first = product.emitter();
    product.set_particle_image("no_such_product");
    EXPECT_EQ(product.emitter(), first) << "a name without a picture changes nothing";
    add_file_image("root/effect_parts/carrot", 8, 8);
    product.set_particle_image("carrot");
    EXPECT_NE(product.emitter(), first);

    // The data names its folders without the closing separator.
    put(common_manager, "root/effects/product", "part_path", "root/effect_parts");
    // The kind's folder was changed above, before this effect is built. Folder and name must still
    // join to root/effect_parts/carrot.
    EffectsObject joined("product");
    const lumo::ParticleEmitter* plain = joined.emitter();
    joined.set_particle_image("carrot");
    EXPECT_NE(joined.emitter(), plain);
}

TEST_F(EffectsObjectTest, AnUnknownKindHasArrivedAfterOneStep)
{
    EffectsObject effect("no_such_kind");
    EXPECT_FALSE(effect.emitter());
    effect.set_points({10, 20}, {30, 40});
    // Without a registered kind there is no flight time to wait for, so even this short step ends
    // the flight.
    effect.update(0.01f);
    EXPECT_TRUE(effect.has_arrived());
    EXPECT_EQ(effect.draw_order(), 450);
}

TEST_F(EffectsObjectTest, AStorageEffectEndsAtTheUnitTheCountReaches)
{
    field_test::TestFarm farm;
    resources.add_image("root/product_storage/box_1/storage", 20, 30);
    resources.add_image("root/product_storage/box_2/storage", 20, 30);
    for (const char* part : {"/content", "/mask"})
        for (const char* box : {"box_1", "box_2"})
            resources.add_image(std::string("root/product_storage/") + box + part, 20, 30);
    ProductStorage boxes(&farm);
    EXPECT_FALSE(storage_effect_target(boxes, 1, 0)) << "no unit in use";
    boxes.add_place("box_1", {100, 50}, 30, 3, 10);
    boxes.add_place("box_2", {200, 50}, 30, 3, 10);
    // Both boxes are put into use; until then the places exist but offer no target.
    boxes.add_unit();
    boxes.add_unit();
    struct Case
    {
        int count;
        int spare;
        float x;
    };
    // Each box holds 3. Counts 1 to 3 end at the first box and 4 at the second, while 9 exceeds
    // the total of 6 and stays at the last. Spare items are taken off first: 4 less 1 is 3, the
    // first box, and 5 less 1 is 4, the second. The x of 110 is the box's 100 plus half its
    // picture width of 20.
    for (const Case& c : {Case{1, 0, 110}, Case{3, 0, 110}, Case{4, 0, 210}, Case{9, 0, 210}, Case{4, 1, 110},
                          Case{5, 1, 210}})
    {
        const std::optional<math::Vector2<float>> target = storage_effect_target(boxes, c.count, c.spare);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->x(), c.x) << c.count << " items, " << c.spare << " to spare";
        EXPECT_EQ(target->y(), 50.0f);
    }
}

} // namespace
} // namespace tavok::sunvale
