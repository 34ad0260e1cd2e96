#pragma once

#include "tavok/math/Point2.h"
#include "tavok/math/Vector2.h"

#include <memory>
#include <string>

namespace tavok::sunvale
{

class Bug;
class Game;
class Helper;
class Product;
class Vegetation;

// What the hint layer reads of the helper for its hunger bar.
class HelperGauge
{
public:
    virtual ~HelperGauge() = default;
    virtual math::Vector2<float> position() const = 0;
    virtual float hunger() const = 0;
    virtual float max_hunger() const = 0;

protected:
    HelperGauge() = default;
};

// What the hint layer needs of the field it lies on. The game's events name pests, plants,
// products and the helper by plain pointers; the layer keeps them only as weak references that
// the field hands out for objects it still holds, so a thing removed from the field (a helper
// freed at the day's end, a pest killed) leaves no dangling entry behind.
class HintWorld
{
public:
    virtual ~HintWorld() = default;

    // The running game; null while none runs.
    virtual Game* game() = 0;
    // The field's own reference to the object, or none when the field does not hold it.
    virtual std::shared_ptr<Bug> find_bug(const Bug* bug) = 0;
    virtual std::shared_ptr<Vegetation> find_vegetation(const Vegetation* vegetation) = 0;
    virtual std::shared_ptr<Product> find_product(const Vegetation* vegetation, const Product* product) = 0;
    virtual std::shared_ptr<const HelperGauge> find_helper(const Helper* helper) = 0;

    virtual float day_length() const = 0;
    virtual float time_left() const = 0;
    // The owl's state progress (0..1) and its level's experience; false without an owl.
    virtual bool owl_reward(float& progress, int& experience) const = 0;

    // The pictures that fly from the field to the panels and storages.
    virtual void spawn_product_effect(const math::Point2<int>& from, const std::string& product) = 0;
    virtual void spawn_exp_effect(const math::Point2<int>& from, const std::string& image) = 0;
    virtual void spawn_gold_effect(const math::Point2<int>& from, const std::string& image) = 0;
    virtual void spawn_water_effect(const math::Point2<int>& from) = 0;
    virtual void spawn_pour_effect(const math::Point2<int>& to) = 0;

protected:
    HintWorld() = default;
};

} // namespace tavok::sunvale
