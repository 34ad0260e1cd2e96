#pragma once

#include "lumo/controls/Control.h"
#include "sunvale/quests/QuestsInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace Zest
{
class Image;
} // namespace Zest

namespace tavok::lumo
{
class ImageSpot;
class TextSpot;
class TextSpotProp;
} // namespace tavok::lumo

namespace tavok::sunvale
{

class Game;

// One quest of the quest screen's list: the title, the small picture of the person who gives
// it under the title, and beside the picture a row of task icons (five to a row, two rows at
// most), each with the number needed and, where the player holds some, how many he has. A task
// given as a text is told in words, wrapped in the rest of the list's width.
class QuestsInfoControl : public lumo::Control
{
public:
    struct TaskSpot
    {
        std::shared_ptr<lumo::ImageSpot> icon;
        std::shared_ptr<lumo::TextSpot> number; // empty for a task without a number
        std::shared_ptr<lumo::TextSpot> words;  // a task given as a text: its words, with no picture
    };

    QuestsInfoControl(Game* game, const std::string& person, const std::string& title_path,
                      const std::vector<QuestsInfo::Task>& tasks);
    ~QuestsInfoControl() override;

    const lumo::ImageSpot& picture() const { return *picture_; }
    const lumo::TextSpotProp& header() const { return *header_; }
    const std::vector<TaskSpot>& task_spots() const { return task_spots_; }

    void on_draw(Zest::Graphics* graphics) override;

private:
    std::vector<std::shared_ptr<Zest::Image>> images_; // the skin cache's, kept for the spots
    std::shared_ptr<lumo::ImageSpot> picture_;
    std::unique_ptr<lumo::TextSpotProp> header_;
    std::vector<TaskSpot> task_spots_;
};

} // namespace tavok::sunvale
