/*
 * Gathers what the active quest steps ask of the player and shows it as a scrolled list of panels.
 * QuestScreenControl walks the open locations, their holders, sub quests and dialogs, lets
 * ConditionToImage record the items an answer's conditions name, and keeps one entry per quest.
 * rebuild then turns the entries into stacked panels. QuestScreen places that list in a viewport
 * and scrolls it by changing the list's y, which runs from 0 down to viewport height minus list
 * height. The list is released before the screen is popped, so the scroll methods check for it
 * first.
 */
#include "sunvale/questscreens/QuestScreen.h"

#include "lumo/buttons/ImagePushButton.h"
#include "lumo/buttons/StringButton.h"
#include "lumo/config/GlobalConfig.h"
#include "lumo/events/KeyPressEvent.h"
#include "lumo/events/KeyboardEvent.h"
#include "lumo/events/SelectReleaseEvent.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/properties/PropertyControlHolder.h"
#include "lumo/quests/Quest.h"
#include "lumo/quests/QuestCommand.h"
#include "lumo/quests/QuestDialog.h"
#include "lumo/quests/QuestDialogAnswer.h"
#include "lumo/quests/QuestDialogQuestion.h"
#include "lumo/quests/SubQuest.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/ItemCreator.h"
#include "sunvale/items/Product.h"
#include "sunvale/menus/FaderPushScreenEffect.h"
#include "sunvale/questscreens/QuestsInfoControl.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/shell/App.h"
#include "sunvale/towns/SimpleTown.h"
#include "zest/util/StringUtil.h"

