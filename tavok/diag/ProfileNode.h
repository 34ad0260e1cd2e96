#pragma once

#include <cstdint>
#include <map>
#include <memory>

namespace tavok
{
class ProfileScope;

// One label at one place in a thread's nesting of profiling scopes.
struct ProfileNode
{
    // Children by the address of their label: no string compare per scope, so two copies of
    // one text make two siblings.
    std::map<const char*, std::unique_ptr<ProfileNode>> children;
    uint64_t total = 0;    // ticks inside the scope, children included
    uint64_t overhead = 0; // ticks the profiler spent entering and leaving it
    int32_t count = 0;     // times entered
    bool always_show = false;
    bool always_descend = false;
    ProfileScope* active_scope = nullptr;

    // The child for a label, created empty when missing.
    ProfileNode& child(const char* label);
};

// A thread's tree and its innermost open scope.
struct ProfileThread
{
    ProfileScope* innermost = nullptr;
    ProfileNode root;
};

} // namespace tavok
