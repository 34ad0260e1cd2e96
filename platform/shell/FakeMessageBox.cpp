/*
 * Records each request instead of showing it and gives the queued answers in order, then
 * default_answer() once none are left.
 */
#include "platform/shell/MessageBox.h"

namespace platform
{

MessageBoxResult FakeMessageBox::show(const MessageBoxRequest& request)
{
    shown.push_back(request);
    if (answers.empty())
        return {default_answer(request), true};
    const MessageAnswer answer = answers.front();
    answers.erase(answers.begin());
    return {answer, true};
}

} // namespace platform