namespace tavok::sunvale
{
namespace
{
const std::string quest_screen_path = "root/quest_screen";
constexpr int quest_scroll_step = 25;
constexpr int capacity_key = 67; // C
// Visited in this order; when two locations yield a quest of the same name, the later one's entry
// replaces the earlier.
const char* const quest_locations[] = {"location_1", "location_2", "location_3", "location_4", "location_5"};

// Without a skin the path itself is shown as the text.
std::wstring quest_screen_text(const std::string& path)
{
    const lumo::Skin* skin = lumo::skin();
    return skin ? skin->text(path) : Zest::StringToWString(path);
}

// A product a quest asks for becomes known to the item catalogue as a grown one does, so that the
// list counts it from the start (0/10) and not only once the first one has grown.
void learn_asked_product(Game& game, const std::string& name)
{
    // The name becomes part of a property path below, so only a plain name goes further.
    if (game.item_creator().has(name) || !is_plain_name(name))
        return;
    const lumo::LumoPropertyManager* manager = lumo::common_property_manager();
    // Names without product properties are left out of the catalogue.
    if (!manager || !manager->find_properties("root/products/" + name))
        return;
    Product product;
    product.load(name);
    game.item_creator().add(&product);
}
} // namespace

// Used as a recorder: QuestScreenControl passes it to an answer's condition check and reads
// tasks() afterwards. Conditions with another word pass without leaving a task.
bool ConditionToImage::check_condition(const lumo::quests::QuestCommand& condition)
{
    if (condition.word() != "have_items")
        return true;
    std::string name;
    int count = 0;
    // The text form is tried first and wins if a condition carries both. The other form needs a
    // name and a count; with either one absent no task is recorded.
    if (condition.get_string("text", name))
        tasks_.push_back({name, false, 0, true});
    else if (condition.get_string("name", name) && condition.get_int("count", count))
        tasks_.push_back({name, count > 1, count});
    // A count of 10 gives a task with a number, a count of 1 only the picture, because has_count
    // is count > 1.
    return true;
}

QuestScreenControl::QuestScreenControl(lumo::Control* parent, Game* game)
    : Control(parent, quest_screen_path + "/quest_screen_control"), game_(game)
{
    rebuild();
}

QuestScreenControl::~QuestScreenControl() = default;

void QuestScreenControl::add_entry(const std::string& quest_name, QuestsInfo::Entry entry)
{
    // The last entry built for a quest wins.
    entries_[quest_name] = std::move(entry);
}

// Fills entries_ from the current state of the quest engine, and drops the panels, which were
// built from the earlier entries. It also marks the quest log read.
void QuestScreenControl::collect_entries()
{
    if (!game_)
        return;
    for (const char* location : quest_locations)
    {
        if (!game_->is_location_open(location))
            continue;
        const std::shared_ptr<SimpleTown> town = game_->town(location);
        if (!town)
            continue;
        QuestManager& manager = town->quest_manager();
        // Copies: the conditions tested below may not change them, but nothing here relies on it.
        const std::set<std::string> holders = manager.active_holders();
        for (const std::string& holder : holders)
        {
            QuestManager::SubQuestSet sub_quests;
            if (!manager.sub_quests_of(holder, sub_quests))
                continue;
            for (lumo::quests::SubQuest* sub_quest : sub_quests)
            {
                const lumo::quests::QuestDialog* dialog = sub_quest->dialog();
                const lumo::quests::Quest* quest = sub_quest->quest();
                if (!dialog || !quest)
                    continue;
                QuestsInfo::Entry entry;
                // The panel uses this as a picture file name, hence the lower case.
                entry.person = Zest::StringToLower(holder);
                entry.group_id = Zest::WStringToString(quest->group_id());
                entry.quest_name = quest->name();
                entry.title = "root/quests/" + town->name() + "/quests/" + quest->name() + "/@header";
                // The town the quest belongs to, not the one the player stands in.
                entry.location = location;
                // Each matching dialog element stores the entry again under the quest's name, so
                // the last one decides: a phrase followed by a question whose answer asks for 10
                // of an item ends as the item task, not as "talk".
                for (int i = 0; i < dialog->size(); ++i)
                {
                    if (const lumo::quests::QuestDialogQuestion* question = dialog->question_at(i))
                    {
                        for (const auto& answer : question->answers())
                        {
                            if (answer->active_if().empty())
                                continue;
                            // A fresh collector for each answer, or the tasks of one answer would
                            // be added to those of the next.
                            collector_ = std::make_shared<ConditionToImage>();
                            // An answer whose own conditions fail, or that names no items, leaves
                            // the entry as it was.
                            if (!answer->check_active_if(collector_.get()) || collector_->tasks().empty())
                                continue;
                            entry.tasks = collector_->tasks();
                            // Has to happen before rebuild makes the panels: they look up the held
                            // amount while being constructed, and an item the catalogue lacks gets
                            // no count.
                            for (const QuestsInfo::Task& task : entry.tasks)
                                if (!task.in_words)
                                    learn_asked_product(*game_, task.item);
                            add_entry(quest->name(), entry);
                        }
                    }
                    else if (dialog->phrase_at(i))
                    {
                        // A spoken phrase asks for no item; the task makes the panel show the
                        // picture named "talk", without a number.
                        entry.tasks = {{"talk", false, 0}};
                        add_entry(quest->name(), entry);
                    }
                }
            }
        }
    }
    game_->quests_info().set_changed(false);
    panels_.clear();
}

// Does nothing once both entries and panels exist. If the filter let no panel through, panels_
// stays empty and the next call collects again.
void QuestScreenControl::rebuild()
{
    if (!entries_.empty() && !panels_.empty())
        return;
    collect_entries();
    int y = 0;
    // The map is ordered by quest name, and so are the panels.
    for (const auto& [quest_name, entry] : entries_)
    {
        // An empty filter shows every entry; otherwise only the quests of that group get a panel.
        if (game_ && !game_->quest_filter().empty() && game_->quest_filter() != entry.group_id)
            continue;
        auto panel = std::make_shared<QuestsInfoControl>(game_, entry.person, entry.title, entry.tasks);
        panel->set_position({0, y});
        // Each panel starts where the one above ends: heights 80 and 120 put the third at y 200.
        y += panel->dimensions().height();
        panels_.push_back(std::move(panel));
    }
    // The children are passed as bare pointers; panels_ owns them.
    for (const auto& panel : panels_)
        add_child(panel.get());
    lumo::LumoPropertyHolder layout(quest_screen_path + "/quest_screen_control", true);
    set_position(layout.get_point("position", {0, 0}));
    const math::Dimensions2<int> size = layout.get_dimensions("dimensions", {0, 0});
    set_dimensions(size);
    // The width comes from the layout but the height from the stacked panels, since the scroll
    // limits are worked out from it.
    set_dimensions({size.width(), y});
    set_position({0, 0});
}

lumo::EventAcceptance QuestScreenControl::accepts_event(const lumo::events::Event* event)
{
    return lumo::EventAcceptance{
        static_cast<uint8_t>(dynamic_cast<const lumo::KeyboardEvent*>(event) != nullptr)};
}

// Reacts only if the event has no processor yet, and gives back the empty result even for its own
// key.
lumo::EventProcessing QuestScreenControl::process_event(const lumo::events::Event* event)
{
    const auto* key = dynamic_cast<const lumo::KeyPressEvent*>(event);
    if (!event->processor() && key && key->key_code() == capacity_key)
    {
        // Any value other than 0 counts as on and switches to 0.
        lumo::set_show_capacity(lumo::show_capacity() == 0 ? 1 : 0);
        rebuild();
    }
    return {};
}

lumo::EventAcceptance QuestScreen::InputHandler::accepts_event(const lumo::events::Event* event)
{
    const bool wanted = dynamic_cast<const lumo::KeyPressEvent*>(event) ||
                        dynamic_cast<const lumo::SelectReleaseEvent*>(event);
    return lumo::EventAcceptance{static_cast<uint8_t>(wanted)};
}

// The property holders receive bare button pointers, so the buttons must be declared before them
// in the class: members are built in that order and destroyed in reverse.
QuestScreen::QuestScreen(App& app, Game* game)
    : BasicScreen(app.screen_system(), quest_screen_path), game_(game),
      header_(std::make_unique<lumo::TextSpotProp>(&control(), quest_screen_path + "/header_text", "",
                                                   lumo::lang_property_manager_id)),
      ok_button_(std::make_unique<lumo::StringButton>(&control(), quest_screen_path + "/ok",
                                                      "root/button_styles/normal", nullptr)),
      input_handler_(std::make_shared<InputHandler>()),
      next_button_(std::make_unique<lumo::ImagePushButton>(&control(), quest_screen_path + "/next")),
      prev_button_(std::make_unique<lumo::ImagePushButton>(&control(), quest_screen_path + "/prev")),
      next_holder_(std::make_unique<lumo::PropertyControlHolder>(next_button_.get(),
                                                                 quest_screen_path + "/next", false)),
      prev_holder_(std::make_unique<lumo::PropertyControlHolder>(prev_button_.get(),
                                                                 quest_screen_path + "/prev", false)),
      effect_(std::make_unique<FaderPushScreenEffect>(*this, app, 0.25f))
{
    control().add_child(input_handler_.get());
    if (game_)
        game_->quests_info().set_changed(false);
    header_->spot().set_text(quest_screen_text("root/quest/header/@text"));
    viewport_ = std::make_shared<lumo::Control>(&control(), quest_screen_path + "/q_control");
    // The viewport must exist first, as it is the list's parent.
    list_control_ = std::make_unique<QuestScreenControl>(viewport_.get(), game_);
    next_button_->set_on_click([this] { on_next(); });
    prev_button_->set_on_click([this] { on_prev(); });
    ok_button_->set_on_click([this] { on_ok(); });
    ok_button_->set_text(quest_screen_text("root/button/ok/@label"));
    // Comes last because it compares the finished heights of list and viewport.
    update_arrows();
}

QuestScreen::~QuestScreen()
{
    release_list();
}

// The list goes before the viewport that is its parent. A second call is harmless, which matters
// because both on_ok and the destructor make one.
void QuestScreen::release_list()
{
    list_control_.reset();
    viewport_.reset();
}

// Moves the list up, stopping when its lower edge meets the viewport's. With a viewport of 300 and
// a list of 460 the limit is -160: six clicks reach -150 and the seventh stops at -160 instead of
// -175.
void QuestScreen::on_next()
{
    if (!list_control_)
        return;
    const int bottom = viewport_->dimensions().height() - list_control_->dimensions().height();
    int y = list_control_->position().y() - quest_scroll_step;
    if (bottom >= y)
        y = bottom;
    list_control_->set_position({list_control_->position().x(), y});
    update_arrows();
}

// The opposite way the limit is 0: from -160 six clicks reach -10, and the seventh stops at 0
// instead of 15.
void QuestScreen::on_prev()
{
    if (!list_control_)
        return;
    int y = list_control_->position().y() + quest_scroll_step;
    if (y >= 0)
        y = 0;
    list_control_->set_position({list_control_->position().x(), y});
    update_arrows();
}

// Enables both arrows, then disables the one whose limit is reached. A list of 200 in a viewport
// of 300 disables both at y 0, since 100 >= 0 holds as well; on_next counts on this, because its
// limit would be positive there.
void QuestScreen::update_arrows()
{
    next_button_->set_enabled(true);
    prev_button_->set_enabled(true);
    if (!list_control_)
        return;
    const int y = list_control_->position().y();
    if (viewport_->dimensions().height() - list_control_->dimensions().height() >= y)
        next_button_->set_enabled(false);
    if (y >= 0)
        prev_button_->set_enabled(false);
}

// The flag keeps a second call from popping the screen below this one.
void QuestScreen::on_ok()
{
    if (closing_)
        return;
    closing_ = true;
    release_list();
    screen_system().pop_screen();
}

// Only the header is drawn here; the buttons and the viewport are controls placed under control().
void QuestScreen::on_draw(Zest::Graphics* graphics)
{
    header_->spot().draw(graphics);
}

lumo::ScreenEffect* QuestScreen::show_effect()
{
    return effect_.get();
}

} // namespace tavok::sunvale
