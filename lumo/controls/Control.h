#pragma once

#include "lumo/events/EventAcceptance.h"
#include "lumo/events/EventProcessing.h"
#include "tavok/math/Dimensions2.h"
#include "tavok/math/Point2.h"
#include "tavok/math/Rect.h"
#include "tavok/object/VitalityInformer.h"

#include <memory>
#include <string>

namespace Zest
{
class Graphics;
class Image;
class Widget;
class WidgetContainer;
} // namespace Zest

namespace tavok::lumo
{

namespace events
{
class Event;
}

class Control_Impl_;
class Tooltip;

// Base of every engine and game control: a thin object in front of a framework widget that
// adds the engine's hooks, event routing answers, a tooltip, a hit mask and skin layout.
// Controls do not own each other: a control's owner destroys it, and destroying one detaches
// it from its parent and its children from it.
class Control : public VitalityInformer
{
public:
    // How a control stands to the screen stack; only screen controls answer other than none.
    enum class ScreenRole
    {
        none,
        top,
        covered,
    };

    Control();
    // Lays the control out from the skin node of the path.
    explicit Control(const std::string& properties_path);
    // As above, then adds it to the parent (which may be null).
    Control(Control* parent, const std::string& properties_path);
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // The point in application coordinates lies in the rectangle and on an opaque mask pixel.
    virtual bool hit_test(const math::Point2<int>& point) const;
    virtual std::shared_ptr<Tooltip> tooltip() const;
    virtual bool is_image_based() const { return false; }
    virtual EventAcceptance accepts_event(const events::Event* event);
    virtual EventProcessing process_event(const events::Event* event);
    // Called on framework updates while enabled, with the update length in seconds.
    virtual void on_calculate(float /*seconds*/) {}
    virtual void on_draw(Zest::Graphics* /*graphics*/) {}
    virtual void on_child_added() {}
    // May change a requested position or size before it is applied.
    virtual void adjust_position(math::Point2<int>& /*position*/) {}
    virtual void on_position_changed() {}
    virtual void adjust_dimensions(math::Dimensions2<int>& /*dimensions*/) {}
    virtual void on_dimensions_changed() {}
    virtual void on_visibility_changed() {}
    virtual void on_enabled_changed() {}
    // Mouse hooks get coordinates relative to the control.
    virtual void on_mouse_move(int /*x*/, int /*y*/) {}
    virtual void on_mouse_enter() {}
    virtual void on_mouse_leave() {}
    virtual void on_select_press(int /*x*/, int /*y*/) {}
    virtual void on_select_release(int /*x*/, int /*y*/) {}
    virtual void on_open(int /*x*/, int /*y*/) {}
    virtual void on_context_press(int /*x*/, int /*y*/) {}
    virtual void on_context_release(int /*x*/, int /*y*/) {}
    virtual void on_context_open(int /*x*/, int /*y*/) {}
    // Screen controls override this to tell whether their screen is the stack's top.
    virtual ScreenRole screen_role() const { return ScreenRole::none; }

    // Tree.
    void add_child(Control* child);
    Control* parent() const;
    void remove_from_parent();
    Control_Impl_* impl() const { return impl_.get(); }
    // The owning control of a control's widget; null for any other widget or container.
    static Control* control_from_widget(Zest::WidgetContainer* widget);
    const std::string& properties_path() const;
    bool is_multi_instance() const;

    // State.
    bool is_visible() const;
    void set_visible(bool visible);
    void hide() { set_visible(false); }
    bool is_enabled() const;
    void set_enabled(bool enabled);
    void disable() { set_enabled(false); }
    void set_hand_cursor();
    void clear_hand_cursor();
    void mark_dirty();
    // Only this part of the control (its own coordinates) is drawn again and shown.
    void mark_area_dirty(const math::Rect<int>& area);

    // Geometry; positions are relative to the parent unless said otherwise.
    math::Point2<int> position() const;
    math::Point2<int> absolute_position() const;
    math::Dimensions2<int> dimensions() const;
    void set_position(const math::Point2<int>& position);
    // Negative sides become 0.
    void set_dimensions(const math::Dimensions2<int>& dimensions);
    void center_in_parent();
    // Places the control at the node's position, moved left by the width for "right" and by
    // half of it for "center", when the node has both an "align" and a "position" value.
    void apply_alignment(const std::string& properties_path);
    void apply_alignment();

    // A copy of the image's pixels becomes the hit mask; null removes it.
    void set_mask_image(Zest::Image* image);
    // Draws the control with its children at (x, y) of the graphics, even where the tree would
    // not draw it now; nothing when hidden. The graphics comes back unchanged.
    void draw_at(Zest::Graphics* graphics, int x, int y);

    void set_tooltip(std::shared_ptr<Tooltip> tooltip);

    // Whether the first screen control above the control (itself included) is on top of its
    // screen stack; false outside every screen.
    static bool is_on_top_screen(const Control* control);

    // Whether text controls bind their fonts and colours to editable properties (off until
    // the program turns it on).
    static void set_property_binding_enabled(bool enabled);
    static bool property_binding_enabled();

private:
    void load_layout();

    std::unique_ptr<Control_Impl_> impl_;
};

} // namespace tavok::lumo
