#pragma once

#include "RecipeFile.h"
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
// steps after each, and paints them. Steps:
//   fill COLOR | gradient COLOR COLOR [x= y= w= h= dir=v|h] | rect X Y W H COLOR [radius=R]
//   ellipse CX CY RX RY COLOR | poly COLOR X,Y X,Y ... | bar X Y W H COLOR [radius=R]
//   outline COLOR [width=W] | shadow COLOR DX DY [blur=B] | noise AMOUNT [seed=N]
// A bar's width follows the frame: none in the first, all of it in the last. Colours are
// #RRGGBB or #RRGGBBAA. Every fault throws RecipeError naming the line.
class ImagePainter
{
public:
    explicit ImagePainter(const datatools::RecipeFile& recipe);

    const std::vector<ImageSpec>& Images() const { return images_; }
    // The whole strip of the picture.
    std::unique_ptr<ImageLib::Image> Paint(const ImageSpec& spec) const;

private:
    void PaintStep(class Canvas& canvas, const datatools::RecipeLine& step, double progress) const;

    const datatools::RecipeFile& recipe_;
    std::vector<ImageSpec> images_;
};

} // namespace datagen
