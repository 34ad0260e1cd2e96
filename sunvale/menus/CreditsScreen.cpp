/*
 * Shows the credits as lines of text pulled across a black screen by walking pests, from alternate
 * sides. The constructor reads the lines from the skin; on_calculate then adds them row by row,
 * moves them and starts again after the last one has left. A static holder owns the screen while
 * it is on the stack, since the stack is given only a bare pointer.
 */
#include "sunvale/menus/CreditsScreen.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/screens/ScreenSystem.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "lumo/spots/AnimationSpot.h"
#include "lumo/text/StringSpot.h"
#include "lumo/text/TextSpot.h"
#include "lumo/text/TextSpotProp.h"
#include "lumo/xml/PropertyManagerRegistry.h"
#include "sunvale/images/PublisherId.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/menus/LoadingProgressScreen.h"
#include "sunvale/menus/ScreenHolder.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "tavok/random/Random.h"
#include "zest/font/Font.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/Image.h"
#include "zest/util/StringUtil.h"

#include <string>

namespace tavok::sunvale
{
namespace
{

const char* const credits_group = "credits";
const char* const font_id = "root/credits/font";
const char* const end_mark = "%end%";
const char* const publisher_with_text = "larkhollow";
constexpr int screen_width = 800;
constexpr int screen_height = 600;
constexpr int last_line_key = 10000;
constexpr uint64_t spawn_gap_ms = 1000;
constexpr uint64_t long_ago_ms = 100000;
constexpr float speed = 100.0f;
constexpr int row_gap = 90;
constexpr int first_row = 50;
constexpr int back_hint_y = 550;
const Zest::Color white(255, 255, 255);

ScreenHolder<CreditsScreen>& credits_holder()
{
    static ScreenHolder<CreditsScreen> holder;
    return holder;
}

// Multiplying before dividing keeps the precision: at a frequency of 1000000, 1000 ms gives
// 1000000 ticks.
uint64_t ms_ticks(uint64_t ms)
{
    return ms * Timer::frequency() / 1000;
}

// One kind of the data's pest list, or none when the list names none.
std::string choose_pest_kind()
{
    lumo::LumoPropertyHolder loading("root/loading", false);
    const std::vector<std::string> kinds = split_pest_kinds(loading.get_value("bugs", "snail"));
    // Also keeps the remainder below from dividing by zero.
    if (kinds.empty())
        return {};
    return kinds[static_cast<size_t>(tavok::rand()) % kinds.size()];
}

// Returns an empty pointer when there is no kind or no image; the line then crosses the screen
// without a pest.
std::shared_ptr<lumo::AnimationSpot> make_creature(int direction)
{
    const std::string kind = choose_pest_kind();
    if (kind.empty())
        return {};
    Zest::Image* image =
        ResourceManager::instance()->get_image(credits_group, "data/bugs/" + kind + "/move/right");
    if (!image)
        return {};
    lumo::LumoPropertyHolder move("root/bugs/" + kind + "/anims/move", true);
    const float play_time = move.get_float("play_time", 1.0f);
    image->mNumCols = move.get_int("anim_cols", 1);
    image->mNumRows = move.get_int("anim_rows", 1);
    auto creature = std::make_shared<lumo::AnimationSpot>();
    creature->set_image(image);
    creature->set_play_time(play_time);
    // The picture walks to the right, so direction 0, which moves left, needs it mirrored.
    creature->set_mirror(direction == 0);
    creature->set_loop(true);
    creature->play();
    return creature;
}

} // namespace

// Direction 1 starts at x = -100 and moves right, direction 0 starts at 900 and moves left, both
// outside the 800 wide screen.
CreditsScreen::Chunk::Chunk(int direction, const std::wstring& line, int row_y)
    : creature_(make_creature(direction)), text_(std::make_unique<lumo::TextSpot>()), direction_(direction),
      position_(direction == 1 ? -100.0f : 900.0f, static_cast<float>(row_y))
{
    text_->set_font(lumo::skin()->font_or_null(font_id));
    text_->set_color(white);
    text_->set_text(line);
    // The text is laid out at the full screen width first, then its box is cut down to the size it
    // really takes.
    text_->set_dimensions({screen_width, 0});
    text_->relayout();
    text_->set_dimensions(text_->text_size());
    // A step of zero seconds moves nothing, but it gives the pest its starting position.
    update(0.0f);
}

CreditsScreen::Chunk::~Chunk() = default;

// The text is placed from the pest's position before this step, and the pest moves afterwards.
// Without a pest the frame is empty and the line follows position_ instead.
void CreditsScreen::Chunk::update(float seconds)
{
    // Where the pest stands before this move; a line without a pest trails its own place.
    math::Point2<int> at(static_cast<int>(position_.x()), static_cast<int>(position_.y()));
    math::Dimensions2<int> frame(0, 0);
    if (creature_)
    {
        at = creature_->position();
        frame = creature_->dimensions();
    }
    const math::Dimensions2<int> size = text_->text_size();
    position_.set_x(position_.x() + (direction_ == 1 ? seconds * speed : -seconds * speed));
    // Centres the text on the pest's height: a frame 60 high and a text 20 high put the text 20
    // below the frame's top.
    const int text_y = at.y() + (frame.height() - size.height()) / 2;
    const int text_x = direction_ == 1 ? at.x() - size.width() : at.x() + frame.width();
    text_->set_position({text_x, text_y});
    if (direction_ == 0 ? text_x < -size.width() : text_x - screen_width > size.width())
        finished_ = true;
    if (creature_)
    {
        creature_->calculate(seconds);
        creature_->set_exact_position(position_);
    }
}

void CreditsScreen::Chunk::draw(Zest::Graphics* graphics)
{
    text_->draw(graphics);
    if (creature_)
        creature_->draw(graphics);
}

CreditsScreen::CreditsScreen(GameSession& session) : CreditsScreen(session, publisher_id()) {}

// The calculation period is turned from milliseconds into seconds: a period of 10 gives a tick of
// 0.01, which is one pixel per calculation at this speed.
CreditsScreen::CreditsScreen(GameSession& session, const std::string& publisher)
    : BasicScreen(session.app()->screen_system(), ""), session_(session),
      tick_(static_cast<float>(session.app()->calculation_period()) / 1000.0f)
{
    spawn_timer_.expire_now(0);
    control().set_dimensions({screen_width, screen_height});
    if (publisher == publisher_with_text)
        publisher_text_ =
            std::make_unique<lumo::TextSpotProp>(&control(), "root/credits_screen/publisher_text",
                                                 "root/publisher/@label", lumo::lang_property_manager_id);
    read_lines();
    lumo::Skin& skin = *lumo::skin();
    skin.load_resources(credits_group);
    // The timer starts far beyond the one second gap, so the first line appears at the first
    // calculation.
    spawn_timer_.expire_now(ms_ticks(long_ago_ms));

    back_hint_ = std::make_unique<lumo::StringSpot>();
    back_hint_->set_font(skin.font_or_null(font_id));
    back_hint_->set_color(white);
    back_hint_->set_text(skin.text("root/credits/@back"));
    const math::Dimensions2<int> size = back_hint_->text_size();
    back_hint_->set_dimensions(size);
    // A hint 100 wide is placed at x = 350, which centres it.
    back_hint_->set_position({screen_width / 2 - size.width() / 2, back_hint_y});
}

CreditsScreen::~CreditsScreen() = default;

// Tries the keys t0 to t10000 and passes over gaps in the numbering. The end mark stops the search
// and is not kept as a line.
void CreditsScreen::read_lines()
{
    lumo::Skin& skin = *lumo::skin();
    for (int i = 0; i <= last_line_key; ++i)
    {
        const std::string key = "root/credits/@t" + std::to_string(i);
        if (!skin.xml_value_exist(key))
            continue;
        std::wstring line = skin.text(key);
        if (line == Zest::StringToWString(end_mark))
            break;
        lines_.push_back(std::move(line));
    }
}

// True for an empty list too, so on_calculate also passes through its restart branch when there
// are no lines at all.
bool CreditsScreen::all_finished() const
{
    for (const auto& chunk : chunks_)
        if (chunk && !chunk->finished())
            return false;
    return true;
}

// The number of chunks present sets both side and row: the third one has n = 2, comes from the
// right and stands at y = 230. The caller must make sure that next_line_ is still inside lines_.
void CreditsScreen::add_chunk()
{
    const int n = static_cast<int>(chunks_.size());
    chunks_.push_back(
        std::make_shared<Chunk>(n % 2, lines_[static_cast<size_t>(next_line_)], n * row_gap + first_row));
    ++next_line_;
}

void CreditsScreen::on_calculate()
{
    if (next_line_ < static_cast<int>(lines_.size()))
    {
        if (spawn_timer_.elapsed_ms() > spawn_gap_ms)
        {
            // When all rows are taken, nothing is added until every line has left. The rows are
            // then cleared while next_line_ keeps its place, so the next calculation goes on with
            // the following line in the top row.
            if (chunks_.size() < static_cast<size_t>(max_chunks))
            {
                spawn_timer_.expire_now(0);
                add_chunk();
            }
            else if (all_finished())
                chunks_.clear();
        }
    }
    else if (all_finished())
    {
        // All lines have been shown and have left the screen, so the credits begin again.
        next_line_ = 0;
        chunks_.clear();
    }
    control().mark_dirty();
    for (const auto& chunk : chunks_)
        chunk->update(tick_);
    BasicScreen::on_calculate();
}

void CreditsScreen::on_escape()
{
    screen_system().pop_screen();
}

void CreditsScreen::on_draw(Zest::Graphics* graphics)
{
    // The colour is put back after the background is filled, so the black does not carry over to
    // what is drawn next.
    const Zest::Color previous = graphics->GetColor();
    graphics->SetColor(Zest::Color(0, 0, 0, 255));
    graphics->FillRect(0, 0, session_.app()->width, session_.app()->height);
    graphics->SetColor(previous);
    for (const auto& chunk : chunks_)
        if (chunk)
            chunk->draw(graphics);
    back_hint_->draw(graphics);
    if (publisher_text_)
        publisher_text_->spot().draw(graphics);
}

void CreditsScreen::on_leave()
{
    BasicScreen::on_leave();
    // The stack is still working on this screen: it goes once the stack is done with it.
    credits_holder().release_after_pop(*this);
    ResourceManager::instance()->unload_group(credits_group);
}

// The holder must take the screen before this function returns, or the local pointer would destroy
// it while it is on the stack.
void push_credits_screen(GameSession& session)
{
    auto screen = std::make_shared<CreditsScreen>(session);
    credits_holder().hold(screen);
    session.app()->screen_system().push_screen(screen.get());
}

void release_credits_screen()
{
    credits_holder().release();
}

} // namespace tavok::sunvale
