#include "sunvale/menus/LoadingProgressScreen.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "lumo/screens/InactiveScreenImage.h"
#include "lumo/screens/ScreenControl.h"
#include "lumo/skin/Skin.h"
#include "lumo/skin/SkinGlobals.h"
#include "platform/system/Thread.h"
#include "sunvale/session/GameSession.h"
#include "sunvale/shell/App.h"
#include "tavok/error/ReportThrow.h"
#include "tavok/random/Random.h"
#include "zest/graphics/Graphics.h"
#include "zest/graphics/MemoryImage.h"

#include <algorithm>
#include <cmath>

namespace tavok::sunvale
{

namespace
{

const char* const loading_group = "Loading";
const char* const bar_id = "root/loading/progress";
const char* const loading_font_id = "root/loading/font";
const char* const text_key = "root/loading/@text";
const char* const loading_node = "root/loading";
// The fade-in of bar and text lasts 0.2 seconds.
constexpr float fade_rate = 5.0f;
constexpr int loading_screen_width = 800;
constexpr int loading_screen_height = 600;

bool is_blank(char c)
{
    return static_cast<unsigned char>(c) <= 32;
}

} // namespace

std::vector<std::string> split_pest_kinds(const std::string& text)
{
    std::vector<std::string> items;
    size_t begin = 0;
    while (begin <= text.size())
    {
        while (begin < text.size() && is_blank(text[begin]))
            ++begin;
        size_t end = text.find(';', begin);
        const bool last = end == std::string::npos;
        if (last)
            end = text.size();
        size_t trimmed = end;
        while (trimmed > begin && is_blank(text[trimmed - 1]))
            --trimmed;
        std::string item = text.substr(begin, trimmed - begin);
        if (!(last && item.empty()))
            items.push_back(std::move(item));
        if (last)
            break;
        begin = end + 1;
    }
    return items;
}

LoadingProgressScreen::LoadingProgressScreen(GameSession& session, const Style& style)
    : BasicScreen(session.app()->screen_system(), ""), session_(session), style_(style),
      step_(static_cast<float>(session.app()->calculation_period()) / 1000.0f),
      mirror_(*session.app(),
              [this] {
                  return lumo::WorkerState{work_.progress(), work_.has_ended(), work_.failed()};
              }),
      work_(style.start_progress)
{
    control().set_dimensions({loading_screen_width, loading_screen_height});
    lumo::Skin& skin = *lumo::skin();
    skin.load_resources(loading_group);
    bar_.set_image(skin.image(bar_id));
    bar_.set_play_time(1.0f);
    bar_.play();
    bar_.set_position(skin.position(bar_id));
    text_.set_font(skin.font(loading_font_id));
    text_.set_color(Zest::Color(255, 255, 255));
    update_text();
}

LoadingProgressScreen::~LoadingProgressScreen()
{
    // Before anything of the screen goes: the worker uses the skin and the caches.
    work_.stop_and_wait();
    if (lumo::Skin* skin = lumo::skin())
        skin->unload_resources(loading_group);
}

std::string LoadingProgressScreen::choose_pest_kind()
{
    lumo::LumoPropertyHolder properties(loading_node, false);
    const std::vector<std::string> kinds = split_pest_kinds(properties.get_value("bugs", "snail"));
    if (kinds.empty())
        return {};
    return kinds[static_cast<size_t>(tavok::rand()) % kinds.size()];
}

void LoadingProgressScreen::set_up_pest(const std::string& kind, const std::shared_ptr<Zest::Image>& image)
{
    if (!image)
        return;
    lumo::LumoPropertyHolder move("root/bugs/" + kind + "/anims/move", true);
    const float play_time = move.get_float("play_time", 1.0f);
    image->mNumCols = move.get_int("anim_cols", 1);
    image->mNumRows = move.get_int("anim_rows", 1);
    lumo::LumoPropertyHolder properties(loading_node, false);
    const int centre_y = properties.get_int("pos_y", 300);

    pest_image_ = image;
    pest_ = std::make_shared<lumo::AnimationSpot>();
    pest_->set_image(image.get());
    pest_->set_mirror(true);
    pest_->set_play_time(play_time);
    pest_->set_loop(true);
    pest_->set_position({loading_screen_width, centre_y - pest_->dimensions().height() / 2});
    pest_->play();
    update_text();
}

void LoadingProgressScreen::update_text()
{
    const int percent = static_cast<int>(shown_ * 100.0f + 0.5f);
    text_.set_text(lumo::skin()->formatted_text(text_key, {{L"%percent%", std::to_wstring(percent)}}));
    text_.set_dimensions(text_.text_size());
    if (!pest_)
        return;
    const math::Dimensions2<int> frame = pest_->dimensions();
    const math::Point2<int> at = pest_->position();
    // A text wider than its last one would reach past the right edge by the difference.
    const int x =
        std::clamp(at.x() + frame.width(), 0, std::max(0, loading_screen_width - text_.text_size().width()));
    text_.set_position({x, at.y() + (frame.height() - text_.text_size().height()) / 2});
}

int LoadingProgressScreen::crawl_x() const
{
    // The pests and the text between them stop where the text reaches the left edge: further on
    // the percentage would leave the picture, and at the end show nothing at all.
    const int x = static_cast<int>(std::lround((1.0f - shown_) * loading_screen_width));
    return std::max(x, text_.text_size().width());
}

void LoadingProgressScreen::place_pest(int x)
{
    pest_->set_position({x, pest_->position().y()});
}

void LoadingProgressScreen::on_calculate()
{
    const lumo::WorkerState seen = mirror_.observe();
    const float loaded = seen.progress;
    if (loaded > shown_)
        shown_ = std::min(shown_ + step_ / style_.easing_time, loaded);
    else if (loaded < shown_)
        shown_ = loaded;

    if (drawn_)
    {
        fade_ = std::min(fade_ + step_ * fade_rate, 1.0f);
        if (pest_)
        {
            pest_->calculate(step_);
            if (style_.pest_moves_in_step)
            {
                place_pest(crawl_x());
                update_text();
            }
        }
    }
    drawn_ = false;
    mark_changes();
    BasicScreen::on_calculate();

    if (seen.failed)
        throw_runtime_error(style_.error_location, work_.error_text().c_str());
    if (seen.ended && shown_ > 0.9999f)
    {
        finish();
        return;
    }
    // Leaves the worker the processor between frames.
    platform::sleep_ms(3);
}

void LoadingProgressScreen::on_select_press()
{
    // Asked of the mirror: a demo keeps what the click saw.
    shown_ = mirror_.observe().progress;
}

math::Rect<int> LoadingProgressScreen::fade_area(int width, int height) const
{
    math::Rect<int> area = bar_.rect();
    const math::Rect<int>& text = text_.rect();
    area.include(text.min().x(), text.min().y(), text.max().x(), text.max().y());
    // Glyphs may reach out of the text's box by up to a line.
    const int margin = text_.text_size().height();
    return math::Rect<int>(area.min().x() - margin, area.min().y() - margin, area.max().x() + margin,
                           area.max().y() + margin)
        .intersection(math::Rect<int>(0, 0, width, height));
}

LoadingProgressScreen::Look LoadingProgressScreen::look() const
{
    return {shown_, fade_, pest_ ? pest_->current_frame() : -1, pest_ != nullptr};
}

math::Rect<int> LoadingProgressScreen::changing_area(int width, int height) const
{
    math::Rect<int> area = fade_area(width, height);
    if (pest_)
    {
        // The pests and the text between them crawl over the whole width, a line's margin around.
        const int margin = text_.text_size().height();
        const int top = pest_->position().y() - margin;
        area.include(0, top, width, top + pest_->dimensions().height() + 2 * margin);
    }
    return area.intersection(math::Rect<int>(0, 0, width, height));
}

void LoadingProgressScreen::mark_changes()
{
    // Until a first frame is drawn the whole screen is due.
    if (!drawn_look_)
    {
        control().mark_dirty();
        return;
    }
    // The screen shows this frame already: the steps go on as after a draw.
    if (look() == *drawn_look_)
    {
        drawn_ = true;
        return;
    }
    const App& app = *session_.app();
    // Where the last frame drew, and where this one will: the rest of the screen stays black.
    const math::Rect<int> area = changing_area(app.width, app.height);
    marked_area_.include(area.min().x(), area.min().y(), area.max().x(), area.max().y());
    control().mark_area_dirty(marked_area_);
}

void LoadingProgressScreen::on_draw(Zest::Graphics* graphics)
{
    BasicScreen::on_draw(graphics);
    drawn_ = true;
    const App& app = *session_.app();
    const Zest::Color old_color = graphics->GetColor();
    graphics->SetColor(Zest::Color(0, 0, 0));
    graphics->FillRect(0, 0, app.width, app.height);
    graphics->SetColor(old_color);

    const float p = shown_;
    if (pest_)
    {
        const int x = crawl_x();
        place_pest(x);
        pest_->draw(graphics);
        place_pest(x - text_.text_size().width() - pest_->dimensions().width());
        pest_->draw(graphics);
    }
    update_text();

    bar_.set_time(p);
    if (fade_ < 1.0f)
    {
        // The layer covers only the part that can hold the bar and the text: the rest would be
        // clear, and a layer's whole picture is converted for the blend at every frame.
        const math::Rect<int> area = fade_area(app.width, app.height);
        if (!area.is_empty())
        {
            if (!fade_frame_ || fade_frame_->GetWidth() != area.width() ||
                fade_frame_->GetHeight() != area.height())
            {
                fade_frame_ = std::make_unique<Zest::MemoryImage>();
                fade_frame_->Create(area.width(), area.height());
            }
            fade_frame_->ClearBits();
            Zest::Graphics frame(fade_frame_.get());
            frame.Translate(-area.min().x(), -area.min().y());
            text_.draw(&frame);
            bar_.draw(&frame);
            lumo::draw_image_alpha(*graphics, *fade_frame_, area.min(), fade_ * 255.0f + 0.5f);
        }
    }
    else
    {
        bar_.draw(graphics);
        text_.draw(graphics);
    }
    drawn_look_ = look();
    marked_area_ = changing_area(app.width, app.height);
}

} // namespace tavok::sunvale
