#pragma once

namespace tavok::lumo
{

class Input;

// Gives the engine's events the converter's Input, through which they read the cursor and keys.
class BasicEvent
{
public:
    explicit BasicEvent(const Input* input) : input_(input) {}

    const Input& input() const { return *input_; }

private:
    const Input* input_; // not owned; outlives the event
};

} // namespace tavok::lumo
