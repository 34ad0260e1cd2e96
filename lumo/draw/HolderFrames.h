#pragma once

namespace Zest
{
class Graphics;
}

namespace tavok::lumo
{

class RectanglePropertyHolderBase;

// The property editor's frames around a visual holder: a translucent fill and an outline over
// the holder's screen rectangle. The graphics' colour is restored afterwards.
void draw_hovered_holder_frame(Zest::Graphics* g, RectanglePropertyHolderBase* holder);
void draw_grabbed_holder_frame(Zest::Graphics* g, RectanglePropertyHolderBase* holder);
void draw_selected_holder_frame(Zest::Graphics* g, RectanglePropertyHolderBase* holder);

} // namespace tavok::lumo
