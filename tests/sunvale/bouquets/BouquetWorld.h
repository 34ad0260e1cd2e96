/*
 * Gives the bouquet tests a small world: a skin with point lists, properties, solid pictures and a
 * flower that counts calls. BouquetWorld sets it up in its constructor and clears it in its
 * destructor, because the point lists, CommonParam and the skin outlast a single fixture and would
 * carry over into the next test. A test derives from it, puts the properties it needs, builds
 * orders of Flower objects and then loads their sizes. Orders hands such a list to the code under
 * test.
 */
#pragma once

#include "../../lumo/text/SkinWorld.h"
#include "lumo/skin/Skin.h"
#include "lumo/xml/LumoPropertyManager.h"
#include "sunvale/bouquets/Bouquet.h"
#include "sunvale/bouquets/BouquetItem.h"
#include "sunvale/bouquets/OrderedBouquets.h"
#include "sunvale/game/CommonParam.h"
#include "tavok/properties/Properties.h"
#include "tavok/properties/Property.h"
#include "zest/graphics/MemoryImage.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace bouquettest
{

using tavok::math::Point2;
using tavok::sunvale::Bouquet;
using tavok::sunvale::BouquetItem;

// A solid picture of the size.
inline std::shared_ptr<Zest::MemoryImage> picture(int width, int height, uint32_t argb = 0xFFFF0000u)
{
    auto image = std::make_shared<Zest::MemoryImage>();
    image->Create(width, height);
    // Create has to come first, as it sets up the pixels filled here. An argb of 0 gives the blank
    // canvas that the drawing tests read back.
    std::fill(image->GetBits(), image->GetBits() + width * height, argb);
    return image;
}

// A flower of a kind with a price, a pick radius and one picture, that counts what is done to it.
class Flower : public BouquetItem
{
public:
    Flower(std::string kind, int price, Point2<int> point = {0, 0}, int radius = 25)
        : kind_(std::move(kind)), price_(price), radius_(radius), picture_(bouquettest::picture(10, 10))
    {
        set_point(point);
    }

    Zest::Image* image() override { return picture_.get(); }
    Zest::Image* shadow_image() override { return nullptr; }
    Zest::Image* bouquet_image() override { return nullptr; }
    int radius() override { return radius_; }
    bool is_same_kind(const BouquetItem* other) const override
    {
        // A null other fails the cast as well and gives false. Price and radius play no part.
        const auto* flower = dynamic_cast<const Flower*>(other);
        return flower && flower->kind_ == kind_;
    }
    int price() const override { return price_; }
    // Shares its counter with take_from_inventory, so a test cannot tell which of the two was
    // called.
    void mark_used() override { ++taken; }
    void take_from_inventory() override { ++taken; }
    void return_to_inventory(tavok::sunvale::Game*) override { ++returned; }
    void store_point() override { stored = point(); }

    int taken = 0;
    int returned = 0;
    // The value (-1, -1) means that store_point has not been called yet.
    Point2<int> stored{-1, -1};

private:
    std::string kind_;
    int price_;
    int radius_;
    std::shared_ptr<Zest::MemoryImage> picture_;
};

// The orders of one farm.
struct Orders : tavok::sunvale::OrderedBouquets
{
    int bouquet_count() const override { return static_cast<int>(orders.size()); }
    // The index is not checked, and the reference points into the vector: adding an order may move
    // the others, so fill the list before keeping pointers to them.
    Bouquet& bouquet(int index) override { return orders[static_cast<size_t>(index)]; }
    std::vector<Bouquet> orders;
};

// The skin's bouquet point lists for three and four places, size properties of the common
// manager, and the wrapper pictures by path.
inline const char* const skin_xml = R"(<root><bouquets_screen><bouquet_points>
  <c3><p1 position="0,0"/><p2 position="20,0"/><p3 position="10,30"/></c3>
  <c4><p1 position="0,0"/><p2 position="20,0"/><p3 position="0,20"/><p4 position="20,20"/></c4>
</bouquet_points></bouquets_screen></root>)";

class BouquetWorld : public testing::Test
{
protected:
    BouquetWorld() : world(skin_xml, "<root/>")
    {
        // An instance left from before could still hold values of other properties.
        tavok::sunvale::CommonParam::destroy_instance();
        tavok::lumo::skin()->set_image_loader(
            [](const std::string& path) -> std::shared_ptr<Zest::Image>
            {
                // The search at position 0 tests the start of the path: wrap_3 gets a picture,
                // anything else a null one.
                if (path.rfind("wrap", 0) != 0)
                    return {};
                auto wrapper = picture(30, 10, 0xFF00FF00u);
                wrapper->mFilePath = path;
                return wrapper;
            });
        for (int count : {3, 4, 5})
            tavok::sunvale::load_bouquet_points(count);
    }
    ~BouquetWorld() override
    {
        // The skin must be released before the loop, since loading with it still there would fill
        // the lists again.
        tavok::sunvale::CommonParam::destroy_instance();
        tavok::lumo::release_skins();
        for (int count : {3, 4, 5})
            tavok::sunvale::load_bouquet_points(count); // without a skin the lists go
    }

    void put(const std::string& set, const std::string& key, const std::string& value)
    {
        tavok::lumo::test::SkinWorld::put(world.common_manager, set, key, value);
    }

    // An order of flowers of the kinds and prices.
    static Bouquet order(const std::vector<std::pair<std::string, int>>& places)
    {
        // The order is not sized here: its places stay at (0, 0) until a test calls load_size_data
        // or sets their points.
        Bouquet bouquet;
        for (const auto& [kind, price] : places)
            bouquet.add_place(std::make_shared<Flower>(kind, price));
        return bouquet;
    }

    tavok::lumo::test::SkinWorld world;
};

} // namespace bouquettest
