#pragma once

#include <exception>

namespace tavok
{

// Answers of report_error.
constexpr int report_answer_ok = 0;
constexpr int report_answer_cancel = 1; // also Abort
constexpr int report_answer_retry = 2;
constexpr int report_answer_ignore = 4;

// Shows a modal error box with the text, the recent lines of the log and the extra text.
// buttons: 3 Retry and Cancel, 7 Abort, Retry and Ignore (Retry default), else OK. The owner
// window is not used: boxes are modal to the whole program. Never throws. Headless, the box goes
// to the log and standard error and answers its default.
int report_error(const char* text, const char* caption, int buttons = 0, void* owner = nullptr,
                 const char* extra = nullptr);

// report_error with the exception's message as text and its type name as caption.
int report_exception(const std::exception& exception, int buttons = 0, void* owner = nullptr,
                     const char* extra = nullptr);

} // namespace tavok
