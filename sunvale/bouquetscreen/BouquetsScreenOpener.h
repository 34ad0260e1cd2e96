#pragma once

#include "sunvale/bouquetscreen/BouquetsSellPanel.h"

#include <functional>

namespace tavok::sunvale
{

class GameSession;

// What the farm shop's bouquets opener runs (owned boxes and the sell button): a new bouquets
// screen for the session, pushed modal and kept alive until the next one is opened or the
// opener goes.
std::function<void()> make_bouquets_opener(GameSession& session, BouquetsSellPanel::Maker sell_panel = {});

} // namespace tavok::sunvale
