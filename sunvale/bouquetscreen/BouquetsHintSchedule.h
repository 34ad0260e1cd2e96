#pragma once

#include <functional>
#include <string>

namespace tavok::sunvale
{

class TutorialHints;

// When the bouquets screen's hints come: one as the screen opens and one after each of the first
// flowers put into an order, so that the player acts between two of them instead of reading them
// all in a row. Each hint is queued only once it is due and while the player has not seen it.
class BouquetsHintSchedule
{
public:
    // Whether the player's profile has seen a hint or flag.
    using Seen = std::function<bool(const std::string&)>;

    BouquetsHintSchedule(TutorialHints& hints, Seen seen);

    // The screen opened: the first unseen hint of the opening ones whose turn has come (the
    // sell panel's once its balloon was shown, the bouquet level's once the level is 1 or more).
    void on_open(int bouquet_level);
    // A flower went into a place of an order.
    void on_flower_placed();

private:
    TutorialHints& hints_;
    Seen seen_;
};

} // namespace tavok::sunvale
