#pragma once

#include "RecipeFile.h"

#include <string>

namespace datagen
{

class Canvas;

// Paints one step of a picture recipe onto a canvas. Steps:
//   fill COLOR | gradient COLOR COLOR [x= y= w= h= dir=v|h] | rect X Y W H COLOR [radius=R]
//   ellipse CX CY RX RY COLOR | poly COLOR X,Y X,Y ... | bar X Y W H COLOR [radius=R]
//   outline COLOR [width=W] | shadow COLOR DX DY [blur=B] | noise AMOUNT [seed=N]
//   text X Y PIXELS COLOR WORD... [face=FILE] [align=left|center|right]
// A bar's width follows the progress (0 to 1). A text's words are joined by single blanks and
// drawn with the face file of the face folder (DejaVuSans-Bold.ttf by default), its baseline at
// Y, starting at X, centred on it or ending at it. Colours are #RRGGBB or #RRGGBBAA. Every fault
// throws RecipeError naming the line.
class StepPainter
{
public:
    // The face folder may be empty when the recipe draws no text.
    StepPainter(const datatools::RecipeFile& recipe, std::string faceFolder);

    void Paint(Canvas& canvas, const datatools::RecipeLine& step, double progress) const;

private:
    void PaintText(Canvas& canvas, const datatools::RecipeLine& step) const;

    const datatools::RecipeFile& recipe_;
    std::string faceFolder_;
};

} // namespace datagen
