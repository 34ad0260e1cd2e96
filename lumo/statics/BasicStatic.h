#pragma once

#include "lumo/controls/Control.h"

namespace tavok::lumo
{

// Base of the controls that show something and take no input of their own.
class BasicStatic : public Control
{
public:
    BasicStatic();
    BasicStatic(Control* parent, const std::string& properties_path);
    explicit BasicStatic(const std::string& properties_path);

    // True lets pointer input through the control and everything inside it to what lies below.
    void set_mouse_transparent(bool transparent);
};

} // namespace tavok::lumo
