#pragma once

#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestDialog.h"
#include "lumo/quests/QuestDialogAnswer.h"
#include "lumo/quests/QuestDialogQuestion.h"
#include "lumo/quests/QuestSet.h"
#include "lumo/quests/SubQuest.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "sunvale/farm/Farm.h"
#include "sunvale/farm/FarmPest.h"
#include "sunvale/game/Game.h"
#include "sunvale/hints/LevelUpControl.h"
#include "sunvale/items/ItemCreator.h"
#include "sunvale/items/ItemPrices.h"
#include "sunvale/items/Product.h"
#include "sunvale/motion/FieldPoints.h"
#include "sunvale/plants/Ridge.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/profiles/User.h"
#include "sunvale/profiles/UserManager.h"
#include "sunvale/saves/SavedGames.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shop/ProductStorageShopItem.h"
#include "sunvale/shop/RidgesShopItem.h"
#include "sunvale/shop/ShopControl.h"
#include "sunvale/shop/WellShopItem.h"
#include "sunvale/shopscreens/ShopScreenFarm.h"
#include "sunvale/towns/QuestManager.h"
#include "sunvale/towns/SimpleTown.h"

#include <list>
#include <memory>
#include <string>

namespace tavok::sunvale::town_test
{

// Plays the bundled story on a running game through its own quest managers, as the town, dialog
// and farm screens would: answers, goods gathered and farm days.
class StoryPlayer
{
public:
    // A new player, the last to play, starts a new game in the running program; null when the
    // game data makes none.
    static Game* new_game(GameSession& session, const std::string& player)
    {
        // What the loading screen and the town screen would have loaded.
        lumo::skin()->load_resources("Common");
        lumo::skin()->load_resources("location_1");
        session.start(session.users().create_user(player));
        session.users().set_last_user(player);
        session.saved_games()->new_game("adventure");
        return session.game();
    }

    // Enters the town and gives the sub quest's question its first answer, as the dialog screen
    // does; false when the step is not active or the answer is not offered.
    static bool answer(Game& game, const std::string& location, const std::string& quest_name,
                       const std::string& step)
    {
        game.set_location(location);
        QuestManager& manager = game.town(location)->quest_manager();
        manager.update_quests();
        lumo::quests::Quest* quest = manager.quests().find(quest_name);
        lumo::quests::SubQuest* sub_quest = quest ? quest->find_sub_quest(step) : nullptr;
        if (!quest || !quest->is_enabled() || !sub_quest || !sub_quest->is_active() || !sub_quest->dialog())
            return false;
        const lumo::quests::QuestDialog& dialog = *sub_quest->dialog();
        for (int i = 0; i < dialog.size(); ++i)
            if (lumo::quests::QuestDialogQuestion* question = dialog.question_at(i))
            {
                lumo::quests::QuestDialogAnswer* first = question->answer(0);
                if (!first->check_active_if(&manager))
                    return false;
                first->run_actions(&manager);
            }
        sub_quest->run_actions(&manager);
        manager.update_quests();
        return true;
    }

    // Goods as the farm gathers them: a product the catalogue does not know yet is made known by
    // the first of its kind, as a plant's product is. A product pays its experience twice, as the
    // farm pays it and the farm screen's hint layer pays it again.
    static void give(Game& game, const std::string& item, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            std::shared_ptr<InventoryItem> goods = game.item_creator().create_item(item);
            if (!goods)
            {
                auto product = std::make_shared<Product>();
                product->load(item);
                game.item_creator().add(product.get());
                goods = product;
            }
            if (const auto* product = dynamic_cast<const Product*>(goods.get()))
                for (int pay = 0; pay < 2; ++pay)
                    game.add_experience(product->exp());
            game.add_item(goods);
        }
    }

    // Goods picked from the plants one by one while the farm's boxes have room, as the farm lets
    // a ripe product be taken; returns how many were taken.
    static int gather(Game& game, const std::string& item, int count)
    {
        int taken = 0;
        for (; taken < count; ++taken)
        {
            Product sample;
            sample.load(item);
            if (sample.is_limit_reached(&game))
                break;
            give(game, item, 1);
        }
        return taken;
    }

    // The next box of the farm shop of the game's location bought, as its Buy button buys it;
    // false when the shop offers none.
    static bool buy_box(GameSession& session)
    {
        const ShopScreenFarm shop(session, [] {});
        for (const auto& item : shop.shop_control().items())
            if (auto* box = dynamic_cast<ProductStorageShopItem*>(item.get()); box && box->next_unit())
            {
                box->buy();
                return true;
            }
        return false;
    }

