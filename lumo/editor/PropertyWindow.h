#pragma once

namespace tavok::lumo
{

// The bridge to the external property window. That window's library does not exist on this
// platform: show is answered as not available and the window stays hidden.
class PropertyWindow
{
public:
    // The bridge, made on first use.
    static PropertyWindow& instance();
    // Destroys the bridge; the next instance makes a new one.
    static void release();

    void show();
    void hide() { shown_ = false; }
    bool is_shown() const { return shown_; }

private:
    bool shown_ = false;
};

} // namespace tavok::lumo
