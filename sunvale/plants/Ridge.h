#pragma once

#include "tavok/math/Dimensions2.h"
#include "tavok/math/Point2.h"

#include <memory>
#include <string>
#include <vector>

namespace tavok::io
{
class IStream;
class OStream;
} // namespace tavok::io

namespace tavok::sunvale
{

class Obstacle;
class PlantField;
class RidgeRectangleHolder;
class Vegetation;

// One garden bed: a rectangle of the field with its picture (an obstacle that blocks the grid
// while installed) and at most one plant. Its rectangle, picture and preset kind come from its
// property set, which a designer may edit on the running field.
class Ridge
{
public:
    Ridge();
    Ridge(const math::Point2<int>& position, const math::Dimensions2<int>& dimensions,
          std::shared_ptr<Obstacle> obstacle, std::string path);
    ~Ridge();
    Ridge(const Ridge&) = delete;
    Ridge& operator=(const Ridge&) = delete;

    // Binds the ridge's properties; each is applied at once and again on every change.
    void load(PlantField* farm);
    void set_vegetation(std::shared_ptr<Vegetation> vegetation);
    // Marks the plant removed (its inventory purges it) and empties the ridge.
    void remove_vegetation();
    void set_installed(bool installed) { installed_ = installed; }

    PlantField* farm() const { return farm_; }
    // The centre.
    const math::Point2<int>& position() const { return position_; }
    const math::Dimensions2<int>& dimensions() const { return dimensions_; }
    const std::shared_ptr<Obstacle>& obstacle() const { return obstacle_; }
    Vegetation* vegetation() const { return vegetation_.get(); }
    const std::shared_ptr<Vegetation>& vegetation_ptr() const { return vegetation_; }
    const std::string& veg_name() const { return veg_name_; }
    const std::string& path() const { return path_; }
    bool is_installed() const { return installed_; }
    // Free for planting: no plant, or a dead one.
    bool is_free() const;

    // The ridge record; the obstacle is inline. Reading checks the property path against the
    // ridge sets a location may have and fails the stream on any other.
    void write(io::OStream& out) const;
    void read(io::IStream& in);

private:
    void move(const math::Point2<int>& top_left);
    void resize(const math::Dimensions2<int>& dimensions);
    void mark(int delta);

    PlantField* farm_ = nullptr; // the owner
    math::Point2<int> position_{0, 0};
    math::Dimensions2<int> dimensions_{0, 0};
    std::shared_ptr<Obstacle> obstacle_;
    std::shared_ptr<Vegetation> vegetation_;
    std::string path_;
    bool installed_ = false;
    std::string veg_name_;
    std::shared_ptr<RidgeRectangleHolder> holder_;
};

// The farm-wide waterings and harvests of the bonuses: each installed ridge's plant, in order.
void pour_all(const std::vector<std::shared_ptr<Ridge>>& ridges);
void new_product_all(const std::vector<std::shared_ptr<Ridge>>& ridges);

} // namespace tavok::sunvale
