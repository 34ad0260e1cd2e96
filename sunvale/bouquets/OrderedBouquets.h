#pragma once

namespace tavok::sunvale
{

class Bouquet;

// The open bouquet orders of a farm, as the bouquet basket and the bouquet medal see them. The
// farm implements it; the orders keep their addresses while the farm lives (a handed-in order
// is replaced in place).
class OrderedBouquets
{
public:
    virtual int bouquet_count() const = 0;
    // The index is below bouquet_count.
    virtual Bouquet& bouquet(int index) = 0;

    // Whether the bouquet is one of these orders.
    bool holds(const Bouquet* bouquet)
    {
        for (int i = 0; i < bouquet_count(); ++i)
            if (&this->bouquet(i) == bouquet)
                return true;
        return false;
    }

protected:
    OrderedBouquets() = default;
    OrderedBouquets(const OrderedBouquets&) = default;
    OrderedBouquets& operator=(const OrderedBouquets&) = default;
    ~OrderedBouquets() = default;
};

} // namespace tavok::sunvale
