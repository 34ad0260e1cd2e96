#pragma once

#include "lumo/properties/RectanglePropertyHolderBase.h"

namespace tavok::lumo
{

// Keeps its rectangle in the set's "position" and "dimensions" properties, created with the
// defaults when missing, and shows itself to the visual editor while it lives.
class RectanglePropertyHolder : public RectanglePropertyHolderBase
{
public:
    // Position (0, 0), size 50 x 50.
    RectanglePropertyHolder(const std::string& path, bool common);
    RectanglePropertyHolder(const std::string& path, const std::string& manager_id);
    // Keeps a literal id from choosing the bool form (the common manager).
    RectanglePropertyHolder(const std::string& path, const char* manager_id)
        : RectanglePropertyHolder(path, std::string(manager_id))
    {
    }
    // A width or height below 1 becomes 50, so the editor always has something to grab.
    RectanglePropertyHolder(const std::string& path, const math::Point2<int>& position,
                            const math::Dimensions2<int>& dimensions, bool common);
    RectanglePropertyHolder(const std::string& path, const math::Point2<int>& position,
                            const math::Dimensions2<int>& dimensions, const std::string& manager_id);
    ~RectanglePropertyHolder() override;

    math::Point2<int> position() override;
    math::Dimensions2<int> dimensions() override;
    // Writing the property notifies every updater registered with it.
    void set_position(const math::Point2<int>& position) override;
    void set_dimensions(const math::Dimensions2<int>& dimensions) override;
    math::Point2<int> screen_position() override { return position(); }
    bool is_shown() override { return true; }

protected:
    struct ExactDefaults
    {
    };
    // The given defaults as they are, a size of 0 included.
    RectanglePropertyHolder(ExactDefaults, const std::string& path, const math::Point2<int>& position,
                            const math::Dimensions2<int>& dimensions, const std::string& manager_id);
    static math::Dimensions2<int> grabbable(const math::Dimensions2<int>& dimensions);

private:
    void init_rectangle(const math::Point2<int>& position, const math::Dimensions2<int>& dimensions);
};

} // namespace tavok::lumo
