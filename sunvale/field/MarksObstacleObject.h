#pragma once

#include "sunvale/field/VisualObject.h"
#include "tavok/math/Dimensions2.h"
#include "tavok/math/Point2.h"

#include <set>
#include <string>
#include <vector>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::io
{
class OStream;
class IStream;
} // namespace tavok::io

namespace tavok::sunvale
{

class FarmField;

// The farm's one picture chosen by the game's story marks: of its entries, the last whose mark
// is set is shown, and its rectangle blocks the field. Entries come from the location data;
// the saved game keeps only which one is shown.
class MarksObstacleObject : public VisualObject
{
public:
    struct Entry
    {
        std::string mark;
        math::Point2<int> position;
        math::Dimensions2<int> dimensions;
        std::string image; // a path for the skin's image cache
    };

    MarksObstacleObject(FarmField* farm, std::string name);

    // The bottom of the shown picture; 0 while nothing is shown.
    int draw_order() const override;
    void update(float) override {}
    void draw(Zest::Graphics* graphics) override;

    virtual void write(io::OStream& out) const;
    virtual void read(io::IStream& in);

    void clear_marks();
    void add_mark(const std::string& mark, const math::Point2<int>& position,
                  const math::Dimensions2<int>& dimensions, const std::string& image);
    // Shows the entry (0 and below: nothing). An entry's rectangle is marked in the grid the
    // first time it is shown and stays marked; an index beyond the entries shows nothing.
    void select_mark(int index);
    void apply();
    // Shows the last entry whose mark the game has set; nothing changes when none is set.
    void refresh(float seconds);

    // The shown entry's place; (0, 0) while nothing is shown.
    math::Point2<int> current_position() const;
    Zest::Image* image() const { return image_; }
    int current() const { return current_; }
    const std::string& name() const { return name_; }
    const std::vector<Entry>& marks() const { return marks_; }

    // Reads the record, then the entries from the farm's location data, and shows the stored one.
    friend io::IStream& operator>>(io::IStream& in, MarksObstacleObject& object);

protected:
    virtual void after_refresh(float) {}
    virtual void after_apply() {}

private:
    bool shows_entry() const;
    void load_entries();

    Zest::Image* image_ = nullptr; // the skin's image cache keeps it
    FarmField* farm_;              // the owner
    std::string name_;
    std::vector<Entry> marks_;
    int current_ = 0;
    // The entries whose rectangles this object has marked in the grid, so that showing one again
    // adds no mark.
    std::set<int> marked_;
};

} // namespace tavok::sunvale
