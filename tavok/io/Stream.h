#pragma once

#include <cstdint>
#include <memory>
#include <streambuf>
#include <string>

namespace tavok
{
class ErrorInfo;
}

namespace tavok::io
{

class Registry;
namespace stream
{
class BoostRegistry;
}

// What both stream directions share: the buffer, the per-stream registries, the state bits and
// the exception mask. Every failure is a state change; the mask decides which ones throw.
class Stream
{
public:
    static constexpr uint32_t bad_bit = 1;   // no buffer, or an exception passed through
    static constexpr uint32_t short_bit = 2; // fewer bytes moved than asked
    static constexpr uint32_t fail_bit = 4;  // an operation failed
    static constexpr uint32_t skip_bit = 8;  // an object was skipped, or a length not filled in
    static constexpr uint32_t default_exceptions = bad_bit | fail_bit | skip_bit;

    static constexpr uint32_t lengths_flag = 2; // object records carry their body length

    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    virtual ~Stream();

    // The stream's own name: empty in every stream of this program.
    virtual const std::string& name() const;

    // Binds a buffer (not owned) and a registry (not owned, may be null).
    void init(std::streambuf* buffer, Registry* registry = nullptr);

    uint32_t state() const { return state_; }
    // No bit but skip_bit: reading and writing go on after a skipped object.
    bool good() const { return (state_ & ~skip_bit) == 0; }
    bool ok() const { return (state_ & fail_bit) == 0; }
    explicit operator bool() const { return ok(); }
    // ORs the bits in (with bad_bit when there is no buffer) and throws Failure when the
    // state meets the exception mask; error describes the failure, null for "i/o error".
    void setstate(uint32_t bits, const ErrorInfo* error = nullptr);

    uint32_t exceptions() const { return exceptions_; }
    void exceptions(uint32_t mask) { exceptions_ = mask; }
    uint32_t flags() const { return flags_; }

    // Replaces the registry (deleting an owned one); the new one is not owned.
    void set_registry(Registry* registry);
    Registry* registry() const { return registry_; }
    // Installs an owned current-layout registry.
    void create_default_registry();
    // The pairing of shared pointers with engine pointers, created on first use.
    stream::BoostRegistry& boost_registry();

    // Before a file is opened: state 0 (bad_bit without buffer), checked against the old mask,
    // then against the new one; records carry lengths again.
    void clear_for_open(uint32_t exceptions);

    // Forgets every identity and type id of this stream.
    virtual void reset();

    std::streambuf* buffer() const { return buffer_; }

    // Throws Failure for the error (null: "i/o error"), described by this stream.
    [[noreturn]] void throw_failure_(const ErrorInfo* error) const;

protected:
    Stream();

    // Takes ownership of a registry and installs it.
    void adopt_registry(std::unique_ptr<Registry> registry);
    // Runs a transfer with the buffer; an exception passing through marks the stream bad.
    template <typename F> auto guarded(F&& transfer)
    {
        try
        {
            return transfer();
        }
        catch (...)
        {
            state_ |= bad_bit | fail_bit;
            throw;
        }
    }
    // Marks the stream without throwing (an exception is already on its way).
    void mark(uint32_t bits) { state_ |= bits; }
    void set_flags(uint32_t flags) { flags_ = flags; }
    void set_state_quietly(uint32_t state) { state_ = state; }
    // Leaves the device empty, so failures are described by the buffer's class name.
    void forget_device() { device_ = nullptr; }

private:
    std::string describe() const;

    std::streambuf* buffer_ = nullptr;
    std::streambuf* device_ = nullptr;
    Registry* registry_ = nullptr;
    std::unique_ptr<Registry> owned_registry_;
    uint32_t state_ = bad_bit;
    uint32_t exceptions_ = default_exceptions;
    uint32_t flags_ = lengths_flag;
    std::unique_ptr<stream::BoostRegistry> boost_registry_;
};

} // namespace tavok::io
