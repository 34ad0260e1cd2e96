#pragma once

#include <memory>

namespace tavok::sunvale
{

class Game;
class PlantField;

// What a product that carries bonus names does when gathered, instead of being kept: a small
// command looked up by name in the game's registry. It acts on the farm the product grew on.
class Bonus
{
public:
    virtual ~Bonus() = default;
    virtual void apply(Game* game, PlantField* farm) = 0;
    virtual void clone(std::shared_ptr<Bonus>& out) const = 0;
    // The registry key.
    virtual const char* name() const = 0;

protected:
    Bonus() = default;
    Bonus(const Bonus&) = default;
    Bonus& operator=(const Bonus&) = default;
};

// One water more, while the farm's water storage has room.
class AddWaterBonus final : public Bonus
{
public:
    void apply(Game* game, PlantField* farm) override;
    void clone(std::shared_ptr<Bonus>& out) const override { out = std::make_shared<AddWaterBonus>(*this); }
    const char* name() const override { return "add_water"; }
};

// Waters every hungry plant of the farm, counting towards their upgrades.
class PourAllBonus final : public Bonus
{
public:
    void apply(Game* game, PlantField* farm) override;
    void clone(std::shared_ptr<Bonus>& out) const override { out = std::make_shared<PourAllBonus>(*this); }
    const char* name() const override { return "pour_all"; }
};

// Every plant of the farm with a free node grows a product now.
class NewProductAllBonus final : public Bonus
{
public:
    void apply(Game* game, PlantField* farm) override;
    void clone(std::shared_ptr<Bonus>& out) const override
    {
        out = std::make_shared<NewProductAllBonus>(*this);
    }
    const char* name() const override { return "new_product_all"; }
};

} // namespace tavok::sunvale
