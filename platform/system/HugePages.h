#pragma once

#include <cstddef>

namespace platform
{

// The size of a huge page, and the size from which a buffer is worth one of its own: first
// touching a fresh page costs a fault, dear on a virtual machine, and a huge page takes one fault
// per 2 MiB instead of one per 4 KiB.
inline constexpr size_t kHugePage = size_t{2} << 20;
inline constexpr size_t kHugeFrom = size_t{1} << 20;

// Memory that std::free releases, like malloc's (zeroed when asked, like calloc's). A block of
// kHugeFrom bytes or more starts on a huge page's boundary and asks for huge pages. Null when
// the system refuses.
void* allocate_block(size_t size, bool zeroed);

} // namespace platform
