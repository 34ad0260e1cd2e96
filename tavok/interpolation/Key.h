#pragma once

namespace tavok::g
{

enum class KeyKind
{
    linear,
    discrete
};

// A value at a time. Keys are ordered by time only.
template <typename T, KeyKind Kind> struct Key
{
    using value_type = T;

    T value{};
    float time = 0;

    friend bool operator<(const Key& a, const Key& b) { return a.time < b.time; }
};

template <typename T> using LinearKey = Key<T, KeyKind::linear>;
template <typename T> using DiscreteKey = Key<T, KeyKind::discrete>;

} // namespace tavok::g
