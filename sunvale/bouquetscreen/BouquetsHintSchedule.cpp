/*
 * Picks at most one tutorial hint per call and queues it under the bouquets screen's key. Both
 * entry points walk a fixed list in order and stop at the first hint that qualifies, so a later
 * one waits for another call.
 */
#include "sunvale/bouquetscreen/BouquetsHintSchedule.h"

#include "sunvale/game/TutorialHints.h"

#include <utility>

namespace tavok::sunvale
{
namespace
{
const char* const hint_schedule_screen_key = "bouquets";
}

BouquetsHintSchedule::BouquetsHintSchedule(TutorialHints& hints, Seen seen)
    : hints_(hints), seen_(std::move(seen))
{
}

void BouquetsHintSchedule::on_open(int bouquet_level)
{
    const std::pair<const char*, bool> opening[] = {{"bouquets_1", true},
                                                    {"bouquets_4", seen_("bouquet_sell_showed")},
                                                    {"auto_fill_bouquet", bouquet_level >= 1}};
    // A hint that is not due is passed over, not waited for: with bouquets_1 seen,
    // bouquet_sell_showed unset and level 1, auto_fill_bouquet is queued ahead of bouquets_4.
    for (const auto& [hint, due] : opening)
        if (due && !seen_(hint))
        {
            hints_.queue(hint_schedule_screen_key, hint);
            return;
        }
}

void BouquetsHintSchedule::on_flower_placed()
{
    for (const char* hint : {"bouquets_2", "bouquets_3"})
        if (!seen_(hint))
        {
            hints_.queue(hint_schedule_screen_key, hint);
            return;
        }
}

} // namespace tavok::sunvale
