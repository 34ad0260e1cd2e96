#pragma once

#include "tavok/object/PtrRefs.h"

#include <utility>

namespace tavok
{

// Sets a block's use count to 0 for as long as it lives (a count record is always written as 0)
// and restores it afterwards, also when the write throws.
class PtrRefsCountSaver
{
public:
    explicit PtrRefsCountSaver(PtrRefsData& counts) : counts_(counts), use_(std::exchange(counts.use, 0)) {}
    PtrRefsCountSaver(const PtrRefsCountSaver&) = delete;
    PtrRefsCountSaver& operator=(const PtrRefsCountSaver&) = delete;
    ~PtrRefsCountSaver() { counts_.use = use_; }

private:
    PtrRefsData& counts_;
    int32_t use_;
};

} // namespace tavok
