#pragma once

// The named stream primitives that records are written with; each is one of the stream
// operators under the name that record layouts refer to.

#include "tavok/io/PointerOperators.h"
#include "tavok/io/ValueOperators.h"

#include <cstring>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace tavok::io
{

// One 4-byte little-endian scalar: an int, an unsigned, an enumeration or a float's bits.
template <typename T>
requires(PlainValue<T> && sizeof(T) == 4) OStream& write_int(OStream& out, const T& value)
{
    return out << value;
}
template <typename T>
requires(PlainValue<T> && sizeof(T) == 4) IStream& read_int(IStream& in, T& value)
{
    return in >> value;
}

// The single 4-byte field of a one-field value type.
template <typename W>
requires(std::is_trivially_copyable_v<W> && sizeof(W) == 4) OStream& write_wrapped_int(OStream& out,
                                                                                       const W& value)
{
    out.write_value(value);
    return out;
}
template <typename W>
requires(std::is_trivially_copyable_v<W> && sizeof(W) == 4) IStream& read_wrapped_int(IStream& in, W& value)
{
    in.read_value(value);
    return in;
}

// One byte, 0 or 1 when written; any byte but 0 reads as true.
inline OStream& write_bool(OStream& out, bool value)
{
    return out << value;
}
inline IStream& read_bool(IStream& in, bool& value)
{
    return in >> value;
}

// Two 4-byte components (a point, a size or a two-float vector), x then y.
template <typename T>
requires(PlainValue<T> && sizeof(T) == 8) OStream& write_point2(OStream& out, const T& value)
{
    return out << value;
}
template <typename T>
requires(PlainValue<T> && sizeof(T) == 8) IStream& read_raw8(IStream& in, T& value)
{
    return in >> value;
}

// Narrow text: a 4-byte length and the bytes; a stored length of 0 or -1 reads as empty.
inline OStream& write_chars(OStream& out, const std::string& text)
{
    return out << text;
}
inline OStream& write_string(OStream& out, const std::string& text)
{
    return out << text;
}
inline IStream& read_string(IStream& in, std::string& text)
{
    return in >> text;
}
// Wide text: a 4-byte count of 16-bit units and the units.
inline OStream& write_wchars(OStream& out, const std::wstring& text)
{
    return out << text;
}
inline IStream& read_wstring(IStream& in, std::wstring& text)
{
    return in >> text;
}

// Containers of strings: a 4-byte count and the elements (a sequence may announce its real
// count with a leading -2).
inline OStream& write_string_vector(OStream& out, const std::vector<std::string>& items)
{
    return out << items;
}
inline IStream& read_string_vector(IStream& in, std::vector<std::string>& items)
{
    return in >> items;
}
inline OStream& write_string_list(OStream& out, const std::list<std::string>& items)
{
    return out << items;
}
inline IStream& read_string_list(IStream& in, std::list<std::string>& items)
{
    return in >> items;
}
inline OStream& write_string_set(OStream& out, const std::set<std::string>& items)
{
    return out << items;
}
inline IStream& read_string_set(IStream& in, std::set<std::string>& items)
{
    return in >> items;
}
template <typename V>
requires(PlainValue<V> && sizeof(V) == 4) OStream& write_string_int_map(OStream& out,
                                                                        const std::map<std::string, V>& items)
{
    return out << items;
}
template <typename V>
requires(PlainValue<V> && sizeof(V) == 4) IStream& read_string_int_map(IStream& in,
                                                                       std::map<std::string, V>& items)
{
    return in >> items;
}

// Shared pointers, alone or in a vector: one record per object per stream, one owner group when read.
template <typename T> OStream& write_shared_ptr(OStream& out, const std::shared_ptr<T>& pointer)
{
    return out << pointer;
}
template <typename T> IStream& read_shared_ptr(IStream& in, std::shared_ptr<T>& pointer)
{
    return in >> pointer;
}
template <typename T>
OStream& write_shared_ptr_vector(OStream& out, const std::vector<std::shared_ptr<T>>& items)
{
    return out << items;
}
template <typename T> IStream& read_shared_ptr_vector(IStream& in, std::vector<std::shared_ptr<T>>& items)
{
    return in >> items;
}

// A raw block of bytes with identity, and reading one back into storage from the factory.
inline OStream& write_buffer(OStream& out, const void* data, uint32_t size, const std::string& type_name,
                             bool untracked = false)
{
    out.write_buffer_object(data, size, type_name, untracked);
    return out;
}
inline IStream& read_ptr_object(IStream& in, void*& storage, AbstractFactory* factory)
{
    storage = in.read_buffer_object(factory);
    return in;
}

} // namespace tavok::io
