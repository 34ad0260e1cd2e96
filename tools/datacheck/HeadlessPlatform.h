#pragma once

#include "platform/ddraw/FakeDirectDraw.h"
#include "platform/shell/MessageBox.h"

namespace datacheck
{

// A fake display device and message boxes, installed for the process while it lives.
class HeadlessPlatform
{
public:
    HeadlessPlatform();
    ~HeadlessPlatform();
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;

private:
    platform::ddraw::FakeDirectDraw device_;
    platform::FakeMessageBox boxes_;
};

} // namespace datacheck
