/*
 * Holds a message number and two parameters in a record that each object owns alone. Copying
 * clones the record, so the setters of one object never affect another. The declared copy
 * operations suppress the implicit moves: std::move copies too, record_ is never null, and the
 * accessors need no check.
 */
#pragma once

#include <cstdint>
#include <memory>

namespace tavok::lumo
{

// One queued window message with its two parameters, replayed at the next calculation step.
class WindowMessage
{
public:
    WindowMessage() : WindowMessage(0, 0, 0) {}
    WindowMessage(int32_t message, uint32_t wparam, int32_t lparam)
        : record_(std::make_unique<Record>(Record{message, wparam, lparam}))
    {
    }
    WindowMessage(const WindowMessage& other) : record_(std::make_unique<Record>(*other.record_)) {}
    // Writes into the existing record, so self-assignment is harmless.
    WindowMessage& operator=(const WindowMessage& other)
    {
        *record_ = *other.record_;
        return *this;
    }
    ~WindowMessage() = default;

    int32_t message() const { return record_->message; }
    uint32_t wparam() const { return record_->wparam; }
    int32_t lparam() const { return record_->lparam; }
    void message(int32_t value) { record_->message = value; }
    void wparam(uint32_t value) { record_->wparam = value; }
    void lparam(int32_t value) { record_->lparam = value; }

private:
    struct Record
    {
        int32_t message;
        uint32_t wparam;
        int32_t lparam;
    };
    std::unique_ptr<Record> record_;
};

} // namespace tavok::lumo
