#pragma once

#include "lumo/app/WorkerMirror.h"
#include "lumo/screens/BasicScreen.h"
#include "lumo/spots/AnimationSpot.h"
#include "lumo/text/StringSpot.h"
#include "sunvale/menus/LoadingWork.h"
#include "tavok/error/SourceLocation.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Zest
{
class Image;
class MemoryImage;
} // namespace Zest

namespace tavok::sunvale
{

class GameSession;

// The look both loading screens share: a progress bar and a percentage text fading in over
// black, and a pest crawling from the right with the bar, twice, the text between the two; the
// three stop where the text meets the left edge, so it is never cut. The bar eases towards what
// the worker has loaded, never ahead of it; a click makes it catch up. The screen ends once the
// worker has ended and the bar is full; a worker's error leaves through the main loop as an
// exception with the error's text.
class LoadingProgressScreen : public lumo::BasicScreen
{
public:
    struct Style
    {
        // Seconds a full bar takes at least.
        float easing_time;
        float start_progress;
        // The pest and the text also move in the step, not only in the draw.
        bool pest_moves_in_step;
        SourceLocation error_location;
    };

    // Asks the worker to stop and waits for it; unloads the "Loading" group.
    ~LoadingProgressScreen() override;

    void on_calculate() override;
    void on_select_press() override;
    void on_draw(Zest::Graphics* graphics) override;

    float shown_progress() const { return shown_; }
    float fade() const { return fade_; }
    const LoadingWork& work() const { return work_; }
    const lumo::AnimationSpot* pest() const { return pest_.get(); }
    const lumo::StringSpot& text() const { return text_; }
    const lumo::AnimationSpot& bar() const { return bar_; }

protected:
    // Loads the "Loading" group and sets up the bar and the text.
    LoadingProgressScreen(GameSession& session, const Style& style);

    GameSession& session() const { return session_; }
    LoadingWork& worker() { return work_; }
    // The pest kind to show, picked from "root/loading"; empty when the list is empty.
    static std::string choose_pest_kind();
    // Puts the pest on the image of the kind; nothing without an image.
    void set_up_pest(const std::string& kind, const std::shared_ptr<Zest::Image>& image);
    // The worker has ended and the bar is full.
    virtual void finish() = 0;

private:
    void update_text();
    void place_pest(int x);
    // The first pest's x: it crawls with the bar from the right edge, and stops where the text on
    // its left would reach the left edge.
    int crawl_x() const;
    // Where the fade layer can hold anything: the bar and the text with a margin, on the screen.
    math::Rect<int> fade_area(int width, int height) const;

    // What a frame shows; a step that leaves it as drawn marks nothing.
    struct Look
    {
        float shown;
        float fade;
        int pest_frame;
        bool has_pest;
        bool operator==(const Look&) const = default;
    };
    Look look() const;
    // Where the bar, the text and the pests may draw, on the screen.
    math::Rect<int> changing_area(int width, int height) const;
    // Marks what changed since the last frame: only the area the bar, the text and the pests
    // cover, or nothing.
    void mark_changes();

    GameSession& session_;
    Style style_;
    float step_;
    float fade_ = 0;
    float shown_ = 0;
    lumo::AnimationSpot bar_;
    bool drawn_ = false;
    lumo::StringSpot text_;
    std::shared_ptr<Zest::Image> pest_image_;
    std::shared_ptr<lumo::AnimationSpot> pest_;
    std::unique_ptr<Zest::MemoryImage> fade_frame_;
    std::optional<Look> drawn_look_;
    // The changing area of the last drawn frame, grown by what was marked since.
    math::Rect<int> marked_area_;
    // What the screen sees of the worker, kept in step by a demo.
    lumo::WorkerMirror mirror_;
    LoadingWork work_;
};

// The items of a ";" list: each starts after the blanks and control characters that follow its
// separator and is trimmed at its end; an empty last item is dropped.
std::vector<std::string> split_pest_kinds(const std::string& text);

} // namespace tavok::sunvale
