/*
 * Checks how a farm's field is ordered and drawn, and how its well, its dial and the holder of its
 * controls behave. The fixture registers the pictures, then a test builds a farm from XML, adds
 * its objects and calls create_controls with the fixture's parent. After that field_control()
 * answers, and the test reads either sorted_objects(), which gives the order of drawing, or the
 * pixels that on_draw leaves in a memory image. The well's state goes out and back through
 * FarmRecord. ControlsHolder is tested by itself, without a farm.
 */
#include "../farm/FarmWorld.h"
#include "../field/FieldStreams.h"
#include "lumo/config/GlobalConfig.h"
#include "lumo/events/KeyPressEvent.h"
#include "lumo/spots/BasicSpot.h"
#include "sunvale/farm/FarmRecord.h"
#include "sunvale/farmscreens/ControlsHolder.h"
#include "sunvale/farmscreens/FieldControl.h"
#include "sunvale/farmscreens/WellControl.h"
#include "sunvale/farmscreens/WhetherTimeControl.h"
#include "sunvale/field/DropProductController.h"
#include "sunvale/field/Obstacle.h"
#include "sunvale/helper/Helper.h"
#include "sunvale/items/DroppedItem.h"
#include "sunvale/items/Product.h"
#include "sunvale/plants/FlyingProduct.h"
#include "tavok/properties/TempFiles.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

// A farm of the test's location with the well's and the dial's pictures, and a screen-sized
// parent for its controls.
class FieldViewTest : public testing::Test, protected farm_test::FarmWorld
{
protected:
    FieldViewTest()
    {
        // The middle part of the path is the name that the tests give to create_well_control, so a
        // well under another name would need its own three pictures. The grey is opaque: its alpha
        // is FF.
        for (const char* picture : {"/pail", "/water", "/mask"})
            resources.add_image(std::string("root/pail_1") + picture, 20, 20, 0xFF808080u);
        for (const char* name :
             {"back", "fore", "small_back", "small_fore", "pointer", "normal", "sun", "rain"})
            resources.add_image(std::string("root/whether_time_ctrl/") + name, 10, 10, 0xFF000000u);
        parent.set_dimensions({800, 600});
    }

    Farm& farm_with_obstacles()
    {
        // The first two obstacles share y 300 and the last lies at y 100, so their order in the
        // XML is not their order of depth. The dial test counts on min_time, 60, as the length of
        // the first day.
        return farm_of(R"(min_time="60" inc_time="10" max_time="90")",
                       R"(<obstacle position="100,300" dimensions="50,30"/>
                          <obstacle position="400,300" dimensions="50,30"/>
                          <obstacle position="200,100" dimensions="50,30"/>)");
    }

    // The farm through its saved record.
    std::unique_ptr<Farm> reloaded(const Farm& farm)
    {
        // Writes the farm to bytes and reads them into a second farm of the same game, so a value
        // of the first farm can reach the second only through the record. The reader is checked
        // with EXPECT because an ASSERT needs a function that returns void.
        field_test::RecordWriter writer;
        FarmRecord::write(writer.out, farm);
        auto loaded = std::make_unique<Farm>(&game);
        field_test::RecordReader reader(writer.bytes());
        FarmRecord::read(reader.in, *loaded);
        EXPECT_TRUE(reader.in.ok());
        return loaded;
    }

    // The whole field as the screen draws it.
    static std::unique_ptr<Zest::MemoryImage> drawn(Farm& farm)
    {
        // A test must have called create_controls before this, and not yet destroy_controls, after
        // which field_control() is null. Only the field control draws, on an image cleared
        // beforehand, so a colour found in it comes from the field.
        auto frame = std::make_unique<Zest::MemoryImage>();
        frame->Create(800, 600);
        frame->ClearBits();
        Zest::Graphics graphics(frame.get());
        farm.field_control()->on_draw(&graphics);
        return frame;
    }
    static uint32_t pixel(Zest::MemoryImage& frame, const math::Point2<int>& at)
    {
        // Rows lie one after another, so (430, 298) is at 298 * 800 + 430 = 238830. The 800 must
        // match the width given in drawn(), and the point must lie inside the frame.
        return frame.GetBits()[at.y() * 800 + at.x()];
    }

    lumo::Control parent;
};

