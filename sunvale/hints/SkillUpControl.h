#pragma once

#include "lumo/controls/Control.h"
#include "lumo/spots/BasicSpot.h"
#include "tavok/math/Point2.h"
#include "zest/graphics/Color.h"

#include <memory>
#include <string>

namespace Zest
{
class Image;
class MemoryImage;
} // namespace Zest

namespace tavok::lumo
{
class LumoPropertyHolder;
class PropertyControlHolder;
class PropertySpotHolder;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class Skills;

// The paper sheet that tells of a special skill raised during a farm day: a sentence naming what
// improved and a bar with the old value in one colour and the gain in another. Building it raises
// the skill, so it is built exactly once per raise. It fades in over a second as it advances.
class SkillUpControl : public lumo::Control
{
public:
    // The bar: the back picture, the two tinted segments of the bar picture, the glass.
    class ProgressAnimSpot : public lumo::BasicSpot
    {
    public:
        ProgressAnimSpot(lumo::Control* owner, const std::string& key);
        ~ProgressAnimSpot() override;

        void set_progress(float progress) { progress_ = progress; }
        void set_next_progress(float progress) { next_progress_ = progress; }
        float progress() const { return progress_; }
        float next_progress() const { return next_progress_; }

    protected:
        void on_draw(Zest::Graphics* graphics) override;

    private:
        float progress_ = 0.0f;
        float next_progress_ = 0.0f;
        Zest::Image* back_ = nullptr;  // the game image cache's
        Zest::Image* glass_ = nullptr; // the game image cache's
        Zest::Image* bar_ = nullptr;   // the game image cache's
        Zest::Color progress_color_{255, 255, 255, 255};
        Zest::Color next_progress_color_{255, 0, 0, 255};
        math::Point2<int> bar_offset_{0, 0};
        std::unique_ptr<lumo::PropertySpotHolder> holder_;
        std::unique_ptr<lumo::LumoPropertyHolder> key_holder_;
    };

    SkillUpControl(Skills& skills, const std::string& skill, float amount);
    ~SkillUpControl() override;

    // Fades in: show-in grows by the seconds up to 1.
    void advance(float seconds);

    float show_in() const { return show_in_; }
    float progress_before() const { return progress_before_; }
    float progress_after() const { return progress_after_; }
    const std::wstring& sentence() const { return sentence_; }
    const ProgressAnimSpot& bar() const { return *bar_; }

    void on_draw(Zest::Graphics* graphics) override;

private:
    void paint_picture();

    std::unique_ptr<lumo::TextSpotProp> text_;
    Zest::Image* paper_sheet_ = nullptr; // the game image cache's
    float progress_before_ = 0.0f;
    float progress_after_ = 0.0f;
    std::wstring sentence_;
    std::shared_ptr<ProgressAnimSpot> bar_;
    std::shared_ptr<Zest::MemoryImage> picture_;
    float show_in_ = 0.0f;
    std::unique_ptr<lumo::PropertyControlHolder> holder_;
};

} // namespace tavok::sunvale
