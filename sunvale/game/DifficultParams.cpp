/*
 * Loads a table of factors per difficulty and hands out the entry of the current one. Each
 * difficulty has its own property holder, which fills one slot in every table. A single installed
 * instance is reached through a static pointer, and current_exp_k() works even when none is
 * installed.
 */
#include "sunvale/game/DifficultParams.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "sunvale/game/Difficult.h"
#include "tavok/properties/ValueUpdater.h"

#include <string>

namespace tavok::sunvale
{
namespace
{

DifficultParams*& installed()
{
    static DifficultParams* params = nullptr;
    return params;
}

} // namespace

DifficultParams::DifficultParams()
{
    for (int i = 0; i < count; ++i)
    {
        // For i = 0 the path is "root/difficult/dif_0_casual".
        const std::string path = "root/difficult/dif_" + std::to_string(i) + "_" + difficult_name(i);
        auto& holder = holders_[static_cast<size_t>(i)];
        holder = std::make_unique<lumo::LumoPropertyHolder>(path, true);
        const auto bind = [&](const char* key, Table& table)
        {
            // The updater is given this slot's address, so the tables must stay in place while the
            // holders live.
            float& value = table[static_cast<size_t>(i)];
            value = holder->get_float(key, 1.0f, properties::make_value_updater(&value));
        };
        bind("buy_price", buy_price_);
        bind("sell_price", sell_price_);
        bind("bug_life", bug_life_);
        bind("pour_count", pour_count_);
        bind("exp_k", exp_k_);
    }
}

DifficultParams::~DifficultParams() = default;

DifficultParams* DifficultParams::instance()
{
    return installed();
}

void DifficultParams::set_instance(DifficultParams* params)
{
    // Stores the bare pointer without taking ownership; null uninstalls the current instance.
    installed() = params;
}

float DifficultParams::entry(const Table& table) const
{
    // A difficulty outside the tables gets the neutral factor 1 instead of an invalid index.
    if (current_ < 0 || current_ >= count)
        return 1.0f;
    return table[static_cast<size_t>(current_)];
}

float current_exp_k()
{
    const DifficultParams* params = DifficultParams::instance();
    return params ? params->exp_k() : 1.0f;
}

} // namespace tavok::sunvale
