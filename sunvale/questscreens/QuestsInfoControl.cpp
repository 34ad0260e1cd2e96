/*
 * Lays out one quest's panel: the title on top, the person's picture below it, and to its right
 * the tasks as pictures with optional numbers, or as words. All of it happens in the constructor,
 * from left to right with a running x, and on_draw only paints the finished spots. Held amounts
 * are read at that moment too, so a panel shows the state it was built with. The final dimensions
 * matter to the quest list, which stacks panels by their height.
 */
#include "sunvale/questscreens/QuestsInfoControl.h"

#include "lumo/config/GlobalConfig.h"
#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/spots/ImageSpot.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/game/Game.h"
#include "sunvale/items/InventoryItem.h"
#include "sunvale/settings/FileLocations.h"
#include "sunvale/shell/NumberFormat.h"
#include "zest/graphics/Image.h"
#include "zest/util/StringUtil.h"

#include <algorithm>

namespace tavok::sunvale
{
namespace
{
const std::string miniimages_folder = "data/game/towns/quests/miniimages/";
constexpr int tasks_per_row = 5;
constexpr int number_box_width = 200;
// How many of the item the player holds; -1 when the game cannot tell.
int held_count(Game& game, const std::string& item)
{
    if (item == "money" || item == "crystal")
        return game.money();
    // Differs from holding none: for -1 the caller shows just the amount asked for, in the normal
    // colour.
    if (!game.item_creator().has(item))
        return -1;
    // The inventory is chosen and searched by means of a sample item; a known item without a
    // sample or an inventory counts as 0.
    const std::shared_ptr<InventoryItem> sample = game.item_creator().create_item(item);
    InventoryManager* inventory = sample ? game.inventory_for(sample.get()) : nullptr;
    return inventory ? inventory->count(sample.get()) : 0;
}

} // namespace

QuestsInfoControl::QuestsInfoControl(Game* game, const std::string& person, const std::string& title_path,
                                     const std::vector<QuestsInfo::Task>& tasks)
    : picture_(std::make_shared<lumo::ImageSpot>()),
      header_(std::make_unique<lumo::TextSpotProp>(this, "root/quest_screen/header_quest_text", "",
                                                   lumo::lang_property_manager_id))
{
    lumo::Skin* skin = lumo::skin();
    lumo::TextSpot& title = header_->spot();
    if (skin)
        title.set_text(skin->text(title_path));
    // Laid out before anything else is placed, as the title's height sets the picture's y.
    title.relayout();

    const auto picture_of = [this, skin](const std::string& folder, const std::string& name) -> Zest::Image*
    {
        // Names come from quest files and saves: never a path of their own.
        if (!skin || !is_plain_name(name))
            return nullptr;
        std::shared_ptr<Zest::Image> image = skin->get_image(miniimages_folder + folder + name);
        // The spots are handed a bare pointer, so images_ holds a share that keeps the picture
        // loaded.
        images_.push_back(image);
        return image.get();
    };
    picture_->set_image(picture_of("", person));

    lumo::LumoPropertyHolder count_text("root/quest_screen/count_text", true);
    const std::string font_id = count_text.get_value("font", "");
    const Zest::Color color = count_text.get_color("color", Zest::Color(255, 255, 255, 255));
    const Zest::Color complete = count_text.get_color("complete_color", Zest::Color(0, 255, 0, 255));
    lumo::LumoPropertyHolder offsets("root/quest_screen/quests_tasks", true);
    const int offset_per_x = offsets.get_int("offset_per_x", 0);
    const int offset_task_x = offsets.get_int("offset_task_x", 0);
    const int offset_text_x = offsets.get_int("offset_text_x", 0);
    // Stays null when no font is named or found; the number and word spots then keep the font they
    // have.
    Zest::Font* font = skin && !font_id.empty() ? skin->font_or_null(font_id) : nullptr;
    const std::wstring delimiter = skin ? skin->text("root/delimiter/@text") : std::wstring();

    // Words take the rest of the list's width.
    const int list_width = lumo::LumoPropertyHolder("root/quest_screen/quest_screen_control", true)
                               .get_dimensions("dimensions", {0, 0})
                               .width();

    // A provisional place: the quest list sets the position again when it stacks the panels.
    set_position({100, 100});
    picture_->set_dimensions(picture_->image_size());
    picture_->set_position({0, title.dimensions().height()});
    const math::Point2<int> at = picture_->position();
    const int picture_height = picture_->dimensions().height();
    const int row_start = at.x() + picture_->dimensions().width() + offset_per_x;
    int x = row_start;
    int row_offset = 0;
    // Also the sign that the first row is still being filled: it stays -1 until the row breaks.
    int first_row_width = -1;
    int number = 0;
    int words_height = 0;
    for (const QuestsInfo::Task& task : tasks)
    {
        // Breaks once, at the sixth task; further tasks stay in the second row because
        // first_row_width is then set. With a title 30 high, row_offset becomes 50 and the second
        // row stands at y 80.
        if (++number > tasks_per_row && first_row_width < 0)
        {
            row_offset = at.y() + 20;
            first_row_width = x;
            x = row_start;
        }
        TaskSpot spot{std::make_shared<lumo::ImageSpot>(), nullptr, nullptr};
        // A task given as a text is told in words: no picture stands for it.
        if (task.in_words)
        {
            auto words = std::make_shared<lumo::TextSpot>();
            words->set_text(skin ? skin->text(task.item) : Zest::StringToWString(task.item));
            words->set_color(color);
            if (font)
                words->set_font(font);
            // In a list 600 wide, words starting at x 150 get 450, while at x 500 they get the
            // minimum of 200 rather than 100.
            words->set_dimensions({std::max(list_width - x, number_box_width), picture_height});
            words->relayout();
            words->set_position({x, at.y() + row_offset});
            // Measured from the picture's top and after the layout, so that long words can make
            // the panel taller.
            words_height = std::max(words_height, row_offset + words->dimensions().height());
            x += words->dimensions().width() + offset_task_x;
            spot.words = std::move(words);
            task_spots_.push_back(std::move(spot));
            continue;
        }
        spot.icon->set_image(picture_of("need/", task.item));
        spot.icon->set_dimensions(spot.icon->image_size());
        spot.icon->set_position({x, at.y() + row_offset});
        x += spot.icon->dimensions().width() + offset_task_x;
        if (task.has_count)
        {
            auto text = std::make_shared<lumo::TextSpot>();
            std::wstring shown = format_number(task.count, delimiter);
            Zest::Color shown_color = color;
            // With 10 asked for, holding 12 shows "10" in the complete colour. Holding 4 shows
            // "4/10" while show_capacity is on and "10" otherwise, both in the normal colour.
            // Without a game the amount counts as unknown.
            if (const int have = game ? held_count(*game, task.item) : -1; have >= 0)
            {
                if (have >= task.count)
                    shown_color = complete;
                else if (lumo::show_capacity() != 0)
                    shown = format_number(have, delimiter) + L"/" + shown;
            }
            text->set_text(shown);
            text->set_color(shown_color);
            text->set_break_long_words(false);
            if (font)
                text->set_font(font);
            text->set_block_alignment(0);
            text->set_dimensions({number_box_width, picture_height});
            text->relayout();
            // Set again after relayout, so that the box has the picture's full height when the
            // vertical alignment is chosen.
            text->set_dimensions({number_box_width, picture_height});
            text->set_vertical_alignment(1);
            text->set_position({x, spot.icon->position().y()});
            // Moves on by the fixed box width, not the text's, so the length of a number does not
            // shift the tasks after it.
            x += number_box_width + offset_text_x;
            spot.number = std::move(text);
        }
        task_spots_.push_back(std::move(spot));
    }
    // No row break took place, so the running x is the width of the only row.
    if (first_row_width < 0)
        first_row_width = x;
    // The taller of pictures and words counts: title 30, picture 60 and words 90 give 120; two
    // rows of pictures with row_offset 50 give 30 + 110 = 140.
    set_dimensions({std::max(title.dimensions().width(), first_row_width),
                    title.dimensions().height() + std::max(picture_height + row_offset, words_height)});
}

QuestsInfoControl::~QuestsInfoControl() = default;

void QuestsInfoControl::on_draw(Zest::Graphics* graphics)
{
    picture_->draw(graphics);
    header_->spot().draw(graphics);
    // Each spot has an icon object, even a task in words, where it was given no image; number and
    // words may be null.
    for (const TaskSpot& spot : task_spots_)
    {
        spot.icon->draw(graphics);
        if (spot.number)
            spot.number->draw(graphics);
        if (spot.words)
            spot.words->draw(graphics);
    }
}

} // namespace tavok::sunvale
