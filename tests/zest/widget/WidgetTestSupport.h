/*
 * Provides a widget that records the calls made on it, for tests that compare call sequences.
 * Several widgets can share one log owned by the test, which puts their events into a single
 * order. Hooks let a test run its own code inside Update and Draw, and Order() reads back how a
 * container has sorted its children.
 */
#pragma once

#include "zest/widget/Widget.h"
#include "zest/widget/WidgetManager.h"

#include <functional>
#include <string>
#include <vector>

namespace widget_test
{

// A widget that writes every call it receives into a shared log as "name:event".
class LogWidget : public Zest::Widget
{
public:
    // The log is kept by reference and must outlive the widget.
    LogWidget(std::vector<std::string>& log, std::string name, int x = 0, int y = 0, int w = 10, int h = 10,
              int z = 0)
        : log_(log), name_(std::move(name))
    {
        mX = x;
        mY = y;
        mWidth = w;
        mHeight = h;
        mZOrder = z;
    }

    void Update() override
    {
        Widget::Update();
        Note("update");
        // The hook runs after the note, so events it causes are logged behind "update".
        if (onUpdate)
            onUpdate();
    }
    void Draw(Zest::Graphics*) override
    {
        Note("draw");
        if (onDraw)
            onDraw();
    }
    void MouseEnter() override { Note("enter"); }
    void MouseLeave() override { Note("leave"); }
    void MouseMove(int x, int y) override { Note("move " + Pos(x, y)); }
    void MouseDrag(int x, int y) override { Note("drag " + Pos(x, y)); }
    void MouseDown(int x, int y, int code) override
    {
        Note("down " + std::to_string(code) + " " + Pos(x, y));
    }
    void MouseUp(int x, int y, int code) override { Note("up " + std::to_string(code) + " " + Pos(x, y)); }
    void MouseWheel(int delta) override { Note("wheel " + std::to_string(delta)); }
    void KeyDown(int key) override
    {
        // Noted before the base class acts, so events that the base causes come later in the log.
        Note("keydown " + std::to_string(key));
        Widget::KeyDown(key);
    }
    void KeyUp(int key) override { Note("keyup " + std::to_string(key)); }
    void KeyChar(wchar_t ch) override { Note("char " + std::to_string(static_cast<int>(ch))); }
    void GotFocus() override
    {
        Widget::GotFocus();
        Note("gotfocus");
    }
    void LostFocus() override
    {
        Widget::LostFocus();
        Note("lostfocus");
    }
    // Writes nothing to the log; refuseHits makes the widget miss at points inside its area too.
    bool HitTest(int x, int y) override { return refuseHits ? false : Widget::HitTest(x, y); }

    std::function<void()> onUpdate;
    std::function<void()> onDraw;
    bool refuseHits = false;
    const std::string& name() const { return name_; }

private:
    static std::string Pos(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
    void Note(const std::string& event) { log_.push_back(name_ + ":" + event); }

    std::vector<std::string>& log_;
    std::string name_;
};

// The names of a container's children, bottom first.
inline std::vector<std::string> Order(const Zest::WidgetContainer& container)
{
    std::vector<std::string> names;
    // The cast is unchecked, so the container may hold nothing but LogWidgets.
    for (Zest::Widget* w : container.mWidgets)
        names.push_back(static_cast<LogWidget*>(w)->name());
    return names;
}

} // namespace widget_test
