#pragma once

#include "tavok/object/VitalityRef.h"

namespace Zest
{
class Graphics;
} // namespace Zest

namespace tavok::lumo
{

class BasicScreen;
class Control;

// A transition that a screen plays when it is shown, or before it closes: the screen drives it
// one fixed step at a time while a full-screen effect control in front of everything draws it.
// The screen subclass that returns it owns it; one effect object can run any number of times.
class ScreenEffect
{
public:
    explicit ScreenEffect(BasicScreen& screen);
    // An effect that goes while it runs is forgotten by its screen, which shows itself again.
    virtual ~ScreenEffect();
    ScreenEffect(const ScreenEffect&) = delete;
    ScreenEffect& operator=(const ScreenEffect&) = delete;

    // Releases what start took.
    virtual void end() {}
    // Begins the effect.
    virtual void start() {}
    // One fixed step; true while the effect still runs.
    virtual bool update() { return false; }
    virtual void draw(Zest::Graphics*) {}

    // The screen, null once it was destroyed.
    BasicScreen* screen() const;
    // The control that shows the effect, null before the screen starts it and once it is gone.
    Control* control() const;
    void set_control(Control* control);
    void set_running(bool running) { running_ = running; }
    bool is_running() const { return running_; }

private:
    VitalityRef screen_;
    VitalityRef control_;
    bool running_ = false;
};

} // namespace tavok::lumo
