/*
 * Tests an inventory that files items by kind into groups and by name into lists inside them, with
 * unique keys, removal, regrouping, listeners and saving. Removal has two stages: an item is first
 * marked, and a purge then erases the marked ones and tells the listeners. Most tests share a
 * fixture that counts those notices, and reset the count before the step they measure. The save
 * tests write a record out by hand and compare it with what the writer produces, then read it back
 * whole and cut short.
 */
#include "../game/GameFixture.h"
#include "../game/RecordBytes.h"
#include "TestItem.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/InventoryManager.h"
#include "tavok/io/Failure.h"

#include <gtest/gtest.h>

namespace tavok::sunvale
{
namespace
{

using itemtest::TestItem;

// Many tests pass a fresh item merely as a probe: counting and removing go by its kind and name,
// so it need not be in the inventory itself.
std::shared_ptr<TestItem> item(const std::string& kind, const std::string& name,
                               const std::string& unique = {})
{
    return std::make_shared<TestItem>(kind, name, unique);
}

// Names of a group's items, list by list.
std::vector<std::string> names(const InventoryGroup& group)
{
    std::vector<std::string> all;
    for (const auto& [name, list] : group.items())
        for (const auto& held : list)
            all.push_back(name + "=" + held->name());
    return all;
}

// The members are declared in order of dependence: the game is built from the skills document and
// the manager from the game, so they are destroyed in the opposite order.
class Inventory : public gametest::Properties
{
protected:
    Inventory()
    {
        manager.add_listener([this](const InventoryManager&) { ++notified; });
    }

