#pragma once

#include "zest/widget/ButtonListener.h"
#include "zest/widget/EditListener.h"
#include "zest/widget/ListListener.h"
#include "zest/widget/ScrollListener.h"
#include "zest/widget/SliderListener.h"
#include "zest/widget/Widget.h"
#include "zest/widget/WidgetHost.h"
#include "zest/widget/WidgetManager.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace control_test
{

using Events = std::vector<std::string>;

// A host that records the cursors, the clipboard and the text caret that widgets ask for.
class FakeHost : public Zest::WidgetHost
{
public:
    void SetWidgetCursor(int id) override { cursors.push_back(id); }
    bool DrawsWith3D() const override { return false; }
    void CopyToClipboard(const std::string& utf8) override { clipboard = utf8; }
    std::string GetClipboard() override { return clipboard; }
    void PlaceTextCaret(int x, int y, int height) override { caret = {x, y, height}; }
    void EndTextCaret() override { caret.clear(); }

    // Gives -1 while no cursor has been asked for, so it can be called before the first mouse
    // move.
    int LastCursor() const { return cursors.empty() ? -1 : cursors.back(); }

    std::vector<int> cursors;
    std::string clipboard;
    // Holds x, y and height while a caret is placed and is empty once it has ended, which lets a
    // test tell the two states apart.
    std::vector<int> caret;
};

// Every listener interface at once, writing each call as a line.
class Recorder : public Zest::ButtonListener,
                 public Zest::SliderListener,
                 public Zest::ScrollListener,
                 public Zest::ListListener,
                 public Zest::EditListener
{
public:
    void OnButtonDownId(int id) override { Note("down " + std::to_string(id)); }
    void OnButtonClick(int id) override { Note("click " + std::to_string(id)); }
    void OnButtonHeld(int id) override { Note("held " + std::to_string(id)); }
    void OnButtonEnter(int id) override { Note("enter " + std::to_string(id)); }
    void OnButtonLeave(int id) override { Note("leave " + std::to_string(id)); }
    void OnSliderValue(int id, double value) override
    {
        Note("slider " + std::to_string(id) + " " + Num(value));
    }
    void OnScroll(int id, double position) override
    {
        Note("scroll " + std::to_string(id) + " " + Num(position));
    }
    void OnListClick(int id, int line, int clicks) override
    {
        Note("list click " + std::to_string(id) + " " + std::to_string(line) + " " + std::to_string(clicks));
    }
    void OnListClosed(int id) override { Note("list closed " + std::to_string(id)); }
    void OnListHiliteChanged(int id, int from, int to) override
    {
        Note("hilite " + std::to_string(id) + " " + std::to_string(from) + ">" + std::to_string(to));
    }
    void OnEditText(int id, const std::wstring& text) override
    {
        // Each wide character is narrowed to one char, so the line is readable for ASCII text
        // only.
        Note("enter text " + std::to_string(id) + " " + std::string(text.begin(), text.end()));
    }
    bool AllowKey(int, int key) override { return key != refusedKey; }
    // One refused character anywhere in the text refuses the whole text.
    bool AllowText(int, const std::wstring& text) override
    {
        return text.find(refusedChar) == std::wstring::npos;
    }

    // The swap leaves the log empty, so the next call returns only what was recorded since this
    // one.
    Events Take()
    {
        Events out;
        out.swap(events);
        return out;
    }

    Events events;
    int refusedKey = -1;
    wchar_t refusedChar = 0xFFFF;

private:
    static std::string Num(double v)
    {
        char text[32];
        // %g drops trailing zeros, so 90.0 is written as "90" and 126.0 / 180 as "0.7"; the
        // expected lines depend on that form.
        std::snprintf(text, sizeof text, "%g", v);
        return text;
    }
    void Note(const std::string& line) { events.push_back(line); }
};

// A widget manager of 800 x 600 on the fake host, driven as the application drives it.
class ManagerFixture : public testing::Test
{
protected:
    ManagerFixture() : manager(&host)
    {
        manager.mWidth = 800;
        manager.mHeight = 600;
    }
    // Derived fixtures call it in their destructor, while their widgets still exist.
    void Detach() { manager.RemoveAllWidgets(false, false); }

    void Place(Zest::Widget& widget, int x, int y, int w, int h)
    {
        widget.Resize(x, y, w, h);
        manager.AddWidget(&widget);
    }
    void Click(int x, int y, int clickCode = 1)
    {
        // The pointer is brought over the target before the press, as with a real mouse.
        manager.MouseMove(x, y);
        manager.MouseDown(x, y, clickCode);
        manager.MouseUp(x, y, clickCode);
    }
    void Updates(int count)
    {
        for (int i = 0; i < count; ++i)
            manager.UpdateFrame();
    }

    // Declared before the manager, which is given its address, so the host is built first and
    // destroyed last.
    FakeHost host;
    Zest::WidgetManager manager;
    Recorder recorder;
};

} // namespace control_test
