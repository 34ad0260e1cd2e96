/*
 * Checks the seed list of a shop: how its columns are laid out, what it draws when the money is
 * short, and how it answers the pointer, presses and keys. The fixture registers three seeds and a
 * farm that sells them, and make_list builds the control with callbacks that record into the
 * fixture. A test moves the pointer before it presses, because a press acts on what the last move
 * left under it. For the picture checks, draw renders one frame to a canvas that pixel and shows
 * then read.
 */
#include "sunvale/shop/BuyVegetationControl.h"

#include "ShopWorld.h"
#include "lumo/events/KeyPressEvent.h"
#include "lumo/events/PositionEvent.h"
#include "lumo/events/SelectPressEvent.h"
#include "lumo/text/TextSpot.h"
#include "sunvale/game/Game.h"
#include "sunvale/plants/Vegetation.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <gtest/gtest.h>

namespace tavok::sunvale::shop_test
{
namespace
{

// Each seed has a colour of its own, so a single pixel tells which picture was drawn there.
struct Seed
{
    const char* name;
    int width;
    int height;
    int price;
    uint32_t argb;
};

// Three seeds for 10, 20 and 30 whose texts are their prices: 20 pixels, no wider than a picture.
const Seed seeds[] = {
    {"seed_a", 40, 30, 10, 0xFF0000A0u},
    {"seed_b", 60, 50, 20, 0xFF00A000u},
    {"seed_c", 50, 40, 30, 0xFFA00000u},
};

class SeedList : public ShopWorld, public testing::Test
{
protected:
    SeedList()
    {
        lumo::skin()->set_text("root/shop_screen_farm/buy_veg_buy/@text", L"%price%");
        std::string names;
        for (const Seed& seed : seeds)
        {
            resources.add_image(std::string("root/vegetations/") + seed.name, seed.width, seed.height,
                                seed.argb);
            put(common_manager, std::string("root/vegetations/") + seed.name, "price_buy",
                std::to_string(seed.price));
            // Gives "seed_a; seed_b; seed_c", so an index into the list is also an index into
            // seeds.
            names += std::string(names.empty() ? "" : "; ") + seed.name;
        }
        farm = &farm_of(R"(time="60")", "<buy_vegetation_set vegetations=\"" + names + "\"/>");
    }

    // Both callbacks capture this and write to members, so the list must not outlive the fixture.
    // A local of the test body ends in time.
    std::unique_ptr<BuyVegetationControl> make_list()
    {
        return std::make_unique<BuyVegetationControl>(
            *farm, [this](const std::shared_ptr<Vegetation>& seed) { bought.push_back(seed->name_string()); },
            [this] { ++cancels; });
    }
    void move(BuyVegetationControl& list, int x, int y)
    {
        // The position goes into the shared input before the event is built on it. It stays there
        // for later presses.
        input.set_position({x, y});
        const lumo::PositionEvent moved(&input, {0, 0});
        ASSERT_TRUE(list.accepts_event(&moved));
        EXPECT_TRUE(list.process_event(&moved)) << "the list takes every event";
    }
    // No point is passed: the press works with the input as the last move left it. A failed ASSERT
    // here ends only this helper, not the calling test.
    void press(BuyVegetationControl& list)
    {
        const lumo::SelectPressEvent pressed(&input);
        ASSERT_TRUE(list.accepts_event(&pressed));
        EXPECT_TRUE(list.process_event(&pressed));
    }
    // Draws the list on a black canvas; the font keeps what it drew.
    void draw(BuyVegetationControl& list)
    {
        canvas.Create(300, 200);
        std::fill_n(canvas.GetBits(), 300 * 200, 0xFF000000u);
        // Without this, texts of earlier frames would stay in the record and the blink test's
        // count of three would fail from its second frame on.
        seed_font->draws.clear();
        Zest::Graphics graphics(&canvas);
        list.on_draw(&graphics);
    }
    // Valid only after draw has made the canvas. The row length of 300 must match the width used
    // there.
    uint32_t pixel(int x, int y) { return canvas.GetBits()[y * 300 + x]; }
    // Drawing through the blender may leave a channel one short.
    bool shows(int x, int y, uint32_t argb)
    {
        const uint32_t found = pixel(x, y);
        // Compares all four bytes, alpha included. A wanted 160 accepts 159 to 161; the int values
        // keep b - 1 from wrapping when b is 0.
        for (int shift = 0; shift < 32; shift += 8)
        {
            const int a = static_cast<int>((found >> shift) & 0xFF);
            const int b = static_cast<int>((argb >> shift) & 0xFF);
            if (a < b - 1 || a > b + 1)
                return false;
        }
        return true;
    }

