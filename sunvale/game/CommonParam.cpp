/*
 * Holds one shared set of start values read from the property set. The constructor reads each
 * value and registers an updater for later edits; the lists of names come as text and are split in
 * a callback. Dropping the holder ends the updates, dropping the singleton discards the values
 * too.
 */
#include "sunvale/game/CommonParam.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "sunvale/game/NameList.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "tavok/properties/ValueUpdater.h"

namespace tavok::sunvale
{
namespace
{

std::unique_ptr<CommonParam>& singleton()
{
    static std::unique_ptr<CommonParam> params;
    return params;
}

} // namespace

CommonParam::CommonParam() : holder_(std::make_unique<lumo::LumoPropertyHolder>("root/common", true))
{
    using properties::make_value_updater;
    // The returned value sets the field now, while the updater given with the call serves later
    // changes.
    gold_at_start_ = holder_->get_int("gold_at_start", 0, make_value_updater(&gold_at_start_));
    holder_->get_value("vegetations_at_start", "",
                       properties::make_property_updater<const std::string&>(
                           [this](const std::string& text) { on_vegetations_changed(text); }));
    water_at_start_ = holder_->get_int("water_at_start", 5, make_value_updater(&water_at_start_));
    bouquet_price_k_ = holder_->get_float("bouquet_price_k", 1.3f, make_value_updater(&bouquet_price_k_));
}

CommonParam::~CommonParam() = default;

CommonParam& CommonParam::instance()
{
    std::unique_ptr<CommonParam>& params = singleton();
    if (!params)
        params = std::make_unique<CommonParam>();
    return *params;
}

void CommonParam::destroy_instance()
{
    // References obtained from instance() before this call must not be used afterwards.
    singleton().reset();
}

void CommonParam::release_holder()
{
    holder_.reset();
}

void CommonParam::on_vegetations_changed(const std::string& text)
{
    // Replaces the whole list, so names missing from the new text disappear.
    vegetations_at_start_ = split_name_list(text);
}

} // namespace tavok::sunvale
