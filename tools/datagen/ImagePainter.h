#pragma once

#include "RecipeFile.h"
#include "StepPainter.h"
#include "zest/imagefile/Image.h"

#include <memory>
#include <string>
#include <vector>

namespace datagen
{

// A picture of the recipe: its header line and the painting steps below it.
struct ImageSpec
{
    std::string path; // below data/, without extension
    std::string group;
    std::string id;
    bool jpeg = false;
    int quality = 90;
    int width = 0; // of one frame
    int height = 0;
    int frames = 1; // side by side in one strip
    std::vector<const datatools::RecipeLine*> steps;
};

// Reads "image PATH GROUP WxH [format=png|jpeg] [id=ID] [frames=N] [quality=Q]" lines and the
// steps after each (StepPainter), and paints them. A bar's width follows the frame: none in the
// first, all of it in the last. Every fault throws RecipeError naming the line.
class ImagePainter
{
public:
    // Texts are drawn with the faces of the face folder.
    explicit ImagePainter(const datatools::RecipeFile& recipe, std::string faceFolder = {});

    const std::vector<ImageSpec>& Images() const { return images_; }
    // The whole strip of the picture.
    std::unique_ptr<ImageLib::Image> Paint(const ImageSpec& spec) const;

private:
    StepPainter steps_;
    std::vector<ImageSpec> images_;
};

} // namespace datagen
