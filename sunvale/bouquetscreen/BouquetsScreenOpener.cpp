/*
 * Makes a callback that builds a new bouquets screen on each call and pushes it modal.
 */
#include "sunvale/bouquetscreen/BouquetsScreenOpener.h"

#include "lumo/screens/ScreenSystem.h"
#include "sunvale/bouquetscreen/BouquetsScreen.h"

#include <memory>

namespace tavok::sunvale
{

std::function<void()> make_bouquets_opener(GameSession& session, BouquetsSellPanel::Maker sell_panel)
{
    // Copies of the returned function share this slot, so each call replaces the screen kept by
    // the last.
    auto kept = std::make_shared<std::shared_ptr<BouquetsScreen>>();
    // The session is captured by reference, so it must outlive the returned function.
    return [&session, sell_panel = std::move(sell_panel), kept]
    {
        *kept = std::make_shared<BouquetsScreen>(session, sell_panel);
        (*kept)->screen_system().push_modal_screen(kept->get());
    };
}

} // namespace tavok::sunvale
