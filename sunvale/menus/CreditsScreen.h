#pragma once

#include "lumo/screens/BasicScreen.h"
#include "tavok/math/Timer.h"
#include "tavok/math/Vector2.h"

#include <memory>
#include <string>
#include <vector>

namespace tavok::lumo
{
class AnimationSpot;
class StringSpot;
class TextSpot;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class GameSession;

// The credits on black: each line dragged across the screen by a crawling pest, in batches of up
// to five rows entering alternately from the right and the left; after the last line the roll
// starts again. Escape leaves. A pest list without a name, or a pest without its picture, leaves
// the line to travel alone.
class CreditsScreen : public lumo::BasicScreen
{
public:
    static constexpr int max_chunks = 5;

    // One pest with its line.
    class Chunk
    {
    public:
        // direction 1 enters from the left, 0 from the right.
        Chunk(int direction, const std::wstring& line, int row_y);
        ~Chunk();

        void update(float seconds);
        void draw(Zest::Graphics* graphics);

        bool finished() const { return finished_; }
        int direction() const { return direction_; }
        const math::Vector2<float>& position() const { return position_; }
        // Empty when the pest's picture was not found.
        const lumo::AnimationSpot* creature() const { return creature_.get(); }
        const lumo::TextSpot& text() const { return *text_; }

    private:
        std::shared_ptr<lumo::AnimationSpot> creature_;
        std::unique_ptr<lumo::TextSpot> text_;
        int direction_;
        math::Vector2<float> position_;
        bool finished_ = false;
    };

    explicit CreditsScreen(GameSession& session);
    // With the publisher identifier given instead of read from the publisher file.
    CreditsScreen(GameSession& session, const std::string& publisher);
    ~CreditsScreen() override;

    void on_leave() override;
    void on_calculate() override;
    void on_escape() override;
    void on_draw(Zest::Graphics* graphics) override;

    const std::vector<std::wstring>& lines() const { return lines_; }
    const std::vector<std::shared_ptr<Chunk>>& chunks() const { return chunks_; }
    int next_line() const { return next_line_; }
    const lumo::StringSpot& back_hint() const { return *back_hint_; }
    bool has_publisher_text() const { return publisher_text_ != nullptr; }

private:
    void read_lines();
    bool all_finished() const;
    void add_chunk();

    GameSession& session_;
    float tick_;
    Timer spawn_timer_;
    int next_line_ = 0;
    std::vector<std::wstring> lines_;
    std::unique_ptr<lumo::StringSpot> back_hint_;
    std::unique_ptr<lumo::TextSpotProp> publisher_text_;
    std::vector<std::shared_ptr<Chunk>> chunks_;
};

// Builds the credits screen, keeps it until it has left the stack, and pushes it.
void push_credits_screen(GameSession& session);
// At exit.
void release_credits_screen();

} // namespace tavok::sunvale
