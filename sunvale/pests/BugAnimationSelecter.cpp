/*
 * Supplies the eight direction pictures of one animation kind for each pest, building them once
 * and answering from a map afterwards. A first request builds the paths, takes each picture from
 * the decoded store or else from the game's image cache, fills the left-facing entries from the
 * right-facing ones, and then binds the cel counts to the settings.
 */
#include "sunvale/pests/BugAnimationSelecter.h"

#include "lumo/properties/LumoPropertyHolder.h"
#include "sunvale/images/ResourceManager.h"
#include "sunvale/motion/FieldDirection.h"
#include "sunvale/pests/DecodedBugImages.h"
#include "tavok/properties/PropertyValueUpdater.h"
#include "zest/display/DDImage.h"
#include "zest/imagefile/Image.h"

namespace tavok::sunvale
{

namespace
{

using D = FieldDirection;

// The pictures read from files; the others borrow the right-facing ones.
constexpr int read_directions[] = {D::up, D::right_up, D::right, D::right_down, D::down};

} // namespace

std::string bug_image_path(const std::string& folder, const std::string& kind, int direction)
{
    return "data/bugs/" + folder + "/" + kind + "/" + direction_name(direction);
}

BugAnimationSelecter::BugAnimationSelecter(std::string kind, DecodedBugImages* decoded)
    : kind_(std::move(kind)), decoded_(decoded)
{
}

BugAnimationSelecter::~BugAnimationSelecter() = default;

const std::string& BugAnimationSelecter::image_path(const std::string& bug, const std::string& folder,
                                                    int direction)
{
    // The cache is keyed by the pest alone, so the folder given on the first call decides the
    // paths for later calls too.
    auto found = paths_.find(bug);
    if (found == paths_.end())
    {
        std::array<std::string, D::count> paths;
        for (int d = 0; d < D::count; ++d)
            paths[static_cast<std::size_t>(d)] = bug_image_path(folder, kind_, d);
        found = paths_.emplace(bug, std::move(paths)).first;
    }
    // A direction outside 0 to 7 gets the path of the up picture.
    return found
        ->second[static_cast<std::size_t>(direction >= 0 && direction < D::count ? direction : D::up)];
}

Zest::Image* BugAnimationSelecter::load(const std::string& path)
{
    if (decoded_)
        if (const std::unique_ptr<ImageLib::Image> picture = decoded_->take(path))
        {
            auto image = std::make_shared<Zest::DDImage>();
            image->mFilePath = path;
            image->SetBits(picture->GetBits(), picture->GetWidth(), picture->GetHeight(), true);
            // The caller receives a plain pointer, so made_ has to own the picture for as long as
            // the selecter lives.
            made_.push_back(image);
            return image.get();
        }
    return ResourceManager::instance()->get_image("bugs", path);
}

const BugAnimationSelecter::Images& BugAnimationSelecter::images(const std::string& bug,
                                                                 const std::string& folder)
{
    if (const auto found = images_.find(bug); found != images_.end())
        return found->second;
    // The entry lives in a std::map, so the reference returned stays valid when other pests are
    // added.
    Images& images = images_[bug];
    images.assign(D::count, nullptr);
    for (const int d : read_directions)
        images[static_cast<std::size_t>(d)] = load(image_path(bug, folder, d));
    images[D::left_up] = images[D::right_up];
    images[D::left] = images[D::right];
    images[D::left_down] = images[D::right_down];

    using properties::make_property_updater;
    // All eight entries are visited, so a borrowed picture is bound twice, with the same settings
    // and the same result. The holders are kept in holders_ so that later changes of the settings
    // still reach the pictures. Null pictures and counts below 1 are passed over.
    for (Zest::Image* image : images)
    {
        auto holder =
            std::make_shared<lumo::LumoPropertyHolder>("root/bugs/" + bug + "/anims/" + kind_, true);
        const auto rows = [image](int value)
        {
            if (image && value > 0)
                image->mNumRows = value;
        };
        const auto cols = [image](int value)
        {
            if (image && value > 0)
                image->mNumCols = value;
        };
        holder->get_int("anim_rows", 1, make_property_updater<int>(rows));
        holder->get_int("anim_cols", 1, make_property_updater<int>(cols));
        holders_.push_back(std::move(holder));
    }
    return images;
}

} // namespace tavok::sunvale
