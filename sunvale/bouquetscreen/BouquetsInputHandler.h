#pragma once

#include "lumo/controls/Control.h"
#include "tavok/math/Point2.h"
#include "tavok/math/Vector2.h"

#include <list>

namespace tavok::sunvale
{

class Bouquet;
class BouquetItems;
class BouquetsScreenHost;
class OrderedBouquets;

// One flight of the automatic filling: a basket flower on its way into a place.
struct FillMove
{
    math::Vector2<float> from;
    math::Vector2<float> to;
    Bouquet* order = nullptr;
    int place = 0;
    float elapsed = 0.0f;
};

// The invisible control over the whole bouquets screen: a left press lifts a flower, moving drags
// it and snaps it onto a matching place, a release drops it and hands a filled order to the
// screen. A press where no flower can be lifted starts the automatic filling that the farm's
// bouquet level unlocks; while a flower flies, the player's input is ignored.
class BouquetsInputHandler : public lumo::Control
{
public:
    // A flight lasts this long, in seconds.
    static constexpr float flight_seconds = 0.25f;
    // A press nearer than this to a place fills it.
    static constexpr int fill_distance = 25;

    // None is owned; all outlive the handler.
    BouquetsInputHandler(BouquetsScreenHost* screen, BouquetItems* items, OrderedBouquets* orders);
    ~BouquetsInputHandler() override;

    lumo::EventAcceptance accepts_event(const lumo::events::Event* event) override;
    lumo::EventProcessing process_event(const lumo::events::Event* event) override;

    // Points are the screen's, the hit test already passed.
    void move(const math::Point2<int>& point);
    void press(const math::Point2<int>& point);
    void release();
    // The cursor left the handler: the dragged flower is dropped.
    void leave();

    // Moves the front flight; called once per frame by the screen.
    void update(float seconds);
    bool auto_fill_click(const math::Point2<int>& point);
    bool fill_place(Bouquet* order, int place);
    bool fill_bouquet(Bouquet* order);

    const std::list<FillMove>& moves() const { return moves_; }

private:
    BouquetsScreenHost* screen_;
    BouquetItems* items_;
    OrderedBouquets* orders_;
    std::list<FillMove> moves_;
};

} // namespace tavok::sunvale
