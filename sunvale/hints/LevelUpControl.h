#pragma once

#include "lumo/controls/Control.h"
#include "sunvale/game/SkillInfo.h"
#include "tavok/math/Point2.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zest
{
class Image;
class MemoryImage;
} // namespace Zest

namespace tavok::lumo
{
class ImageSpot;
class PropertyControlHolder;
class PropertySpotHolder;
class StringButton;
class TextSpot;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class GameSession;
class ImageSpotProp;
class ProgressAnimSpot;

// The panel of the character's skills: an icon, a selector with its progress glass and a level
// number per skill, the description of the skill under the cursor, the girl and the helper (the
// one whose skills are pointed at lit up). Outside view mode the player picks a skill and the
// level-up button spends the skill point on it; in view mode the OK button closes the panel.
class LevelUpControl : public lumo::Control
{
public:
    class SkillSelecter;

    struct IconData
    {
        std::shared_ptr<lumo::ImageSpot> spot;
        std::shared_ptr<lumo::PropertySpotHolder> holder;
    };

    LevelUpControl(GameSession& session, bool view_only);
    ~LevelUpControl() override;

    bool is_confirmed() const { return confirmed_; }
    bool is_closed() const { return closed_; }
    bool is_view_only() const { return view_only_; }

    // The level-up button: spends the point on the chosen skill (or, with none to choose, just
    // spends it).
    void confirm();
    // The OK button.
    void close() { closed_ = true; }

    SkillSelecter* selected() const { return selected_; }
    const std::map<std::string, std::shared_ptr<SkillSelecter>>& selecters() const { return selecters_; }
    const std::map<std::string, SkillInfo>& skill_infos() const { return skill_infos_; }
    const std::vector<std::shared_ptr<IconData>>& icons() const { return icons_; }
    const lumo::StringButton& level_up_button() const { return *level_up_button_; }
    const lumo::StringButton& ok_button() const { return *ok_button_; }
    // The number a skill's level text shows now.
    std::wstring level_text(const std::string& skill) const;

    void on_draw(Zest::Graphics* graphics) override;

private:
    friend class SkillSelecter;

    void add_skill(const std::string& name);
    void add_icon(const std::string& name);
    void add_selecter(const std::string& name);
    void add_level_text(const std::string& name);
    bool game_has_helper() const;
    SkillSelecter* hot_selecter() const;

    GameSession& session_;
    Zest::Image* background_ = nullptr; // the game image cache's
    std::unique_ptr<ImageSpotProp> girl_;
    std::unique_ptr<ImageSpotProp> helper_;
    std::unique_ptr<ImageSpotProp> girl_highlight_;
    std::unique_ptr<ImageSpotProp> helper_highlight_;
    std::vector<std::shared_ptr<IconData>> icons_;
    std::map<std::string, std::shared_ptr<lumo::TextSpotProp>> level_texts_;
    std::map<std::string, std::shared_ptr<SkillSelecter>> selecters_;
    SkillSelecter* selected_ = nullptr;
    std::map<std::string, SkillInfo> skill_infos_;
    std::unique_ptr<lumo::StringButton> level_up_button_;
    std::unique_ptr<lumo::StringButton> ok_button_;
    bool confirmed_ = false;
    bool closed_ = false;
    bool view_only_;
    std::unique_ptr<lumo::TextSpot> description_;
    std::unique_ptr<lumo::PropertySpotHolder> description_holder_;
};

// One skill's selector: the progress glass, and the selected or hovered mark behind it.
class LevelUpControl::SkillSelecter : public lumo::Control
{
public:
    SkillSelecter(LevelUpControl* parent, const std::string& skill, bool view_only);
    ~SkillSelecter() override;

    lumo::EventAcceptance accepts_event(const lumo::events::Event* event) override;
    lumo::EventProcessing process_event(const lumo::events::Event* event) override;
    void on_draw(Zest::Graphics* graphics) override;

    // The pointer was last seen over the selector.
    bool is_hot() const;
    void select();
    void unselect();
    bool is_selected() const { return is_selected_; }
    const std::string& skill() const { return skill_; }
    ProgressAnimSpot& progress_spot() { return *progress_spot_; }

private:
    LevelUpControl* parent_;
    std::string skill_;
    std::unique_ptr<lumo::PropertyControlHolder> holder_;
    std::unique_ptr<ProgressAnimSpot> progress_spot_;
    math::Point2<int> cursor_pos_{0, 0};
    bool is_selected_ = false;
    math::Point2<int> selected_pos_{0, 0};
    bool view_only_;
    Zest::Image* selected_image_ = nullptr;
    Zest::Image* overed_image_ = nullptr;
    // Mirrored copies for the girl's skills, which stand on the other side.
    std::unique_ptr<Zest::MemoryImage> mirrored_selected_;
    std::unique_ptr<Zest::MemoryImage> mirrored_overed_;
};

} // namespace tavok::sunvale
