#pragma once

#include "tavok/io/IStream.h"
#include "tavok/io/OStream.h"
#include "tavok/math/Dimensions2.h"
#include "tavok/math/Matrix4.h"
#include "tavok/math/Quaternion.h"
#include "tavok/math/Vector2.h"
#include "tavok/math/Vector3.h"
#include "tavok/math/Vector4.h"

#include <list>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace tavok::io
{

// Types written as their raw little-endian bytes: numbers and enumerations of at most four
// bytes (never long or size_t), and the math value types in their component order.
template <typename T>
struct IsPlainValue : std::bool_constant<(std::is_arithmetic_v<T> || std::is_enum_v<T>)&&sizeof(T) <= 4>
{
};
template <typename T> struct IsPlainValue<math::Point2<T>> : IsPlainValue<T>
{
};
template <typename T> struct IsPlainValue<math::Vector2<T>> : IsPlainValue<T>
{
};
template <typename T> struct IsPlainValue<math::Dimensions2<T>> : IsPlainValue<T>
{
};
template <> struct IsPlainValue<math::Vector3<float>> : std::true_type
{
};
template <> struct IsPlainValue<math::Vector4> : std::true_type
{
};
template <> struct IsPlainValue<math::Quaternion<float>> : std::true_type
{
};
template <> struct IsPlainValue<math::Matrix4<float>> : std::true_type
{
};

template <typename T>
concept PlainValue = IsPlainValue<T>::value;

template <PlainValue T> OStream& operator<<(OStream& out, const T& value)
{
    out.write_value(value);
    return out;
}

template <PlainValue T> IStream& operator>>(IStream& in, T& value)
{
    if constexpr (std::is_same_v<T, bool>)
    {
        // Any byte but 0 is true; copying a byte other than 0 or 1 into a bool is undefined.
        uint8_t byte = 0;
        in.read_value(byte);
        value = byte != 0;
    }
    else
    {
        in.read_value(value);
    }
    return in;
}

// Strings: a 4-byte count, then the bytes (narrow) or 16-bit units (wide, UTF-16LE).
// Readers also take the count 0xFFFFFFFF as an empty string.
OStream& operator<<(OStream& out, const std::string& text);
IStream& operator>>(IStream& in, std::string& text);
OStream& operator<<(OStream& out, const std::wstring& text);
IStream& operator>>(IStream& in, std::wstring& text);
inline OStream& operator<<(OStream& out, const char* text)
{
    return out << std::string(text ? text : "");
}

namespace detail
{
// The marker that may stand before the real count of a sequence.
inline constexpr uint32_t sequence_marker = 0xFFFFFFFE;

// Writes the count of a container, failing the stream when it does not fit the format.
bool write_count(OStream& out, std::size_t count);
// Reads a count; checks it against what remains (every element takes at least one byte).
bool read_count(IStream& in, uint32_t& count, bool allow_marker);

template <typename Container> OStream& write_elements(OStream& out, const Container& items)
{
    if (!write_count(out, items.size()))
        return out;
    for (const auto& item : items)
    {
        out << item;
        if (!out.ok())
            break;
    }
    return out;
}

template <typename Sequence> IStream& read_sequence(IStream& in, Sequence& items)
{
    items.clear();
    uint32_t count = 0;
    if (!read_count(in, count, true))
        return in;
    if constexpr (requires { items.reserve(count); })
        items.reserve(count);
    // Like the writer's reader: a failure midway leaves the remaining elements default.
    for (uint32_t i = 0; i < count; ++i)
        in >> items.emplace_back();
    return in;
}
} // namespace detail

template <typename T, typename A> OStream& operator<<(OStream& out, const std::vector<T, A>& items)
{
    return detail::write_elements(out, items);
}
template <typename T, typename A> IStream& operator>>(IStream& in, std::vector<T, A>& items)
{
    return detail::read_sequence(in, items);
}
template <typename T, typename A> OStream& operator<<(OStream& out, const std::list<T, A>& items)
{
    return detail::write_elements(out, items);
}
template <typename T, typename A> IStream& operator>>(IStream& in, std::list<T, A>& items)
{
    return detail::read_sequence(in, items);
}

template <typename T, typename C, typename A>
OStream& operator<<(OStream& out, const std::set<T, C, A>& items)
{
    return detail::write_elements(out, items);
}
template <typename T, typename C, typename A> IStream& operator>>(IStream& in, std::set<T, C, A>& items)
{
    items.clear();
    uint32_t count = 0;
    if (!detail::read_count(in, count, false))
        return in;
    for (uint32_t i = 0; i < count; ++i)
    {
        T item{};
        if (!(in >> item).ok())
            break;
        items.insert(std::move(item));
    }
    return in;
}

template <typename K, typename V, typename C, typename A>
OStream& operator<<(OStream& out, const std::map<K, V, C, A>& items)
{
    if (!detail::write_count(out, items.size()))
        return out;
    for (const auto& [key, value] : items)
    {
        out << key << value;
        if (!out.ok())
            break;
    }
    return out;
}
template <typename K, typename V, typename C, typename A>
IStream& operator>>(IStream& in, std::map<K, V, C, A>& items)
{
    items.clear();
    uint32_t count = 0;
    if (!detail::read_count(in, count, false))
        return in;
    for (uint32_t i = 0; i < count; ++i)
    {
        K key{};
        if (!(in >> key).ok())
            break;
        V value{};
        if (!(in >> value).ok())
            break;
        items[std::move(key)] = std::move(value); // a later duplicate key wins
    }
    return in;
}

} // namespace tavok::io
