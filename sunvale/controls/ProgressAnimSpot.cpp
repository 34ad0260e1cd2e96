/*
 * Draws a two-part progress bar from two off-screen pictures that the constructor renders once;
 * drawing then only cuts them to width. The base class supplies the settings and the glass, which
 * is drawn last so that it lies over the bars.
 */
#include "sunvale/controls/ProgressAnimSpot.h"

#include "lumo/anim/AnimationData.h"
#include "lumo/properties/PropertySpotHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/spots/AnimationSpot.h"
#include "sunvale/controls/ProgressSegments.h"
#include "sunvale/images/ResourceManager.h"
#include "tavok/error/ReportThrow.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/graphics/Graphics.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{

// Renders the last frame of a strip of rows frames in one column into out; out stays empty
// without a strip.
void render_last_frame(Zest::Image* strip, int rows, Zest::MemoryImage& out)
{
    if (!strip)
        return;
    // The grid is written to the strip itself, so other users of the same image see it too. A rows
    // value below 1 counts as 1.
    strip->mNumRows = std::max(rows, 1);
    strip->mNumCols = 1;
    lumo::AnimationSpot spot;
    spot.set_image(strip);
    if (!spot.frame_data() || spot.frame_count() == 0)
        return;
    // Held at its end: a paused run shows the frame of its time.
    spot.set_play_time(1);
    spot.play();
    spot.pause();
    spot.set_time(spot.play_time());
    const math::Dimensions2<int> size = spot.frame_data()->frame_size();
    // The picture has the size of one frame, not of the whole strip, so the widths used in drawing
    // are frame widths.
    out.Create(size.width(), size.height());
    out.ClearBits();
    Zest::Graphics g(&out);
    spot.set_position({0, 0});
    spot.draw(&g);
}

lumo::Skin& required_skin()
{
    lumo::Skin* global = lumo::skin();
    if (!global)
        throw_runtime_error(SourceLocation::here(), "Progress glass: no skin has been created");
    return *global;
}

} // namespace

ProgressAnimSpot::ProgressAnimSpot(lumo::Control* owner, const std::string& name) : ProgressGlass(owner, name)
{
    lumo::PropertySpotHolder& settings = holder();
    const std::string image = settings.get_value("image", "");
    // The updater can move the bars later, whereas the strips and their row count are read only
    // here.
    bar_position_ = settings.get_point("anim_pos", {0, 0},
                                       properties::make_property_updater<const math::Point2<int>&>(
                                           [this](const math::Point2<int>& at) { bar_position_ = at; }));
    const int rows = settings.get_int("rows", 1);
    render_last_frame(required_skin().image(image), rows, current_bar_);
    // Both strips are cut by the same row count, so they need equally many frames.
    render_last_frame(ResourceManager::instance()->get_image("common", settings.get_value("image_next", "")),
                      rows, next_bar_);
}

ProgressAnimSpot::~ProgressAnimSpot() = default;

void ProgressAnimSpot::on_draw(Zest::Graphics* g)
{
    const int w = current_bar_.GetWidth();
    const int h = current_bar_.GetHeight();
    const ProgressSegments segments(w, progress(), next_progress());
    const int x = bar_position_.x();
    const int y = bar_position_.y();
    if (segments.reached > 0)
        g->DrawImage(&current_bar_, x, y, Zest::Rect(0, 0, segments.reached, h));
    // The next bar may be smaller than the current one, or missing.
    const int gain = std::min(segments.gain, next_bar_.GetWidth() - segments.reached);
    // With 60 pixels reached, a gain of 30 and a next bar 80 wide, the gain is cut to 80 - 60 =
    // 20. A next bar of width 0 gives -60, which the test below rejects.
    const int gain_height = std::min(h, next_bar_.GetHeight());
    // The source starts at the reached column, so the next bar carries on exactly where the
    // current one ends.
    if (gain > 0 && gain_height > 0)
        g->DrawImage(&next_bar_, x + segments.reached, y, Zest::Rect(segments.reached, 0, gain, gain_height));
    draw_glass(g);
}

} // namespace tavok::sunvale
