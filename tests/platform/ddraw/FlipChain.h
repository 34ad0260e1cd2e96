/*
 * Prepares a full-screen test in the order the steps build on each other: cooperative level,
 * display mode, primary surface, then its back buffer. A failed ASSERT leaves only this function,
 * so a caller needs ASSERT_NO_FATAL_FAILURE to stop as well.
 */
#pragma once

#include "platform/ddraw/DirectDraw.h"

#include <gtest/gtest.h>
#include <memory>

// Takes the device exclusively in a width x height mode of 32 bits and makes its flipping chain.
inline void open_flip_chain(platform::ddraw::DirectDraw& dd, platform::ddraw::WindowHandle window,
                            uint32_t width, uint32_t height,
                            std::shared_ptr<platform::ddraw::Surface>& primary,
                            std::shared_ptr<platform::ddraw::Surface>& back)
{
    using namespace platform::ddraw;
    ASSERT_EQ(dd.set_cooperative_level(window, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
    ASSERT_EQ(dd.set_display_mode(width, height, 32), DD_OK);
    SurfaceDesc desc;
    desc.flags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.back_buffer_count = 1;
    desc.caps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    ASSERT_EQ(dd.create_surface(desc, primary), DD_OK);
    // The back buffer is not created on its own; it comes with the primary.
    ASSERT_EQ(primary->get_attached_surface(DDSCAPS_BACKBUFFER, back), DD_OK);
}
