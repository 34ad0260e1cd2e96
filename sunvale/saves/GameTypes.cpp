/*
 * Holds one table pairing the text name of each serialized class with its type_info, handed out by
 * reference to whoever has to go from one to the other. The includes are needed in full, not as
 * forward declarations, because typeid of a class requires its complete type. No object of these
 * classes is made here.
 */
#include "sunvale/saves/GameTypes.h"

#include "sunvale/bouquets/ProductBouquetItem.h"
#include "sunvale/field/DropBugItemController.h"
#include "sunvale/field/DropBugPrizeController.h"
#include "sunvale/field/DropProductController.h"
#include "sunvale/game/GameHolder.h"
#include "sunvale/items/DroppedItem.h"
#include "sunvale/items/Product.h"
#include "sunvale/items/QuestItem.h"
#include "sunvale/items/StorageItem.h"
#include "sunvale/items/UpgradeFarmItem.h"
#include "sunvale/items/Water.h"
#include "sunvale/items/Weapon.h"
#include "sunvale/items/WellItem.h"
#include "sunvale/medals/MedalKinds.h"
#include "sunvale/plants/Vegetation.h"
#include "sunvale/powerups/PowerUpItem.h"

namespace tavok::sunvale
{

// The table is built on the first call and shared by later ones, so it can be asked for during
// static initialisation without depending on the order in which source files are initialised. The
// reference and the type_info pointers stay good until the program shuts down.
const std::vector<GameType>& game_types()
{
    // The names are written out because the text of type_info::name() differs between compilers,
    // while saved records need one fixed spelling. If a class is renamed or moved to another
    // namespace, change only the typeid and leave its string alone, or records already saved will
    // no longer match. Compare types through the pointers with ==, not by address, since one type
    // may have more than one type_info object.
    static const std::vector<GameType> types = {
        {"class tavok::sunvale::Product", &typeid(Product)},
        {"class tavok::sunvale::Vegetation", &typeid(Vegetation)},
        {"class tavok::sunvale::Weapon", &typeid(Weapon)},
        {"class tavok::sunvale::Water", &typeid(Water)},
        {"class tavok::sunvale::WellItem", &typeid(WellItem)},
        {"class tavok::sunvale::UpgradeFarmItem", &typeid(UpgradeFarmItem)},
        {"class tavok::sunvale::WaterStorageItem", &typeid(WaterStorageItem)},
        {"class tavok::sunvale::ProductStorageItem", &typeid(ProductStorageItem)},
        {"class tavok::sunvale::QuestItem", &typeid(QuestItem)},
        {"class tavok::sunvale::DroppedItem", &typeid(DroppedItem)},
        {"class tavok::sunvale::OwlItem", &typeid(OwlItem)},
        {"class tavok::sunvale::AltarItem", &typeid(AltarItem)},
        {"class tavok::sunvale::NeptunItem", &typeid(NeptunItem)},
        {"class tavok::sunvale::HornItem", &typeid(HornItem)},
        {"class tavok::sunvale::ClockItem", &typeid(ClockItem)},
        {"class tavok::sunvale::DropProductController", &typeid(DropProductController)},
        {"class tavok::sunvale::DropBugItemController", &typeid(DropBugItemController)},
        {"class tavok::sunvale::DropBugPrizeController", &typeid(DropBugPrizeController)},
        {"class tavok::sunvale::ProductBouquetItem", &typeid(ProductBouquetItem)},
        {"class tavok::sunvale::GameHolder", &typeid(GameHolder)},
        {"class tavok::sunvale::FastReactionMedal", &typeid(FastReactionMedal)},
        {"class tavok::sunvale::DontHitVegetationMedal", &typeid(DontHitVegetationMedal)},
        {"class tavok::sunvale::DontDieVegetationMedal", &typeid(DontDieVegetationMedal)},
        {"class tavok::sunvale::BugKillMedal", &typeid(BugKillMedal)},
        {"class tavok::sunvale::TargetClicksMedal", &typeid(TargetClicksMedal)},
        {"class tavok::sunvale::GameCompleteMedal", &typeid(GameCompleteMedal)},
        {"class tavok::sunvale::GameWinMedal", &typeid(GameWinMedal)},
        {"class tavok::sunvale::BouqetMedal", &typeid(BouqetMedal)},
        {"class tavok::sunvale::TradeMedal", &typeid(TradeMedal)},
        {"class tavok::sunvale::GatherProductMedal", &typeid(GatherProductMedal)},
        {"class tavok::sunvale::DragonMedal", &typeid(DragonMedal)},
    };
    return types;
}

} // namespace tavok::sunvale