// The developer cheats on ("debug/@cheats_enabled") while it stands.
class CheatsOn
{
public:
    // Reads the configuration with the setting on; the destructor reads it again with 0, so the
    // cheats end with the scope even when an ASSERT returns early. Copies are barred because a
    // copy's destructor would turn them off too soon.
    CheatsOn() { read(true); }
    ~CheatsOn() { read(false); }
    CheatsOn(const CheatsOn&) = delete;
    CheatsOn& operator=(const CheatsOn&) = delete;

private:
    static void read(bool on)
    {
        tavok::test::write_file("./cheats.cfg.xml", std::string("<root><debug cheats_enabled=\"") +
                                                        (on ? "1" : "0") + "\"/></root>");
        lumo::read_configuration({"./cheats.cfg.xml", "absent_user.cfg.xml", "absent_fallback.cfg.xml"});
    }
};

// A job of the helper along the cells the test lays out.
class WalkAlong : public HelperTarget
{
public:
    // Fills the inherited path_ straight from the given cells, so the test knows where the drawn
    // line must go without any search for a path.
    explicit WalkAlong(NodePath cells) { path_ = std::move(cells); }
};

TEST_F(FieldViewTest, ObjectsDrawByDepthAndEqualDepthsKeepTheirOrder)
{
    Farm& farm = farm_with_obstacles();
    farm.create_well_control("pail_1", 10, 10, 4, 20);
    farm.create_controls(&parent);
    ASSERT_NE(farm.field_control(), nullptr);
    const std::vector<VisualObject*> collected = farm.field_control()->collect_objects();
    ASSERT_FALSE(collected.empty());
    EXPECT_EQ(collected.front(), &farm.well_control()->field_object()) << "the well comes first";

    const std::vector<VisualObject*> drawn = farm.field_control()->sorted_objects();
    ASSERT_EQ(drawn.size(), collected.size());
    // is_sorted accepts equal neighbours in either order, so it proves the depths but not the
    // ties. That is why the objects at depth 300 are gathered and compared by address below.
    EXPECT_TRUE(std::is_sorted(drawn.begin(), drawn.end(),
                               [](const VisualObject* a, const VisualObject* b)
                               { return a->draw_order() < b->draw_order(); }));
    // The two obstacles at y 300: the one collected first stays in front of the other.
    std::vector<const VisualObject*> at_300;
    for (const VisualObject* object : drawn)
        if (object->draw_order() == 300)
            at_300.push_back(object);
    ASSERT_GE(at_300.size(), 2u);
    EXPECT_EQ(at_300[0], farm.obstacles()[0].get());
    EXPECT_EQ(at_300[1], farm.obstacles()[1].get());

    // The field control goes away with the controls, while the well control lives on in the farm
    // without a parent: the last check still dereferences it.
    farm.destroy_controls();
    EXPECT_EQ(farm.field_control(), nullptr);
    EXPECT_EQ(farm.well_control()->parent(), nullptr) << "the well leaves the screen with the controls";
}

TEST_F(FieldViewTest, TheAltarsPrizesStandOutsideTheDepthOrder)
{
    Farm& farm = farm_with_obstacles();
    farm.create_controls(&parent);
    farm.drop_altar_item("exp_1", {300, 200});
    ASSERT_EQ(farm.dropped_items().size(), 1u);
    const DroppedItem* prize = farm.dropped_items().begin()->second.get();
    const std::vector<VisualObject*> drawn = farm.field_control()->sorted_objects();
    // The prize is known to exist from the farm's dropped items, so a count of zero means that
    // sorted_objects leaves it out.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), prize), 0) << "drawn after them all";
    farm.destroy_controls();
}

TEST_F(FieldViewTest, AFlyingProductStandsInTheDepthOrderByItsBottom)
{
    Farm& farm = farm_with_obstacles();
    resources.add_image("root/products/petal", 10, 8);
    auto petal = std::make_shared<Product>();
    petal->load("petal");
    // Centred 2 above the obstacle's depth of 300, its bottom 2 below it.
    auto landed =
        std::make_shared<DropProductController>(math::Point2<int>{430, 298}, math::Point2<int>{430, 298});
    // Start and target are the same point and the flight is finished at once, so the product rests
    // at y 298. Half of its picture's height of 8 puts the bottom at 298 + 4 = 302.
    landed->finish();
    farm.add_flying_product(std::make_shared<FlyingProduct>(farm.way_map().reserve_around({430, 298}, 25),
                                                            landed, petal, nullptr));
    farm.create_controls(&parent);
    const std::vector<VisualObject*> drawn = farm.field_control()->sorted_objects();
    const auto obstacle = std::find(drawn.begin(), drawn.end(), farm.obstacles()[0].get());
    // The product is found by its depth. A value of 302 means that the bottom counts; the centre
    // would give 298 and put the product behind the obstacle.
    const auto product = std::find_if(drawn.begin(), drawn.end(),
                                      [](const VisualObject* object) { return object->draw_order() == 302; });
    // Needed before the comparison: end() lies beyond the obstacle, so a product that was not
    // found would pass as drawn in front of it.
    ASSERT_NE(product, drawn.end());
    EXPECT_GT(product - drawn.begin(), obstacle - drawn.begin())
        << "drawn over the obstacle it stands before";
    farm.destroy_controls();
}

