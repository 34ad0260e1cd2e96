#pragma once

#include "lumo/controls/Control.h"

#include <functional>
#include <memory>
#include <string>

namespace Zest
{
class MemoryImage;
} // namespace Zest

namespace tavok::sunvale
{

class CursorManager;

// What a quest holder of the town and the large talker share: a picture of the game's image
// cache that fades in and out, takes clicks and shows the talk cursor only on its opaque pixels
// and only while fully shown, and reports clicks with the holder's name.
class QuestHolderPicture : public lumo::Control
{
public:
    using ClickCallback = std::function<void(const std::string& name)>;

    QuestHolderPicture(CursorManager* cursors, std::string name, ClickCallback on_click);
    ~QuestHolderPicture() override;

    const std::string& name() const { return name_; }
    Zest::Image* image() const { return image_; }
    float alpha() const { return alpha_; }
    float fade_speed() const { return fade_speed_; }
    // Moves alpha by the fade speed, within 0..1.
    void update(float seconds);

    lumo::EventAcceptance accepts_event(const lumo::events::Event* event) override;
    lumo::EventProcessing process_event(const lumo::events::Event* event) override;
    void on_draw(Zest::Graphics* graphics) override;

protected:
    // The picture (null for none) becomes the mask and the per-pixel hit image.
    void set_picture(Zest::Image* image);
    void set_alpha_value(float alpha);
    void fade_towards(bool in);

private:
    CursorManager* cursors_; // not owned; may be null
    std::string name_;
    ClickCallback on_click_;
    Zest::Image* image_ = nullptr; // the image cache's
    std::shared_ptr<Zest::MemoryImage> hit_image_;
    float fade_speed_ = 1.0f;
    float alpha_ = 1.0f;
};

} // namespace tavok::sunvale
