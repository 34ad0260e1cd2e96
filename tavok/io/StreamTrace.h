#pragma once

#include <string>

namespace tavok::io
{

// The object streams' trace lines: one per record written, on a channel of its own whose
// stream has no file, so that they cost a filter test and reach nothing.
void trace_reference();
void trace_object_begin(const std::string& type_name);
void trace_object_end();

} // namespace tavok::io
