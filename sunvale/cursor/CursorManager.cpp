/*
 * Keeps a picture and a bound offset for each cursor name and draws the selected one at the
 * pointer. Selection goes through set_cursor, which looks up the kind's record, loads the picture
 * if it is not there yet and passes the record's id to the application. Drawing also works the
 * other way: it compares the application's id with the last one set here and lets an outside
 * change select a new kind.
 */
#include "sunvale/cursor/CursorManager.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "sunvale/images/ResourceManager.h"
#include "tavok/properties/PropertyValueUpdaterBase.h"
#include "zest/app/ZestAppBase.h"
#include "zest/graphics/Graphics.h"

#include <charconv>
#include <iterator>

namespace tavok::sunvale
{
namespace
{

const std::string cursor_group = "cursor";
constexpr int kind_normal = 1;
constexpr int kind_select = 3;
constexpr int kind_attack = 6;
constexpr int kind_last = 10;
constexpr int framework_arrow = 0;
constexpr int framework_hand = 1;
constexpr int framework_none = 11;

struct KindRecord
{
    const char* name;
    int framework_cursor;
};

// The index is the kind, so the order must match the kind constants: kind 6 gives "attack" with id
// 5. A new entry at the end also needs a higher kind_last, or load_all skips it.
constexpr KindRecord kinds[] = {
    {"", framework_none}, {"normal", 0}, {"gather_product", 1}, {"select", 1},
    {"select_helper", 1}, {"pour", 10},  {"attack", 5},         {"buy", 1},
    {"sell", 1},          {"talk", 1},   {"helper_pour", 1},
};

const KindRecord& kind_record(int kind)
{
    return kind >= 0 && kind < static_cast<int>(std::size(kinds)) ? kinds[kind] : kinds[0];
}

// Keeps a picture's offset bound to its property, so an edit moves the hot spot at once.
class OffsetUpdater final : public properties::PropertyValueUpdaterBase
{
public:
    explicit OffsetUpdater(math::Vector2<int>& offset) : offset_(offset) {}

    // "x; y"; a text that is not two numbers leaves the offset alone.
    void update(const std::string& value) override
    {
        int x = 0, y = 0;
        const char* at = value.data();
        const char* const end = at + value.size();
        auto [next, error] = std::from_chars(at, end, x);
        if (error != std::errc())
            return;
        // For "12; -3" the first number stops at the semicolon; this loop skips it and the space,
        // since from_chars accepts no leading blanks.
        while (next < end && (*next == ';' || *next == ' '))
            ++next;
        if (std::from_chars(next, end, y).ec != std::errc())
            return;
        offset_ = math::Vector2<int>(x, y);
    }

private:
    math::Vector2<int>& offset_;
};

} // namespace

const char* cursor_kind_name(int kind)
{
    return kind_record(kind).name;
}

CursorManager::CursorManager(Zest::ZestAppBase& app) : app_(app), framework_cursor_(app.GetCursor()) {}

CursorManager::~CursorManager() = default;

void CursorManager::set_enabled(bool enabled)
{
    enabled_ = enabled;
    if (enabled)
    {
        load_all();
        return;
    }
    cursors_.clear();
    current_ = nullptr;
    ResourceManager::instance()->unload_group(cursor_group);
}

void CursorManager::load_all()
{
    // Cleared before the map, which owns what it points to. The null also makes set_cursor below
    // select again when the kind is already normal.
    current_ = nullptr;
    cursors_.clear();
    for (int kind = kind_normal; kind <= kind_last; ++kind)
        load_cursor(kind_record(kind).name);
    set_cursor(kind_normal);
}

void CursorManager::load_cursor(const std::string& name)
{
    auto data = std::make_shared<CursorData>();
    data->image = ResourceManager::instance()->get_image(cursor_group, "data/cursors/" + name);
    data->holder = std::make_shared<lumo::LumoPropertyHolder>("root/cursors/" + name, true);
    // The updater keeps a reference into the heap object, which stays valid when the pointer moves
    // into the map.
    data->offset = data->holder->get_vector("offset", math::Vector2<int>(0, 0),
                                            std::make_shared<OffsetUpdater>(data->offset));
    cursors_[name] = std::move(data);
}

void CursorManager::set_cursor(int kind)
{
    // Selecting the same kind again does nothing, so a new attack picture shows only after a
    // switch away and back.
    if (kind == kind_ && current_)
        return;
    kind_ = kind;
    current_ = nullptr;
    std::string name = kind_record(kind).name;
    if (kind == kind_attack && !attack_cursor_.empty())
        name = attack_cursor_;
    auto found = cursors_.find(name);
    if (found == cursors_.end())
    {
        // Reached for names that load_all did not load, such as a special attack picture.
        load_cursor(name);
        found = cursors_.find(name);
    }
    current_ = found->second.get();
    framework_cursor_ = kind_record(kind).framework_cursor;
    app_.SetCursor(framework_cursor_);
}

void CursorManager::draw(Zest::Graphics& g)
{
    if (!enabled_)
        return;
    const int framework = app_.GetCursor();
    // A difference means that other code set the application's cursor. A hand selects kind 3,
    // whose id is also 1, so the next draw finds both equal. Ids other than hand and arrow leave
    // the kind as it is.
    if (framework != framework_cursor_)
    {
        if (framework == framework_hand)
            set_cursor(kind_select);
        else if (framework == framework_arrow)
            set_cursor(kind_normal);
    }
    if (!current_ || !current_->image)
        return;
    g.DrawImage(current_->image, position_.x() + current_->offset.x(), position_.y() + current_->offset.y());
}

Zest::Rect CursorManager::drawn_area() const
{
    if (!enabled_ || !current_ || !current_->image)
        return {};
    return Zest::Rect(position_.x() + current_->offset.x(), position_.y() + current_->offset.y(),
                      current_->image->GetWidth(), current_->image->GetHeight());
}

} // namespace tavok::sunvale