    const std::unique_ptr<lumo::xml::Document> skills = gametest::document("<character/>");
    Game game{*skills};
    InventoryManager manager{&game};
    int notified = 0;
};

TEST_F(Inventory, ItemsAreFiledByKindAndNameAndHearTheyJoined)
{
    const auto saw = item("tool", "saw");
    manager.add_item(saw);
    manager.add_item(item("tool", "saw"));
    manager.add_item(item("seed", "rose"));
    EXPECT_EQ(notified, 3);
    // Counting matches kind and name, so both saws count, while "axe" in an existing group and
    // "saw" in an absent one give 0. Asking about "cart" must not create that group, as the check
    // below shows.
    EXPECT_EQ(manager.count(saw.get()), 2);
    EXPECT_EQ(manager.count(item("tool", "axe").get()), 0);
    EXPECT_EQ(manager.count(item("cart", "saw").get()), 0);
    EXPECT_EQ(saw->added, 1) << "on_add runs with the manager's game";
    ASSERT_NE(manager.group("tool"), nullptr);
    EXPECT_EQ(manager.group("tool")->game(), &game);
    EXPECT_EQ(manager.group("cart"), nullptr);
    EXPECT_EQ(manager.find_item(saw.get()), saw);
    // Finding, unlike counting, goes by the object's identity: an equal saw that was never added
    // is not found.
    EXPECT_EQ(manager.find_item(item("tool", "saw").get()), nullptr) << "another object of the name";
}

TEST_F(Inventory, AUniqueKeyReplacesItsHolderWithinOneName)
{
    const auto old_sword = item("weapon", "sword", "weapon");
    const auto new_sword = item("weapon", "sword", "weapon");
    const auto axe = item("weapon", "axe", "weapon");
    // Marked beforehand to show that adding resets the flag; otherwise the next purge would throw
    // the new item out.
    old_sword->mark_removed();
    manager.add_item(old_sword);
    EXPECT_FALSE(old_sword->is_removed()) << "joining a group clears the flag";
    manager.add_item(axe);
    manager.add_item(new_sword);
    const InventoryGroup& weapons = *manager.group("weapon");
    // The three weapons share one key, yet the new sword pushes out just the old sword, because
    // the key is compared within the list of one name.
    EXPECT_EQ(weapons.items().at("sword").size(), 1u);
    EXPECT_EQ(weapons.items().at("sword").front(), new_sword);
    EXPECT_FALSE(old_sword->is_removed()) << "replaced, not spent";
    EXPECT_EQ(weapons.items().at("axe").front(), axe) << "another name keeps its item";
    // One notice for each add; replacing the old sword sends no extra one.
    EXPECT_EQ(notified, 3);
    EXPECT_TRUE(manager.has_same_unique(item("weapon", "sword", "weapon").get()));
    EXPECT_FALSE(manager.has_same_unique(item("weapon", "sword").get())) << "no key";
    EXPECT_FALSE(manager.has_same_unique(item("weapon", "bow", "weapon").get()));
}

TEST_F(Inventory, RemovalTakesFromTheFrontAndAPurgeNotifiesOnce)
{
    const auto first = item("tool", "saw");
    const auto second = item("tool", "saw");
    manager.add_item(first);
    manager.add_item(second);
    notified = 0;

    // The item added first is the one marked, and the return value is the number really removed,
    // which may be less than asked: 1 of 3 below, and 0 for an absent group.
    EXPECT_EQ(manager.remove_items(item("tool", "saw").get(), 1), 1);
    EXPECT_TRUE(first->is_removed());
    EXPECT_FALSE(second->is_removed());
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(manager.remove_items(item("tool", "saw").get(), 3), 1) << "only one was left";
    EXPECT_EQ(manager.remove_items(item("cart", "saw").get(), 1), 0);

    // Marked but not purged: still counted, then erased with one notice.
    const auto axe = item("tool", "axe");
    const auto hoe = item("tool", "hoe");
    manager.add_item(axe);
    manager.add_item(hoe);
    axe->mark_removed();
    hoe->mark_removed();
    EXPECT_EQ(manager.count(axe.get()), 1);
    notified = 0;
    manager.purge_removed();
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(manager.count(axe.get()), 0);
    // The purge also drops name lists that have become empty, so no "saw", "axe" or "hoe" key is
    // left in the group.
    EXPECT_TRUE(manager.group("tool")->items().empty());
}

TEST_F(Inventory, RemovingAnAbsentNameLeavesAnEmptyListThatPurgesQuietly)
{
    manager.add_item(item("tool", "saw"));
    notified = 0;
    EXPECT_EQ(manager.remove_items(item("tool", "axe").get(), 2), 0);
    EXPECT_EQ(notified, 0);
    // Asking to remove an unknown name from an existing group inserts an empty list under that
    // name, so a key in the map does not prove that an item is held.
    EXPECT_EQ(manager.group("tool")->items().count("axe"), 1u);
    manager.purge_removed();
    EXPECT_EQ(notified, 0) << "only an erased item is news";
    EXPECT_EQ(manager.group("tool")->items().count("axe"), 0u);
}

TEST_F(Inventory, RegroupingMovesRenamedItemsUnderTheirNames)
{
    const auto a = item("plant", "sprout");
    const auto b = item("plant", "sprout");
    const auto c = item("plant", "bush");
    for (const auto& each : {a, b, c})
        manager.add_item(each);
    a->rename("tree");
    c->rename("sprout");
    InventoryGroup& plants = *manager.group("plant");
    // Before this call the map still has the old names: "sprout" holds a and b, "bush" holds c.
    // Afterwards a is under "tree", and c stands behind b under "sprout" because moved items join
    // at the back. Renaming alone moves nothing.
    plants.regroup_by_name();
    EXPECT_EQ(names(plants), (std::vector<std::string>{"sprout=sprout", "sprout=sprout", "tree=tree"}));
    EXPECT_TRUE(plants.items().at("bush").empty()) << "left for the next purge";
    EXPECT_EQ(plants.items().at("sprout").front(), b);
    EXPECT_EQ(plants.items().at("sprout").back(), c);
    EXPECT_EQ(plants.total_count(), 3);
}

TEST_F(Inventory, ListenersInOrderOfRegistration)
{
    std::vector<int> order;
    const int first = manager.add_listener([&](const InventoryManager&) { order.push_back(1); });
    manager.add_listener([&](const InventoryManager&) { order.push_back(2); });
    manager.notify_listeners();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    manager.remove_listener(first);
    // Removing the same id a second time must do nothing, and in particular must not take the
    // other listener with it.
    manager.remove_listener(first);
    order.clear();
    manager.notify_listeners();
    EXPECT_EQ(order, (std::vector<int>{2}));
}

TEST_F(Inventory, ANewDayReachesEveryItemOnce)
{
    // Two different kinds, so the call has to go through more than one group.
    const auto a = item("tool", "saw");
    const auto b = item("seed", "rose");
    manager.add_item(a);
    manager.add_item(b);
    manager.on_new_day();
    EXPECT_EQ(a->new_days, 1);
    EXPECT_EQ(b->new_days, 1);
}

// The record of one inventory (kind "tool": name "saw" with two items, the first also held by a
// second inventory of the same save), written out from the layout.
std::string two_inventories_bytes()
{
    // The two bodies differ in flag and price, so items written in the wrong order, or a lost
    // flag, would change the bytes.
    const auto body = [](bool removed, const char* name, int price)
    { return gametest::Bytes().i32(0).i32(0).u8(removed ? 1 : 0).str("tool").str(name).i32(price).bytes(); };
    const std::string a = body(false, "saw", 3);
    const std::string b = body(true, "saw", 4);
    gametest::Bytes bytes;
    // In order: version, one kind, its name, a zero, one item name, and the number of items under
    // it. Tags are numbered through the whole save, and a type id of 0 announces a new type whose
    // name follows; later uses give the id alone.
    bytes.i32(0).i32(1).str("tool").i32(0).i32(1).str("saw").i32(2);
    // a: tag 2, first use of its type, length, body; its count block: tag 3, type "long", 4 bytes of 0
    bytes.i32(2).i32(0).str(itemtest::test_item_type).i32(static_cast<int32_t>(a.size()));
    std::string all = bytes.bytes() + a;
    gametest::Bytes rest;
    rest.i32(3).i32(0).str("long").i32(4).i32(0);
    // b: tag 4, the type's id 1; its block: tag 5, the type id 2 of "long"
    rest.i32(4).i32(1).i32(static_cast<int32_t>(b.size()));
    all += rest.bytes() + b;
    gametest::Bytes tail;
    tail.i32(5).i32(2).i32(4).i32(0);
    // the second inventory: version, one kind, one name, one item: a back reference to a's tags
    tail.i32(0).i32(1).str("tool").i32(0).i32(1).str("saw").i32(1).i32(2).i32(3);
    // The last two numbers, tags 2 and 3, stand in place of a second copy of the item and its
    // count block, which is how sharing survives the save.
    return all + tail.bytes();
}

TEST_F(Inventory, AnItemHeldTwiceIsSavedOnceAndRestoredShared)
{
    const auto a = std::make_shared<TestItem>("tool", "saw", "", 3);
    const auto b = std::make_shared<TestItem>("tool", "saw", "", 4);
    manager.add_item(a);
    manager.add_item(b);
    b->mark_removed();
    InventoryManager other(&game);
    other.add_item(a);

    // Both inventories go through one writer, and below through one reader, because the tags of
    // shared objects are known just within one stream. With a writer each, the second would have
    // to write the item in full.
    gametest::Writer writer;
    write_inventory_manager(writer.out, manager);
    write_inventory_manager(writer.out, other);
    // Checked against both the hand-written layout and a stored file, so a change of format shows
    // up even if writer and reader change together.
    EXPECT_EQ(writer.bytes(), two_inventories_bytes());
    EXPECT_EQ(writer.bytes(), gametest::golden("two_inventories.bin"));

    InventoryManager first(&game);
    InventoryManager second(&game);
    {
        gametest::Reader reader(writer.bytes());
        read_inventory_manager(reader.in, first);
        read_inventory_manager(reader.in, second);
        EXPECT_TRUE(reader.at_end());
    }
    const auto& saws = first.group("tool")->items().at("saw");
    ASSERT_EQ(saws.size(), 2u);
    EXPECT_EQ(saws.front(), second.group("tool")->items().at("saw").front()) << "one object";
    EXPECT_TRUE(saws.back()->is_removed());
    EXPECT_EQ(saws.front()->sell_price(), 3);
    EXPECT_EQ(static_cast<TestItem&>(*saws.front()).added, 0) << "no on_add for items read";
    EXPECT_TRUE(game.item_creator().has("saw")) << "the front item became the prototype";
    // A price of 3, not 4, shows that the prototype comes from the first saw in the list.
    EXPECT_EQ(game.item_creator().create_item("saw")->sell_price(), 3);
}

TEST_F(Inventory, ATruncatedRecordFailsTheStream)
{
    const std::string bytes = two_inventories_bytes();
    // The cuts range from inside the first number to one byte short of the end. The last leaves
    // the first inventory complete and breaks the final tag of the second, which is why both reads
    // stand in the checked block.
    for (const size_t cut : {size_t{3}, size_t{20}, bytes.size() / 2, bytes.size() - 1})
    {
        InventoryManager loaded(&game);
        gametest::Reader reader(bytes.substr(0, cut));
        EXPECT_THROW(
            {
                read_inventory_manager(reader.in, loaded);
                read_inventory_manager(reader.in, loaded);
            },
            io::Failure)
            << cut;
    }
}

} // namespace
} // namespace tavok::sunvale