    // The well of the farm shop of the game's location bought, as its Buy button buys it once
    // the money reaches its price; false when the shop offers none or the money falls short.
    static bool buy_well(GameSession& session)
    {
        const ShopScreenFarm shop(session, [] {});
        for (const auto& item : shop.shop_control().items())
            if (auto* well = dynamic_cast<WellShopItem*>(item.get());
                well && well->is_offered() && !well->is_locked() && well->price() <= session.game()->money())
            {
                well->buy();
                return true;
            }
        return false;
    }

    // The seed bought on each empty bed of the farm of the game's location through the farm
    // shop, as its seed list buys it, while the money lasts; returns the beds planted.
    static int plant_beds(GameSession& session, const std::string& seed)
    {
        Game& game = *session.game();
        const ShopScreenFarm shop(session, [] {});
        RidgesShopItem* beds = nullptr;
        for (const auto& item : shop.shop_control().items())
            if (auto* found = dynamic_cast<RidgesShopItem*>(item.get()))
                beds = found;
        const std::shared_ptr<Farm> farm = game.current_farm();
        if (!beds || !farm)
            return 0;
        int planted = 0;
        for (const auto& ridge : farm->ridges())
        {
            if (ridge->vegetation())
                continue;
            const auto vegetation =
                std::dynamic_pointer_cast<Vegetation>(game.item_creator().create_item(seed));
            if (!vegetation || calc_buy_price(*vegetation, game.skills()) > game.money())
                break;
            beds->buy_vegetation(vegetation, ridge.get());
            ++planted;
        }
        return planted;
    }

    // A farm day of the location as the farm shop's start button begins it: its start actions,
    // the day change as the farm opens, then its end actions.
    static void play_day(Game& game, const std::string& location)
    {
        game.set_location(location);
        game.town(location)->quest_manager().run_quest_actions("befor_start_day");
        game.next_day();
        end_day(game, location);
    }

    // A farm day the farm lives through on its own, as the game screen runs it with no click of
    // the player: its plants grow thirsty, its pests come, and nobody waters or chases them.
    static void live_day(Game& game, const std::string& location) { run_day(game, location, false); }

    // A farm day as the player plays it: the farm lives through it and every pest that comes is
    // clicked until it falls, which pays its experience as the farm pays a kill.
    static void chase_day(Game& game, const std::string& location) { run_day(game, location, true); }

    // The skill points the levels gained bring, each spent as the Level up screen spends it when
    // the player presses its button on the skill it offers; the screen's balloon has shown then.
    static void level_up(GameSession& session)
    {
        Game& game = *session.game();
        while (game.skill_points() > 0)
        {
            LevelUpControl(session, false).confirm();
            session.user()->mark_tutorial_shown("level_up_tt_showed");
        }
    }

private:
    static void run_day(Game& game, const std::string& location, bool chase)
    {
        game.set_location(location);
        const std::shared_ptr<Farm> farm = game.farm(location);
        game.town(location)->quest_manager().run_quest_actions("befor_start_day");
        farm->prepare_day();
        game.next_day();
        while (!farm->is_day_over())
        {
            farm->update(0.1f);
            if (chase)
                chase_pests(*farm);
        }
        game.events().day_end();
        game.purge_inventories();
        farm->prepare_day();
        end_day(game, location);
    }

    // Each pest on the field that can be hit is clicked, in the middle of its target mark (25
    // pixels square) once it shows one, until it falls; a mole gone under the ground is out of
    // reach.
    static void chase_pests(Farm& farm)
    {
        const std::list<std::shared_ptr<FarmPest>> pests = farm.bugs();
        for (const std::shared_ptr<FarmPest>& pest : pests)
            for (int click = 0; click < 50 && !pest->is_dead() && !pest->has_left(); ++click)
            {
                math::Point2<int> at = round_to_point(pest->position());
                if (pest->is_target_shown())
                    at = math::Point2<int>(at.x() - pest->click_radius() + pest->target_offset().x() + 12,
                                           at.y() - pest->click_radius() + pest->target_offset().y() + 12);
                farm.on_click(at);
            }
    }

    // The day's end as the game screen closes it: the quests see the day's farm on the day it was.
    static void end_day(Game& game, const std::string& location)
    {
        QuestManager& manager = game.town(location)->quest_manager();
        manager.update_quests();
        manager.run_action_answers();
        manager.run_quest_actions("on_end_day");
    }
};

} // namespace tavok::sunvale::town_test