TEST_F(FieldViewTest, AFlyingProductIsDrawnWhereItIsToTheFractionOfAPixel)
{
    Farm& farm = farm_with_obstacles();
    const uint32_t green = 0xFF00C000u;
    resources.add_image("root/products/petal", 10, 8, green);
    auto petal = std::make_shared<Product>();
    petal->load("petal");
    auto flight =
        std::make_shared<DropProductController>(math::Point2<int>{500, 500}, math::Point2<int>{700, 500});
    // On its way, between two whole pixels and nearer the next one.
    float fraction = 0.0f;
    // Small steps, 400 at most, move the product until its x has a fraction between 0.6 and 0.9.
    // Above 0.5 the left edge has passed a pixel's centre, and the margins keep float rounding
    // from deciding the result.
    for (int step = 0; step < 400 && !(fraction > 0.6f && fraction < 0.9f); ++step)
    {
        flight->update(0.0005f);
        fraction = flight->position().x() - std::floor(flight->position().x());
    }
    // The loop can also end by running out of steps, so the range is checked again before anything
    // is built on it.
    ASSERT_GT(fraction, 0.6f);
    ASSERT_LT(fraction, 0.9f);
    ASSERT_FALSE(flight->is_finished());
    ASSERT_EQ(flight->position().y(), 500.0f);
    farm.add_flying_product(std::make_shared<FlyingProduct>(farm.way_map().reserve_around({700, 500}, 25),
                                                            flight, petal, nullptr));
    farm.create_controls(&parent);
    const std::unique_ptr<Zest::MemoryImage> frame = drawn(farm);
    // Its columns begin at x - 5, past the centre of the column whole - 5: drawn at whole pixels,
    // that column would be its first.
    const int whole = static_cast<int>(flight->position().x());
    // With x at 512.7 the picture, 10 wide, spans 507.7 to 517.7. Column 507 has its centre at
    // 507.5 and stays clear, while columns 508, 512 and 516 are covered.
    EXPECT_FALSE(field_test::painted(pixel(*frame, {whole - 5, 500}), green));
    for (const int column : {whole - 4, whole, whole + 4})
        EXPECT_TRUE(field_test::painted(pixel(*frame, {column, 500}), green)) << column - whole;
    farm.destroy_controls();
}

TEST_F(FieldViewTest, WithTheCheatsOnBShowsTheHelpersPathInBlue)
{
    Farm& farm = farm_with_obstacles();
    auto helper = std::make_shared<Helper>();
    game.set_helper(helper);
    game.enter_farm();
    helper->brain().set_target(std::make_unique<WalkAlong>(NodePath{{20, 20}, {26, 20}}));
    farm.create_controls(&parent);
    FieldControl& field = *farm.field_control();
    const math::Point2<int> from = farm.way_map().node_position(20, 20);
    const math::Point2<int> to = farm.way_map().node_position(26, 20);
    // Both cells have the same second index and the path between them is a level line, so the
    // point halfway at the same y lies on it.
    const math::Point2<int> between{(from.x() + to.x()) / 2, from.y()};
    const uint32_t blue = 0xFF0000FFu;

    // Code 66 is the B key. The same event is sent twice: first with the cheats off, when it must
    // change nothing, then inside the scope of CheatsOn.
    const lumo::KeyPressEvent b(nullptr, 66, false);
    field.process_event(&b);
    EXPECT_FALSE(field.shows_paths()) << "without the cheats the key does nothing";
    EXPECT_FALSE(field_test::painted(pixel(*drawn(farm), between), blue));
    {
        const CheatsOn cheats;
        field.process_event(&b);
    }
    // CheatsOn has already gone out of scope here, yet the paths stay shown: the setting guards
    // the key and not the drawing.
    ASSERT_TRUE(field.shows_paths());
    const std::unique_ptr<Zest::MemoryImage> frame = drawn(farm);
    // A line three pixels wide, centred on y, covers y - 1, y and y + 1, so y + 2 is the first row
    // below that must stay clear.
    for (const int dy : {-1, 0, 1})
        EXPECT_TRUE(field_test::painted(pixel(*frame, {between.x(), between.y() + dy}), blue)) << dy;
    EXPECT_FALSE(field_test::painted(pixel(*frame, {between.x(), between.y() + 2}), blue))
        << "three pixels wide";

    helper->brain().drop_target();
    EXPECT_FALSE(field_test::painted(pixel(*drawn(farm), between), blue)) << "no job, no path";
    farm.destroy_controls();
    game.set_helper(nullptr);
}

