/*
 * Lets the player raise one skill for a skill point, or just look at the skills reached when built
 * as view only. The constructor copies the skill records from the running game and builds an icon,
 * a selecter and a level text for each of them, then selects a random skill that can still grow.
 * Selecters take the cursor events and record the choice in the parent's selected_; confirm()
 * spends the point on that choice, raising both the game's skill and the local copy. Drawing works
 * out the description, the highlighted figure and the level numbers afresh each time from the
 * selection, the cursor and that copy.
 */
#include "sunvale/hints/LevelUpControl.h"

#include "lumo/buttons/StringButton.h"
#include "lumo/events/PositionEvent.h"
#include "lumo/events/SelectPressEvent.h"
#include "lumo/properties/PropertyControlHolder.h"
#include "lumo/properties/PropertySpotHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/sound/SoundFunctions.h"
#include "lumo/spots/ImageSpot.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/controls/ProgressAnimSpot.h"
#include "sunvale/game/Game.h"
#include "sunvale/images/ImageSpotProp.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/session/GameSession.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "tavok/random/Random.h"
#include "zest/graphics/Color.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

namespace tavok::sunvale
{
namespace
{
const std::string level_up_folder = "data/game/level_up/";

// True when "helper" occurs anywhere in the name. The test decides which skills depend on having a
// helper, which figure is highlighted and which way the selection marks face.
bool names_helper(const std::string& skill)
{
    return skill.find("helper") != std::string::npos;
}

// A left-right mirrored copy of the picture; none without one.
std::unique_ptr<Zest::MemoryImage> mirrored_copy(Zest::Image* image)
{
    if (!image)
        return {};
    auto copy = std::make_unique<Zest::MemoryImage>();
    copy->Create(image->GetWidth(), image->GetHeight());
    // The new picture is cleared before painting, so that transparent parts of the source show
    // nothing left over in memory.
    copy->ClearBits();
    Zest::Graphics painter(copy.get());
    painter.DrawImageMirror(image, 0, 0);
    return copy;
}
} // namespace

LevelUpControl::LevelUpControl(GameSession& session, bool view_only)
    : session_(session), view_only_(view_only)
{
    ResourceManager& images = *ResourceManager::instance();
    background_ = images.get_image("common", level_up_folder + "level_up_back");
    if (background_)
        set_dimensions({background_->GetWidth(), background_->GetHeight()});
    girl_ = std::make_unique<ImageSpotProp>(this, "root/level_up/girl", "common");
    helper_ = std::make_unique<ImageSpotProp>(this, "root/level_up/helper", "common");
    // The highlighted figures reuse the property paths of the plain ones and so share their
    // layout; only the picture is swapped below.
    girl_highlight_ = std::make_unique<ImageSpotProp>(this, "root/level_up/girl", "common");
    helper_highlight_ = std::make_unique<ImageSpotProp>(this, "root/level_up/helper", "common");
    girl_highlight_->spot()->set_image(images.get_image("common", level_up_folder + "girl_highlight"));
    helper_highlight_->spot()->set_image(images.get_image("common", level_up_folder + "helper_highlight"));

    level_up_button_ = std::make_unique<lumo::StringButton>(this, "root/level_up/level_up_button",
                                                            "root/button_styles/normal_small", nullptr);
    level_up_button_->set_text_path("root/button/level_up/@label");
    level_up_button_->set_on_click([this] { confirm(); });
    ok_button_ = std::make_unique<lumo::StringButton>(this, "root/level_up/ok",
                                                      "root/button_styles/normal_small", nullptr);
    ok_button_->set_text_path("root/button/ok/@label");
    ok_button_->set_on_click([this] { close(); });

    using properties::make_property_updater;
    description_ = std::make_unique<lumo::TextSpot>();
    description_holder_ = std::make_unique<lumo::PropertySpotHolder>(
        *description_, this, "root/level_up/description", false, lumo::lang_property_manager_id);
    // The returned value is dropped, so the font reaches the text through the updater alone. A
    // null font is set when there is no skin.
    description_holder_->get_value("font", "",
                                   make_property_updater<const std::string&>(
                                       [this](const std::string& font)
                                       {
                                           lumo::Skin* skin = lumo::skin();
                                           description_->set_font(skin ? skin->font_or_null(font) : nullptr);
                                       }));
    description_holder_->get_color("color", Zest::Color(0, 0, 0, 255),
                                   make_property_updater<const Zest::Color&>(
                                       [this](const Zest::Color& color) { description_->set_color(color); }));

    // Without a running game no records are fetched, so the loop below has no skills to build
    // from.
    Game* game = session_.game();
    if (game)
        game->skills().skill_infos(skill_infos_);
    std::vector<SkillSelecter*> candidates;
    for (const auto& [name, info] : skill_infos_)
    {
        // Must come before the lookup, because at() throws for a name that has no selecter yet.
        add_skill(name);
        SkillSelecter& selecter = *selecters_.at(name);
        selecter.progress_spot().set_progress(info.fraction_reached);
        // The next progress starts equal to the reached one, so no gain is previewed until
        // select() sets it.
        selecter.progress_spot().set_next_progress(info.fraction_reached);
        // A skill is blocked when the next step would add nothing, for example 1.0 reached and 1.0
        // next, while 0.4 and 0.5 leave it open. Helper skills are also blocked without a helper,
        // except in the view-only mode, where nothing can be bought.
        const bool blocked = (!view_only_ && !game_has_helper() && names_helper(name)) ||
                             info.fraction_next == info.fraction_reached;
        if (blocked)
            selecter.disable();
        else
            candidates.push_back(&selecter);
    }
    // The check avoids a remainder by zero. The cast to an unsigned type comes before the
    // remainder, so the index stays within the list whatever the sign of the random number: three
    // candidates give 0, 1 or 2.
    if (!candidates.empty())
        candidates[static_cast<size_t>(tavok::rand()) % candidates.size()]->select();
    // Both buttons always exist, but just one shows: the one that spends the point, or the one
    // that closes the view.
    level_up_button_->set_visible(!view_only_);
    ok_button_->set_visible(view_only_);
    if (!view_only_)
        lumo::play_sound("data/sounds/level_up", false);
}

LevelUpControl::~LevelUpControl()
{
    // selected_ is a plain pointer into selecters_, so it is reset before the selecters are
    // released. Doing this in the body means they go while the control's other members still
    // exist.
    selected_ = nullptr;
    selecters_.clear();
}

bool LevelUpControl::game_has_helper() const
{
    const Game* game = session_.game();
    return game && game->helper();
}

void LevelUpControl::add_skill(const std::string& name)
{
    add_icon(name);
    add_selecter(name);
    add_level_text(name);
}

void LevelUpControl::add_icon(const std::string& name)
{
    // Picks the "_disabled" picture by the helper alone; view_only_ plays no part here, unlike in
    // the constructor's blocking of selecters.
    const bool disabled = !game_has_helper() && names_helper(name);
    auto icon = std::make_shared<IconData>();
    icon->spot = std::make_shared<lumo::ImageSpot>();
    Zest::Image* image = ResourceManager::instance()->get_image("common", level_up_folder + name +
                                                                              (disabled ? "_disabled" : ""));
    icon->spot->set_image(image);
    icon->holder = std::make_shared<lumo::PropertySpotHolder>(
        *icon->spot, this, "root/level_up/icons/" + name, true, lumo::lang_property_manager_id);
    // A missing picture leaves the spot's dimensions as they were, since there is no size to copy.
    if (image)
        icon->spot->set_dimensions({image->GetWidth(), image->GetHeight()});
    icons_.push_back(icon);
}

void LevelUpControl::add_selecter(const std::string& name)
{
    auto selecter = std::make_shared<SkillSelecter>(this, name, view_only_);
    add_child(selecter.get());
    // The map keeps the shared ownership, as add_child() is handed a plain pointer.
    selecters_[name] = selecter;
}

void LevelUpControl::add_level_text(const std::string& name)
{
    level_texts_[name] = std::make_shared<lumo::TextSpotProp>(this, "root/level_up/level_texts/" + name, "",
                                                              lumo::lang_property_manager_id);
}

void LevelUpControl::confirm()
{
    Game* game = session_.game();
    if (!game)
        return;
    if (!selected_)
    {
        // Nothing left to raise: the point is used up all the same.
        game->spend_skill_points(1);
        confirmed_ = true;
        return;
    }
    // A repeated click after a skill was raised stops here, so it neither spends another point nor
    // raises the skill again.
    if (confirmed_)
        return;
    // The record is looked up before anything is spent, so an unknown skill costs no point.
    const auto info = skill_infos_.find(selected_->skill());
    if (info == skill_infos_.end())
        return;
    game->spend_skill_points(1);
    game->skills().raise(info->second);
    // The local copy is raised after the game's skill, so raise() is given the record with its old
    // level. The increment lets level_text() show the new number without fetching the records
    // again.
    ++info->second.level;
    confirmed_ = true;
}

// Gives the number to show beside a skill, or an empty text for an unknown one. The selected skill
// previews its gain until it is confirmed: a display_level of 3 reads 4. After confirm(), and in
// the view-only mode, the stored level is shown.
std::wstring LevelUpControl::level_text(const std::string& skill) const
{
    const auto info = skill_infos_.find(skill);
    if (info == skill_infos_.end())
        return {};
    const bool preview = selected_ && selected_->skill() == skill && !confirmed_ && !view_only_;
    return std::to_wstring(preview ? info->second.display_level + 1 : info->second.level);
}

// The selecter under the cursor wins over the selected one, even when it is disabled, so a blocked
// skill can still be described. The result is null only when nothing is selected and the cursor is
// over none.
LevelUpControl::SkillSelecter* LevelUpControl::hot_selecter() const
{
    SkillSelecter* hot = selected_;
    for (const auto& [name, selecter] : selecters_)
        if (selecter->is_hot())
            hot = selecter.get();
    return hot;
}

void LevelUpControl::on_draw(Zest::Graphics* graphics)
{
    if (background_)
        graphics->DrawImage(background_, 0, 0);
    for (const std::shared_ptr<IconData>& icon : icons_)
        icon->spot->draw(graphics);
    SkillSelecter* hot = hot_selecter();
    if (hot)
    {
        lumo::Skin* skin = lumo::skin();
        const std::string path = "root/level_desc/@" + hot->skill();
        // Without a skin the path itself is shown, widened character by character.
        description_->set_text(skin ? skin->text(path) : std::wstring(path.begin(), path.end()));
        description_->draw(graphics);
    }
    // Just one of the two figures is highlighted. A hot helper skill gives the plain girl and the
    // highlighted helper; any other skill, or none, gives the highlighted girl and the plain
    // helper.
    const bool helper_pointed = hot && names_helper(hot->skill());
    ImageSpotProp& first = helper_pointed ? *girl_ : *girl_highlight_;
    ImageSpotProp& second = helper_pointed ? *helper_highlight_ : *helper_;
    first.spot()->draw(graphics);
    // The helper is left out when no skill is hot, or when the game has no helper and a point is
    // being spent.
    if (hot && (game_has_helper() || view_only_))
        second.spot()->draw(graphics);
    for (const auto& [name, text] : level_texts_)
    {
        // Set again on each draw, so the numbers follow a new selection or a confirmation with no
        // notice being sent.
        text->spot().set_text(level_text(name));
        text->spot().draw(graphics);
    }
}

LevelUpControl::SkillSelecter::SkillSelecter(LevelUpControl* parent, const std::string& skill, bool view_only)
    : parent_(parent), skill_(skill), view_only_(view_only)
{
    holder_ = std::make_unique<lumo::PropertyControlHolder>(this, "root/level_up/progresses/" + skill, false);
    // The returned point gives the starting place of the mark, and the updater replaces it when
    // the property changes.
    selected_pos_ = holder_->get_point("selected_pos", {0, 0},
                                       properties::make_property_updater<const math::Point2<int>&>(
                                           [this](const math::Point2<int>& at) { selected_pos_ = at; }));
    progress_spot_ = std::make_unique<ProgressAnimSpot>(this, skill);
    ResourceManager& images = *ResourceManager::instance();
    selected_image_ = images.get_image("common", level_up_folder + "selected");
    overed_image_ = images.get_image("common", level_up_folder + "overed");
    // Marks for skills outside the helper's face the other way. The plain image pointers then
    // refer to the mirrored copies, which the selecter owns and must keep for as long as it draws.
    if (!names_helper(skill))
    {
        mirrored_selected_ = mirrored_copy(selected_image_);
        mirrored_overed_ = mirrored_copy(overed_image_);
        selected_image_ = mirrored_selected_.get();
        overed_image_ = mirrored_overed_.get();
    }
    set_hand_cursor();
}

LevelUpControl::SkillSelecter::~SkillSelecter() = default;

lumo::EventAcceptance LevelUpControl::SkillSelecter::accepts_event(const lumo::events::Event* event)
{
    return lumo::EventAcceptance{
        static_cast<uint8_t>(dynamic_cast<const lumo::CursorEvent*>(event) != nullptr)};
}

lumo::EventProcessing LevelUpControl::SkillSelecter::process_event(const lumo::events::Event* event)
{
    // An event already claimed by another processor is ignored, but one claimed by this selecter
    // is still handled.
    if (event->processor() && event->processor() != this)
        return {};
    const auto* cursor = dynamic_cast<const lumo::CursorEvent*>(event);
    if (!cursor)
        return {};
    // The position is stored for is_hot() and the event is left unclaimed, so the other selecters
    // can follow the cursor too. A press is claimed only by an enabled selecter that it hits,
    // judged by the event's own position.
    if (dynamic_cast<const lumo::PositionEvent*>(event))
        cursor_pos_ = cursor->position();
    else if (dynamic_cast<const lumo::SelectPressEvent*>(event) && is_enabled() &&
             hit_test(cursor->position()))
    {
        select();
        return lumo::EventProcessing::yes();
    }
    return {};
}

bool LevelUpControl::SkillSelecter::is_hot() const
{
    return hit_test(cursor_pos_);
}

void LevelUpControl::SkillSelecter::select()
{
    // The old choice is cleared before the new flag is set. This matters when a selected skill is
    // pressed again: in the reverse order unselect() would wipe the flag just set.
    if (parent_->selected_)
        parent_->selected_->unselect();
    is_selected_ = true;
    parent_->selected_ = this;
    const auto info = parent_->skill_infos_.find(skill_);
    // Previews the bar's growth, for example from 0.4 to 0.5. In the view-only mode the bar keeps
    // to what is reached.
    if (!view_only_ && info != parent_->skill_infos_.end())
        progress_spot_->set_next_progress(info->second.fraction_next);
}

void LevelUpControl::SkillSelecter::unselect()
{
    progress_spot_->reset_next_progress();
    is_selected_ = false;
}

void LevelUpControl::SkillSelecter::on_draw(Zest::Graphics* graphics)
{
    // The selected mark takes precedence over the hover mark, and a picture that could not be
    // found draws no mark.
    Zest::Image* mark = is_selected_ ? selected_image_ : (is_hot() ? overed_image_ : nullptr);
    if (mark)
        graphics->DrawImage(mark, selected_pos_.x(), selected_pos_.y());
    progress_spot_->draw(graphics);
}

} // namespace tavok::sunvale
