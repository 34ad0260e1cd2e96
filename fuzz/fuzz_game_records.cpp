// Reads arbitrary bytes as the game's saved records: the first byte picks the record (an
// inventory with its items, the skills, the special-skill steps, a product, the bouquet points, a
// bouquet order with its flowers, the helper, which then works a farm for a while, the farm's
// five power-ups, which then run their days and take clicks),
// the rest is the stream. Every input must end in a record or a failed stream, never a crash or
// a leak, and what was read must stay usable.
#include "FuzzRecordKinds.h"
#include "lumo/xml/Document.h"
#include "sunvale/bouquets/Bouquet.h"
#include "sunvale/bouquets/BouquetItem.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/game/AutoBouquetLevel.h"
#include "sunvale/game/Game.h"
#include "sunvale/game/SkillEvents.h"
#include "sunvale/game/Skills.h"
#include "sunvale/helper/Helper.h"
#include "sunvale/items/InventoryManager.h"
#include "sunvale/items/Product.h"
#include "sunvale/powerups/Owl.h"
#include "sunvale/powerups/PowerUpObject.h"
#include "tavok/io/IStream.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <sstream>
#include <string>

namespace
{

void read_record(uint8_t kind, tavok::io::IStream& in)
{
    using namespace tavok::sunvale;
    static const tavok::lumo::xml::Document no_skills;
    switch (kind % 8)
    {
    case 0:
    {
        Game game(no_skills);
        InventoryManager inventory(&game);
        read_inventory_manager(in, inventory);
        for (const auto& [kind_name, ignored] : inventory.groups())
            if (InventoryGroup* group = inventory.group(kind_name))
            {
                group->regroup_by_name();
                group->total_count();
            }
        inventory.on_new_day();
        inventory.purge_removed();
        break;
    }
    case 1:
    {
        Skills skills;
        skills.read(in);
        std::map<std::string, SkillInfo> rows;
        skills.skill_infos(rows);
        skills.can_raise_any();
        break;
    }
    case 2:
    {
        Skills skills;
        SkillEvents events;
        events.read(in);
        events.count(skills, "attack_specific_ant", "kill_bugs_specific");
        break;
    }
    case 3:
    {
        Product product;
        product.read(in);
        product.clone();
        break;
    }
    case 4:
    {
        AutoBouquetLevel level(nullptr, "location_1");
        level.read(in);
        level.points_to_next();
        level.progress();
        break;
    }
    case 6:
    {
        Game game(no_skills);
        Farm farm(&game);
        Helper helper;
        read_helper(in, helper);
        if (!in.ok())
            break;
        helper.set_farm(&farm);
        for (int i = 0; i < 40; ++i)
        {
            helper.calculate(0.25f);
            if (i == 10)
                helper.whistle();
            helper.draw_order();
        }
        helper.detach();
        break;
    }
    case 7:
    {
        Game game(no_skills);
        Farm farm(&game);
        dynamic_cast<Owl&>(*farm.power_up(Farm::owl_slot)).read(in);
        for (const Farm::PowerUpSlot slot :
             {Farm::altar_slot, Farm::neptun_slot, Farm::horn_slot, Farm::clock_slot})
            read_power_up_object(in, dynamic_cast<PowerUpObject&>(*farm.power_up(slot)));
        if (!in.ok())
            break;
        for (const std::shared_ptr<FarmPowerUp>& power_up : farm.power_ups())
            for (int i = 0; i < 12; ++i)
            {
                power_up->update_state(0.5f);
                power_up->update(0.5f);
                if (power_up->hit_test({100, 100}))
                    power_up->activate({100, 100});
                if (i == 6)
                    power_up->reset();
                power_up->raise_level();
            }
        break;
    }
    default:
    {
        Bouquet bouquet;
        read_bouquet(in, bouquet);
        for (int i = 0; i < bouquet.place_count(); ++i)
        {
            bouquet.place(i)->radius();
            if (const auto flower = bouquet.flower(static_cast<unsigned>(i)))
                flower->is_same_kind(bouquet.place(i));
        }
        bouquet.is_full();
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return fuzz_record_kinds(data, size, read_record);
}
