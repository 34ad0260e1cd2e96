#pragma once

#include "tavok/math/Point2.h"
#include "tavok/math/Vector2.h"
#include "zest/graphics/Rect.h"

#include <map>
#include <memory>
#include <string>

namespace Zest
{
class Graphics;
class Image;
class ZestAppBase;
} // namespace Zest

namespace tavok::lumo
{
class LumoPropertyHolder;
} // namespace tavok::lumo

namespace tavok::sunvale
{

// The picture name of a cursor kind ("normal", "gather_product" ...); "" for kind 0 and for
// unknown kinds.
const char* cursor_kind_name(int kind);

// The game's drawn mouse pointer: one picture per cursor kind, the current kind and the pointer
// position. Every change of kind also sets the framework's cursor id, which picks the system
// cursor shown while the drawn one is off.
class CursorManager
{
public:
    struct CursorData
    {
        Zest::Image* image = nullptr; // the game image cache's, group "cursor"
        math::Vector2<int> offset;    // from the pointer to the picture's top-left corner
        std::shared_ptr<lumo::LumoPropertyHolder> holder;
    };

    explicit CursorManager(Zest::ZestAppBase& app);
    ~CursorManager();
    CursorManager(const CursorManager&) = delete;
    CursorManager& operator=(const CursorManager&) = delete;

    // On loads every picture and selects "normal"; off forgets them and unloads the group.
    void set_enabled(bool enabled);
    bool enabled() const { return enabled_; }
    void load_all();
    void load_cursor(const std::string& name);
    void set_cursor(int kind);
    int cursor() const { return kind_; }
    // The picture used for "attack" from the next selection of that kind on.
    void set_attack_cursor(const std::string& name) { attack_cursor_ = name; }
    void set_position(const math::Point2<int>& position) { position_ = position; }
    const math::Point2<int>& position() const { return position_; }
    // Follows the framework's hand and arrow cursors, then draws the current picture.
    void draw(Zest::Graphics& g);
    // Where draw puts the current picture on the screen; empty when it draws nothing.
    Zest::Rect drawn_area() const;

    const std::map<std::string, std::shared_ptr<CursorData>>& cursors() const { return cursors_; }
    const CursorData* current() const { return current_; }

private:
    Zest::ZestAppBase& app_;
    bool enabled_ = false;
    math::Point2<int> position_{0, 0};
    int framework_cursor_;
    int kind_ = 0;
    std::string attack_cursor_;
    CursorData* current_ = nullptr;
    std::map<std::string, std::shared_ptr<CursorData>> cursors_;
};

} // namespace tavok::sunvale
