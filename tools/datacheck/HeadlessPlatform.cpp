/*
 * Points two process-wide hooks at this object's fakes and clears them before those fakes are
 * destroyed.
 */
#include "HeadlessPlatform.h"

namespace datacheck
{

HeadlessPlatform::HeadlessPlatform()
{
    platform::ddraw::set_library(&device_.library());
    platform::set_message_box(&boxes_);
}

HeadlessPlatform::~HeadlessPlatform()
{
    platform::set_message_box(nullptr);
    platform::ddraw::set_library(nullptr);
}

} // namespace datacheck
