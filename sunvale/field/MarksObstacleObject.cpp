/*
 * Shows at most one picture out of a list of entries and blocks its rectangle in the farm's way
 * map. Loading reads the saved index first, then fills the list from the location document, then
 * selects the entry; afterwards refresh follows the farm's marks and selects again when the choice
 * changes. Both paths go through select_mark, which keeps the index, the picture and the occupied
 * rectangles in step. An entry is known by its place in the list, so the order of the location
 * nodes matters to saved games.
 */
#include "sunvale/field/MarksObstacleObject.h"

#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/xml/Document.h"
#include "sunvale/field/FarmField.h"
#include "sunvale/field/LocationValues.h"
#include "sunvale/field/WayMap.h"
#include "sunvale/images/GameDocuments.h"
#include "tavok/io/StreamFunctions.h"
#include "tavok/log/LogChannel.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"

namespace tavok::sunvale
{
namespace
{
// Version 0 holds the shown entry only. Version 1, written by earlier builds, adds the entries
// already marked in the grid; it is still read.
constexpr int32_t marks_record_version = 0;
} // namespace

MarksObstacleObject::MarksObstacleObject(FarmField* farm, std::string name)
    : farm_(farm), name_(std::move(name))
{
}

bool MarksObstacleObject::shows_entry() const
{
    // Index 0 means nothing is shown even though marks_[0] exists, so the first entry serves as
    // the empty choice: when its mark is the last one set, the picture goes away.
    return image_ && current_ > 0 && current_ < static_cast<int>(marks_.size());
}

int MarksObstacleObject::draw_order() const
{
    if (!shows_entry())
        return 0;
    return marks_[static_cast<std::size_t>(current_)].position.y() + image_->GetHeight() / 2;
}

void MarksObstacleObject::draw(Zest::Graphics* graphics)
{
    if (!shows_entry())
        return;
    const math::Point2<int>& at = marks_[static_cast<std::size_t>(current_)].position;
    graphics->DrawImage(image_, at.x(), at.y());
}

void MarksObstacleObject::clear_marks()
{
    current_ = 0;
    marks_.clear();
    image_ = nullptr;
}

void MarksObstacleObject::add_mark(const std::string& mark, const math::Point2<int>& position,
                                   const math::Dimensions2<int>& dimensions, const std::string& image)
{
    marks_.push_back({mark, position, dimensions, image});
}

void MarksObstacleObject::select_mark(int index)
{
    current_ = index;
    image_ = nullptr;
    if (index <= 0)
        return;
    if (index >= static_cast<int>(marks_.size()))
    {
        default_warning_log.line_named("field") << name_ << ": no entry " << index << " in the data of "
                                                << farm_->location_name() << "; nothing is shown";
        current_ = 0;
        return;
    }
    const Entry& entry = marks_[static_cast<std::size_t>(index)];
    if (lumo::Skin* skin = lumo::skin())
        image_ = skin->get_image(entry.image).get();
    // insert reports true only for an index not yet in the set, so going from entry 1 to 2 and
    // back to 1 occupies the first rectangle once. This does not depend on the picture: without a
    // skin the rectangle is still blocked.
    if (marked_.insert(index).second)
        farm_->way_map().occupy_rect(entry.position, entry.dimensions);
}

void MarksObstacleObject::apply()
{
    if (!marks_.empty())
        select_mark(current_);
    after_apply();
}

void MarksObstacleObject::refresh(float seconds)
{
    // The scan runs to the end because a later set mark wins: with the marks of entries 1 and 3
    // set, 3 is shown. If no mark is set, -1 leaves the present choice alone. An entry above 0
    // that has no picture yet is selected again on the next call, so it appears once the skin can
    // supply it.
    int shown = -1;
    for (std::size_t i = 0; i < marks_.size(); ++i)
        if (farm_->has_mark(marks_[i].mark))
            shown = static_cast<int>(i);
    // Choosing the same entry again changes nothing, so a frame costs no skin look-up.
    if (shown >= 0 && (shown != current_ || (shown > 0 && !image_)))
        select_mark(shown);
    after_refresh(seconds);
}

math::Point2<int> MarksObstacleObject::current_position() const
{
    if (current_ < 0 || current_ >= static_cast<int>(marks_.size()))
        return {};
    return marks_[static_cast<std::size_t>(current_)].position;
}

void MarksObstacleObject::write(io::OStream& out) const
{
    io::write_int(out, marks_record_version);
    io::write_int(out, int32_t(current_));
}

void MarksObstacleObject::read(io::IStream& in)
{
    int32_t version = 0;
    int32_t current = 0;
    std::vector<int32_t> marked;
    io::read_int(in, version);
    io::read_int(in, current);
    // A version 0 record leaves this list empty, so the stored entry's rectangle is occupied anew
    // when it is selected after loading.
    if (version > 0)
        in >> marked;
    if (!in.ok())
        return;
    current_ = current;
    marked_ = {marked.begin(), marked.end()};
}

void MarksObstacleObject::load_entries()
{
    const lumo::xml::Node::Ptr list =
        location_document(farm_->location_name())->find_node("farm/marks_obstacle");
    if (!list)
        return;
    for (const lumo::xml::Node::Ptr& child : list->children())
    {
        const std::optional<math::Point2<int>> position = int_pair(*child, "position");
        const std::optional<math::Point2<int>> size = int_pair(*child, "dimensions");
        // A skipped node takes no index, so the nodes after it move up by one. A missing "image"
        // is accepted, and a position that is present but holds fewer than two numbers becomes (0,
        // 0).
        if (!has_value(*child, "mark") || !has_value(*child, "position") || !has_value(*child, "dimensions"))
            continue;
        add_mark(text_value(*child, "mark"), position.value_or(math::Point2<int>()),
                 size ? math::Dimensions2<int>(size->x(), size->y()) : math::Dimensions2<int>(),
                 text_value(*child, "image"));
    }
}

io::IStream& operator>>(io::IStream& in, MarksObstacleObject& object)
{
    // Reset before reading, so a failed read leaves index 0 and no entries, which shows nothing.
    // The entries must be loaded before select_mark, which checks the stored index against them.
    object.current_ = 0;
    object.marks_.clear();
    object.read(in);
    if (!in.ok())
        return in;
    object.load_entries();
    object.select_mark(object.current_);
    object.apply();
    return in;
}

} // namespace tavok::sunvale
