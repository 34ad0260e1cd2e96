/*
 * Raises a special skill and shows the result as a paper sheet with a sentence and a two-colour
 * bar. The constructor reads the progress, applies the raise, reads the progress again and hands
 * both values to the bar. The first draw paints sheet, text and bar into a memory picture, and
 * from then on only that picture is drawn. Its opacity follows the show-in value, so nothing is
 * seen until advance has been called.
 */
#include "sunvale/hints/SkillUpControl.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/properties/PropertyControlHolder.h"
#include "lumo/properties/PropertySpotHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/controls/ProgressSegments.h"
#include "sunvale/game/Skills.h"
#include "sunvale/hints/ClippedBlits.h"
#include "sunvale/images/ResourceManager.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>
#include <map>

namespace tavok::sunvale
{
namespace
{
const std::string skill_up_path = "root/game_screen/special_skill_up";
constexpr int skill_up_centred = 1;

// One family of skills whose names share a prefix and end in the thing the skill is about.
struct SkillUpWording
{
    // Has to stand at the very start of the skill's name.
    const char* prefix;
    // The token in the sentence that the thing's name replaces.
    const char* placeholder;
    // The start of a text path; the rest of the skill's name is appended to it.
    const char* names;
    const char* sentence;
    // Names the property node of the bar's colour, one for the whole family.
    const char* key;
};

// The three forms of a special skill's name, in the order they are tried.
const SkillUpWording skill_up_wordings[] = {
    {"new_product_specific_", "%vegetation_name%", "root/item_names/@",
     "root/skill_up/@new_product_specific_text", "new_product_specific"},
    {"attack_specific_", "%bug%", "root/bug_names/@", "root/skill_up/@attack_specific_text",
     "attack_specific"},
};

// Without a skin the path stands in for the text, so callers get a string either way.
std::wstring skill_up_text(const std::string& path)
{
    lumo::Skin* skin = lumo::skin();
    return skin ? skin->text(path) : std::wstring(path.begin(), path.end());
}

std::wstring skill_up_sentence(const std::string& path, const std::wstring& placeholder,
                               const std::wstring& value)
{
    lumo::Skin* skin = lumo::skin();
    return skin ? skin->formatted_text(path, {{placeholder, value}}) : std::wstring(path.begin(), path.end());
}

// The cache owns the picture, and the users here test the pointer before drawing or measuring with
// it.
Zest::Image* skill_up_image(const std::string& name)
{
    return ResourceManager::instance()->get_image("common", "data/game/level_up/" + name);
}
} // namespace

SkillUpControl::ProgressAnimSpot::ProgressAnimSpot(lumo::Control* owner, const std::string& key)
    : back_(skill_up_image("special_skills/progress_back")), glass_(skill_up_image("glass")),
      bar_(skill_up_image("progress"))
{
    using properties::make_property_updater;
    if (back_)
        set_dimensions({back_->GetWidth(), back_->GetHeight()});
    holder_ = std::make_unique<lumo::PropertySpotHolder>(*this, owner, skill_up_path + "/progress", false,
                                                         lumo::lang_property_manager_id);
    // The colour of the old progress comes from the key's own node, while the gain's colour and
    // the bar's offset come from the node shared by all keys.
    key_holder_ = std::make_unique<lumo::LumoPropertyHolder>(skill_up_path + "/progress/" + key,
                                                             lumo::lang_property_manager_id);
    // The member's present value serves as the default, and the updater writes later changes into
    // the same member.
    progress_color_ =
        key_holder_->get_color("progress_color", progress_color_,
                               make_property_updater<const Zest::Color&>([this](const Zest::Color& color)
                                                                         { progress_color_ = color; }));
    next_progress_color_ =
        holder_->get_color("next_progress_color", next_progress_color_,
                           make_property_updater<const Zest::Color&>([this](const Zest::Color& color)
                                                                     { next_progress_color_ = color; }));
    bar_offset_ = holder_->get_point("progress_pos", {0, 0},
                                     make_property_updater<const math::Point2<int>&>(
                                         [this](const math::Point2<int>& at) { bar_offset_ = at; }));
}

// The updaters capture this spot. The holders are declared after the values they write, so they
// are destroyed before them.
SkillUpControl::ProgressAnimSpot::~ProgressAnimSpot() = default;

void SkillUpControl::ProgressAnimSpot::on_draw(Zest::Graphics* graphics)
{
    const math::Point2<int> q = position();
    if (back_)
        graphics->DrawImage(back_, q.x(), q.y());
    const math::Point2<int> bar_at = q + bar_offset_;
    if (bar_ && (progress_ > 0.0f || next_progress_ > 0.0f))
    {
        // DrawImage applies the graphics translation itself, but blt_part_clipped is given final
        // coordinates, so the translation is added here. The added half rounds: 12 with a
        // translation of 100.5 gives 113.
        const int x = static_cast<int>(static_cast<float>(bar_at.x()) + graphics->mTransX + 0.5f);
        const int y = static_cast<int>(static_cast<float>(bar_at.y()) + graphics->mTransY + 0.5f);
        const int h = bar_->GetHeight();
        // Fractions past full stay inside the bar picture.
        const ProgressSegments segments(bar_->GetWidth(), progress_, next_progress_);
        blt_part_clipped(*graphics, bar_, x, y, Zest::Rect(0, 0, segments.reached, h), progress_color_);
        // Source and target are shifted alike, so the two tinted parts join into one picture. With
        // 40 reached and a gain of 15, the second part takes columns 40 to 54 and lands 40 pixels
        // to the right of the first.
        blt_part_clipped(*graphics, bar_, x + segments.reached, y,
                         Zest::Rect(segments.reached, 0, segments.gain, h), next_progress_color_);
    }
    // Drawn last so that it lies over the tinted segments, and at the bar's place, not the spot's
    // corner.
    if (glass_)
        graphics->DrawImage(glass_, bar_at.x(), bar_at.y());
}

SkillUpControl::SkillUpControl(Skills& skills, const std::string& skill, float amount)
    : paper_sheet_(skill_up_image("special_skills/paper_sheet"))
{
    // The old value can only be read before the raise is applied. The new one is read back from
    // the skills and not computed from the amount.
    progress_before_ = skills.progress(skill);
    skills.apply(skill, amount);
    progress_after_ = skills.progress(skill);

    std::string key = skill;
    bool specific = false;
    for (const SkillUpWording& wording : skill_up_wordings)
    {
        const std::string prefix = wording.prefix;
        // Searching backwards from position 0 can match only at the start, so this is a
        // starts-with test.
        if (skill.rfind(prefix, 0) != 0)
            continue;
        // For "attack_specific_x" the 16 characters of the prefix are cut off, and the name is
        // looked up at "root/bug_names/@x".
        const std::string rest = skill.substr(prefix.size());
        const std::string placeholder = wording.placeholder;
        sentence_ = skill_up_sentence(wording.sentence, std::wstring(placeholder.begin(), placeholder.end()),
                                      skill_up_text(wording.names + rest));
        // From here the key is the family's, so all its skills share one colour node. Other skills
        // keep their full name as the key.
        key = wording.key;
        specific = true;
        break;
    }
    if (!specific)
        sentence_ = skill_up_sentence("root/skill_up/@text", L"%skill_characteristic_name%",
                                      skill_up_text("root/skill_characteristic_names/@" + skill));

    if (paper_sheet_)
        set_dimensions({paper_sheet_->GetWidth(), paper_sheet_->GetHeight()});
    holder_ = std::make_unique<lumo::PropertyControlHolder>(this, skill_up_path, false);
    text_ = std::make_unique<lumo::TextSpotProp>(this, skill_up_path + "/text", "",
                                                 lumo::lang_property_manager_id);
    text_->spot().set_text(sentence_);
    text_->spot().set_block_alignment(skill_up_centred);
    bar_ = std::make_shared<ProgressAnimSpot>(this, key);
    bar_->set_progress(progress_before_);
    // This is the whole progress after the raise, not the difference: a raise from 0.3 to 0.5
    // passes 0.3 and 0.5.
    bar_->set_next_progress(progress_after_);
}

SkillUpControl::~SkillUpControl() = default;

void SkillUpControl::advance(float seconds)
{
    // A sheet that is fully shown no longer changes, so it asks for no more redraws.
    if (show_in_ >= 1.0f)
        return;
    // Capped at 1, so a long last step such as 0.9 plus 0.25 ends at exactly 1 and meets the tests
    // for a full show-in.
    show_in_ = std::min(show_in_ + seconds, 1.0f);
    mark_dirty();
}

void SkillUpControl::paint_picture()
{
    const math::Dimensions2<int> size = dimensions();
    picture_ = std::make_shared<Zest::MemoryImage>();
    // At least one pixel each way, for a sheet whose picture is missing and whose size may be
    // zero.
    picture_->Create(std::max(size.width(), 1), std::max(size.height(), 1));
    picture_->ClearBits();
    Zest::Graphics painter(picture_.get());
    if (paper_sheet_)
        painter.DrawImage(paper_sheet_, 0, 0);
    text_->spot().draw(&painter);
    bar_->draw(&painter);
}

void SkillUpControl::on_draw(Zest::Graphics* graphics)
{
    // Painted once: the sheet keeps the values it was built with.
    if (!picture_)
        paint_picture();
    // Fully shown, the picture goes through the plain draw in the control's own coordinates.
    if (show_in_ >= 1.0f)
    {
        graphics->DrawImage(picture_.get(), 0, 0);
        return;
    }
    if (show_in_ <= 0.0f)
        return;
    // The blit does not add the translation, so it gets the absolute position. The show-in becomes
    // the alpha of a white tint: 0.5 gives 128.
    const math::Point2<int> at = absolute_position();
    blt_part_clipped(*graphics, picture_.get(), at.x(), at.y(),
                     Zest::Rect(0, 0, picture_->GetWidth(), picture_->GetHeight()),
                     Zest::Color(255, 255, 255, static_cast<int>(show_in_ * 255 + 0.5f)));
}

} // namespace tavok::sunvale