    // Not owned: it points at the farm that farm_of returned a reference to.
    Farm* farm;
    lumo::Input input;
    Zest::MemoryImage canvas;
    std::vector<std::string> bought;
    int cancels = 0;
};

TEST_F(SeedList, PicturesStandSideBySideOnOneBaseLineOverTheirCentredTexts)
{
    const auto list = make_list();
    ASSERT_EQ(list->size(), 3u);
    const int text_height = list->text(0).dimensions().height();
    ASSERT_GT(text_height, 0);
    EXPECT_EQ(list->dimensions().width(), 40 + 5 + 60 + 5 + 50);
    EXPECT_EQ(list->dimensions().height(), 50 + text_height);
    // Columns are 5 pixels apart: 0, 0 + 40 + 5 = 45, 45 + 60 + 5 = 110. The tallest picture, 50,
    // sets the base line, so the others start at 50 - 30 = 20 and 50 - 40 = 10. A 20 pixel text is
    // centred in its column, as in 45 + (60 - 20) / 2 = 65.
    const struct
    {
        int x;
        int y;
        int text_x;
    } expected[] = {{0, 20, 10}, {45, 0, 65}, {110, 10, 125}};
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(list->entry_position(i), (math::Point2<int>{expected[i].x, expected[i].y}));
        EXPECT_EQ(list->text(i).position(), (math::Point2<int>{expected[i].text_x, 50}));
    }
    draw(*list);
    EXPECT_TRUE(shows(0, 20, seeds[0].argb));
    EXPECT_EQ(pixel(0, 19), 0xFF000000u) << "the short picture stands on the base line";
    EXPECT_TRUE(shows(45, 0, seeds[1].argb));
    // The last pixel of the third picture: 110 + 50 - 1 across and 50 - 1 down.
    EXPECT_TRUE(shows(159, 49, seeds[2].argb));
}

TEST_F(SeedList, ATextWiderThanItsPictureWidensTheColumnAndCentresThePictureOverIt)
{
    lumo::skin()->set_text("root/shop_screen_farm/buy_veg_buy/@text", L"%vegetation_name%");
    lumo::skin()->set_text("root/item_names/@seed_a", L"Longseedname"); // 120 pixels, one word
    const auto list = make_list();
    EXPECT_EQ(list->text(0).dimensions().width(), 120) << "no break inside the word";
    // The first column is now as wide as its text, so the second starts at 120 + 5 instead of 45.
    EXPECT_EQ(list->entry_position(1).x(), 125);
    EXPECT_EQ(list->text(0).position().x(), 0);
    draw(*list);
    EXPECT_TRUE(shows(40, 20, seeds[0].argb)) << "centred: (120 - 40) / 2";
    EXPECT_EQ(pixel(39, 20), 0xFF000000u);
}

TEST_F(SeedList, ShortMoneyGreysASeedWhosePressBlinksTheTextsAndBuysNothing)
{
    // 15 lies between the first price, 10, and the second, 20, so one list shows both states.
    game.set_money(15);
    const auto list = make_list();
    EXPECT_TRUE(list->affordable(0));
    EXPECT_FALSE(list->affordable(1));
    EXPECT_EQ(list->text(0).color(), Zest::Color(255, 255, 255));
    EXPECT_EQ(list->text(1).color(), Zest::Color(160, 160, 160));

    move(*list, 50, 10); // over the second picture
    EXPECT_EQ(list->hovered(), 1);
    press(*list);
    EXPECT_TRUE(bought.empty());
    ASSERT_TRUE(list->blinking());
    // Red while three and one blinks are left, the own colours between.
    const bool red_phases[] = {true, false, true, false};
    // Each pass draws one phase and then advances by one period. If the press after the first
    // phase started the blink anew, phase 1 would be red again instead of showing the own colours.
    for (size_t phase = 0; phase < 4; ++phase)
    {
        SCOPED_TRACE(phase);
        draw(*list);
        ASSERT_EQ(seed_font->draws.size(), 3u);
        EXPECT_EQ(seed_font->draws[0].color,
                  red_phases[phase] ? Zest::Color(255, 0, 0) : Zest::Color(255, 255, 255));
        EXPECT_EQ(list->text(0).color(), Zest::Color(255, 255, 255)) << "its own colour is kept";
        EXPECT_TRUE(list->blink(BuyVegetationControl::blink_period));
        if (phase == 0)
            press(*list); // during the blink: no new start
    }
    EXPECT_FALSE(list->blinking());
    // Once the blink has ended, further time reports false and does not revive it.
    EXPECT_FALSE(list->blink(1.0f));
}

TEST_F(SeedList, APressOnAnAffordableSeedBuysItAndEscapeCancels)
{
    game.set_money(100);
    const auto list = make_list();
    press(*list);
    EXPECT_TRUE(bought.empty()) << "nothing under the pointer";
    // Inside the third picture, which covers x from 110 to 159 and y from 10 to 49.
    move(*list, 120, 45);
    press(*list);
    EXPECT_EQ(bought, std::vector<std::string>{"seed_c"});

    // The list takes this key as well but must not cancel on it; the final count of one covers
    // both keys.
    const lumo::KeyPressEvent other(&input, 13, false);
    EXPECT_TRUE(list->process_event(&other));
    const lumo::KeyPressEvent escape(&input, 27, false);
    ASSERT_TRUE(list->accepts_event(&escape));
    EXPECT_TRUE(list->process_event(&escape));
    EXPECT_EQ(cancels, 1);
}

TEST_F(SeedList, TheHoveredColumnIsOutlinedYellowOrGreyWhenTheMoneyIsShort)
{
    game.set_money(15);
    const auto list = make_list();
    const struct
    {
        int x;
        int y;
        int hovered;
        uint32_t outline; // at the column's top left
    } cases[] = {
        {5, 25, 0, 0xFFFFFF00u},   // the first picture: affordable
        {5, 55, 0, 0xFFFFFF00u},   // its text
        {50, 5, 1, 0xFFBEBEBEu},   // the second: too dear
        {42, 25, -1, 0xFF000000u}, // the gap between columns
        {5, 5, -1, 0xFF000000u},   // above the short picture
        {400, 5, -1, 0xFF000000u}, // off the list
    };
    // One list serves all rows, so the rows with -1 also prove that leaving a column clears the
    // hover and its outline.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        move(*list, c.x, c.y);
        EXPECT_EQ(list->hovered(), c.hovered);
        draw(*list);
        // The outline surrounds the column, not the picture: for the first seed it is read at y 0
        // although the picture starts at 20. With nothing hovered the same corner of the first
        // column must stay black.
        const int column_x = c.hovered < 0 ? 0 : list->entry_position(c.hovered).x();
        EXPECT_EQ(pixel(column_x, 0), c.outline);
    }
}

} // namespace
} // namespace tavok::sunvale::shop_test