TEST_F(FieldViewTest, TheFarmStepsTheDialAndTheWellAndRefillsTheWellEachDay)
{
    Farm& farm = farm_with_obstacles();
    // The day is prepared before the well exists, so the well misses that filling and starts
    // empty; the update of 1.0 then brings its water to 1.
    farm.prepare_day();
    farm.create_well_control("pail_1", 2, 10, 4, 20);
    farm.create_controls(&parent);
    EXPECT_EQ(farm.well_level(), 1);
    WellControl& well = *farm.well_control();
    EXPECT_EQ(well.parent(), &parent);
    farm.update(1.0f);
    EXPECT_FLOAT_EQ(well.water(), 1.0f) << "a new well fills from empty";
    EXPECT_NEAR(farm.whether_time_control()->pointer_angle(), 6.2831855 / 60.0, 1e-4)
        << "the dial's sweep is the running day's length";
    // The water goes from 1 to 10 with no update in between, so it is the change of day that fills
    // the well and not the passing of time.
    farm.finish_day_time();
    farm.prepare_day();
    EXPECT_FLOAT_EQ(well.water(), 10.0f) << "full at the start of each day";
}

TEST_F(FieldViewTest, TheWellIsSavedWithTheFarm)
{
    Farm& farm = farm_with_obstacles();
    farm.create_well_control("pail_1", 5, 10, 4, 20);
    // Time passes before the save, so the record is not tried on an untouched well. The timer and
    // the water are compared exactly, since the record must give back the same values.
    farm.update(3.5f);
    const std::unique_ptr<Farm> loaded = reloaded(farm);
    ASSERT_NE(loaded->well_control(), nullptr);
    EXPECT_EQ(loaded->well_control()->name(), "pail_1");
    EXPECT_EQ(loaded->well_control()->delay_timer(), farm.well_control()->delay_timer());
    EXPECT_EQ(loaded->well_control()->water(), farm.well_control()->water());
    EXPECT_EQ(loaded->well_level(), 1);
    EXPECT_EQ(reloaded(farm_with_obstacles())->well_control(), nullptr) << "a farm without a well";
}

TEST(ControlsHolderTest, SizesToItsChildrenOrItsBackground)
{
    // An untouched holder measures 100 x 60. Without a background fit_to_background leaves that
    // alone, while fit_to_children without children shrinks it to 0 x 0.
    ControlsHolder holder;
    EXPECT_EQ(holder.dimensions(), (math::Dimensions2<int>{100, 60}));
    holder.fit_to_background();
    EXPECT_EQ(holder.dimensions(), (math::Dimensions2<int>{100, 60})) << "no background: the size stays";
    holder.fit_to_children();
    EXPECT_EQ(holder.dimensions(), (math::Dimensions2<int>{0, 0}));

    auto control = std::make_shared<lumo::Control>(&holder, "");
    control->set_position({100, 100});
    control->set_dimensions({40, 10});
    holder.add_control(control);
    auto spot = std::make_shared<lumo::BasicSpot>();
    spot->set_dimensions({20, 30});
    holder.add_spot(spot);
    // Width and height are taken separately: the control gives the 40 and the spot the 30. If
    // positions counted, the control at (100, 100) would make it 140 x 110.
    holder.fit_to_children();
    EXPECT_EQ(holder.dimensions(), (math::Dimensions2<int>{40, 30})) << "positions do not count";

    Zest::MemoryImage background;
    background.Create(64, 48);
    holder.set_background(&background);
    holder.fit_to_background();
    EXPECT_EQ(holder.dimensions(), (math::Dimensions2<int>{64, 48}));

    holder.set_children_visible(false);
    EXPECT_FALSE(control->is_visible());
    EXPECT_FALSE(spot->is_visible());
}

} // namespace
} // namespace tavok::sunvale
