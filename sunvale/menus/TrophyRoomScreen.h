#pragma once

#include "lumo/screens/BasicScreen.h"
#include "sunvale/medals/Medal.h"

#include <memory>
#include <string>
#include <vector>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::lumo
{
class LumoPropertyHolder;
class PropertyControlHolder;
class StaticParticles;
class StringButton;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class FaderPushScreenEffect;
class GameSession;
class MedalStaticImage;

// Every medal of the profile as the picture of its level, with its description as tooltip and a
// second picture while the pointer is over it. Medals raised since the last visit sparkle for
// five seconds on a 3D display; the visit clears their raised marks.
class TrophyRoomScreen : public lumo::BasicScreen
{
public:
    static constexpr float particle_seconds = 5.0f;

    struct MedalEntry
    {
        MedalEntry();
        ~MedalEntry();
        std::shared_ptr<Medal> medal;
        std::shared_ptr<MedalStaticImage> picture;
        std::shared_ptr<lumo::PropertyControlHolder> rectangle;
        std::unique_ptr<lumo::StaticParticles> particles;
    };

    TrophyRoomScreen(GameSession& session, const Medals& medals);
    ~TrophyRoomScreen() override;

    void close();
    void set_background_image(const std::string& path);

    void on_calculate() override;
    void on_escape() override;
    void on_enter_key() override;
    void on_draw(Zest::Graphics* graphics) override;
    lumo::ScreenEffect* show_effect() override;

    const std::vector<std::shared_ptr<MedalEntry>>& entries() const { return entries_; }
    float particle_time_left() const { return particle_time_left_; }
    lumo::StringButton& back_button() const { return *back_button_; }

    // "trade_medal" at level 2 gives "trade_medal_2".
    static std::string picture_key(const Medal& medal);

private:
    void add_entry(const std::shared_ptr<Medal>& medal);
    bool accelerated() const;

    GameSession& session_;
    float step_;
    std::unique_ptr<lumo::StringButton> back_button_;
    float particle_time_left_ = particle_seconds;
    std::vector<std::shared_ptr<MedalEntry>> entries_;
    Zest::Image* background_ = nullptr;
    std::unique_ptr<lumo::LumoPropertyHolder> properties_;
    std::unique_ptr<FaderPushScreenEffect> effect_;
};

} // namespace tavok::sunvale
