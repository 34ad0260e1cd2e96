/*
 * Changes a stack of screens through a queue: a request calls hooks and is appended, and calculate
 * later takes the requests out and pushes or pops. Around each change the screens being left and
 * entered get their hooks and active flag, and the owner hears of it through its virtual hooks.
 * Stack entries are plain pointers that can be null, since a destroyed screen blanks its slot, so
 * code that takes an entry checks it first.
 */
#include "tavok/screens/ScreenSystem.h"

#include "tavok/diag/ProfileScope.h"
#include "tavok/error/Exception.h"
#include "tavok/screens/Screen.h"

#include <algorithm>
#include <vector>

namespace tavok::screens
{

namespace
{
// Request kinds; 2 and 4 are reserved and never queued.
enum Kind : int
{
    push_kind = 0,
    modal_push_kind = 1,
    pop_kind = 3,
    pop_all_kind = 5,
};

struct Request
{
    int kind;
    Screen* screen;
};
} // namespace

struct ScreenSystem_Impl_
{
    ScreenSystem& owner;
    std::vector<Screen*> stack;
    std::vector<Request> queue;

    Screen* top() const { return stack.empty() ? nullptr : stack.back(); }

    void queue_request(int kind, Screen* screen)
    {
        queue.push_back(Request{kind, screen});
        if (Screen* t = top(); t && !t->is_modal())
            t->on_cover_requested();
        // The hook above may have changed the stack.
        if (Screen* t = top())
            t->on_command_queued();
    }

    void carry_out(const Request& request)
    {
        switch (request.kind)
        {
        case push_kind:
        case modal_push_kind:
            push(request.screen, request.kind == modal_push_kind);
            break;
        case pop_kind:
            pop();
            break;
        case pop_all_kind:
            // Each pop enters the screen below, so with A, B the screen A is entered and activated
            // before it leaves in turn.
            while (!stack.empty())
                pop();
            break;
        default:
            throw_exception("NOT IMPLEMENTED");
        }
    }

    void push(Screen* screen, bool modal)
    {
        if (Screen* old = top())
        {
            // A modal screen leaves the one below active, so calculate goes on running both.
            if (!modal)
                old->deactivate();
            old->on_leave();
        }
        // A screen already in the stack moves to the top instead of being listed twice: pushing A
        // onto A, B gives B, A.
        std::erase(stack, screen);
        if (modal)
            screen->mark_modal();
        stack.push_back(screen);
        if (modal)
            owner.on_push_modal_screen(screen);
        else
            owner.on_push_screen(screen);
        screen->on_enter();
        screen->set_active(true);
    }

    void pop()
    {
        // Null slots directly under the popped entry go with it.
        while (!stack.empty())
        {
            // With A, null, B the first round removes B, the second removes the null slot, and A
            // is then entered and activated.
            if (Screen* leaving = top())
            {
                leaving->deactivate();
                leaving->on_leave();
            }
            owner.on_pop_screen();
            stack.pop_back();
            if (stack.empty())
                return;
            if (Screen* next = top())
            {
                next->on_enter();
                next->set_active(true);
                return;
            }
        }
    }
};

ScreenSystem::ScreenSystem() : impl_(std::make_unique<ScreenSystem_Impl_>(ScreenSystem_Impl_{*this, {}, {}}))
{
}

ScreenSystem::~ScreenSystem() = default;

void ScreenSystem::push_screen(Screen* screen)
{
    on_push_screen_requested(screen);
    impl_->queue_request(push_kind, screen);
}

void ScreenSystem::push_modal_screen(Screen* screen)
{
    on_push_modal_screen_requested(screen);
    impl_->queue_request(modal_push_kind, screen);
}

void ScreenSystem::pop_screen()
{
    on_pop_screen_requested();
    impl_->queue_request(pop_kind, nullptr);
}

void ScreenSystem::pop_all_screens()
{
    // Goes straight to the queue, so unlike the other requests it skips on_cover_requested and has
    // no requested hook of its own.
    impl_->queue.push_back(Request{pop_all_kind, nullptr});
    if (Screen* top = impl_->top())
        top->on_command_queued();
}

void ScreenSystem::queue_command(int kind, Screen* screen)
{
    impl_->queue_request(kind, screen);
}

void ScreenSystem::calculate()
{
    ProfileScope scope("screens::ScreenSystem::calculate()");
    while (!impl_->queue.empty())
    {
        // Swapping the batch out first lets hooks queue new requests without disturbing the vector
        // being iterated; the outer loop then takes those up in the same call.
        std::vector<Request> requests;
        requests.swap(impl_->queue);
        for (const Request& request : requests)
            impl_->carry_out(request);
    }
    on_calculate();
    // By index: a screen's calculation may leave a null slot behind (a screen destroyed).
    for (size_t i = 0; i < impl_->stack.size(); ++i)
        if (Screen* screen = impl_->stack[i]; screen && screen->is_active())
            screen->on_calculate();
}

Screen* ScreenSystem::top_screen() const
{
    return impl_->top();
}

bool ScreenSystem::contains_screen(const Screen* screen) const
{
    return std::find(impl_->stack.begin(), impl_->stack.end(), screen) != impl_->stack.end();
}

bool ScreenSystem::is_empty() const
{
    return impl_->stack.empty();
}

bool ScreenSystem::no_pending_commands() const
{
    return impl_->queue.empty();
}

void ScreenSystem::forget_screen(Screen* screen)
{
    auto& stack = impl_->stack;
    const bool pop_queued = std::any_of(
        impl_->queue.begin(), impl_->queue.end(),
        [](const Request& r) { return r.kind == pop_kind || r.kind == 4 || r.kind == pop_all_kind; });
    // The pop is queued while the screen still has its slot; when calculate reaches it, pop
    // removes the null entry and activates the screen below.
    if (screen == impl_->top() && screen->is_active() && !pop_queued)
        pop_screen();
    const auto it = std::find(stack.begin(), stack.end(), screen);
    // Blanked, not erased, so the indices calculate is walking keep their meaning.
    if (it != stack.end())
        *it = nullptr;
}

} // namespace tavok::screens
