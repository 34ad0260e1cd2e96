#pragma once

#include "lumo/buttons/StringPushButton.h"
#include "tavok/math/Dimensions2.h"
#include "tavok/math/Rect.h"

#include <string>

namespace tavok::sunvale
{

// A push button whose label stands in the middle of a face larger than itself: the whole face
// takes the pointer as the label does, so a press anywhere on it answers when it is released
// over the face, and one slid off before its release answers nothing. Its parent draws the face.
class FacedPushButton : public lumo::StringPushButton
{
public:
    // The style's looks and the text "label" of the label path; a face of no size leaves the
    // label alone to answer.
    FacedPushButton(lumo::Control* parent, const std::string& label_path, const std::string& style_path,
                    math::Dimensions2<int> face_size);
    ~FacedPushButton() override;

    // The face, centred on the label, in the parent's coordinates; empty without a face.
    math::Rect<int> face() const;
    bool hit_test(const math::Point2<int>& point) const override;

private:
    math::Dimensions2<int> face_size_;
};

} // namespace tavok::sunvale
