/*
 * Keeps the state that both stream directions share and turns failures into exceptions. Operations
 * report through setstate(), which hands over to throw_failure_() when the state meets the mask.
 * Until init() binds a buffer, the state is bad_bit. registry_ is the pointer in use, while
 * owned_registry_ holds the same object only when the stream owns it.
 */
#include "tavok/io/Stream.h"

#include "tavok/error/ErrorInfo.h"
#include "tavok/error/ReportThrow.h"
#include "tavok/error/TypeName.h"
#include "tavok/fs/FileBuf.h"
#include "tavok/io/BoostRegistry.h"
#include "tavok/io/Failure.h"
#include "tavok/io/Registry2.h"

namespace tavok::io
{

Stream::Stream() = default;

Stream::~Stream() = default;

const std::string& Stream::name() const
{
    static const std::string empty;
    return empty;
}

void Stream::init(std::streambuf* buffer, Registry* registry)
{
    buffer_ = buffer;
    device_ = buffer;
    set_registry(registry);
    boost_registry_.reset();
    state_ = buffer ? 0 : bad_bit;
    exceptions_ = default_exceptions;
    flags_ = lengths_flag;
}

void Stream::setstate(uint32_t bits, const ErrorInfo* error)
{
    state_ |= bits | (buffer_ ? 0 : bad_bit);
    // The whole accumulated state is tested, not just the new bits, so an earlier masked failure
    // throws again here.
    if (state_ & exceptions_)
        throw_failure_(error);
}

void Stream::clear_for_open(uint32_t exceptions)
{
    state_ = buffer_ ? 0 : bad_bit;
    if (state_ & exceptions_)
        throw_failure_(nullptr);
    // A throw above leaves the old mask and flags in place; one from the check below leaves the
    // new mask installed.
    exceptions_ = exceptions;
    if (state_ & exceptions_)
        throw_failure_(nullptr);
    flags_ = lengths_flag;
}

void Stream::set_registry(Registry* registry)
{
    // Passing the owned registry again must not delete it, or registry_ would dangle.
    if (registry_ != registry)
        owned_registry_.reset();
    registry_ = registry;
}

void Stream::adopt_registry(std::unique_ptr<Registry> registry)
{
    owned_registry_ = std::move(registry);
    registry_ = owned_registry_.get();
}

void Stream::create_default_registry()
{
    adopt_registry(std::make_unique<Registry2>());
}

stream::BoostRegistry& Stream::boost_registry()
{
    if (!boost_registry_)
        boost_registry_ = std::make_unique<stream::BoostRegistry>();
    return *boost_registry_;
}

void Stream::reset()
{
    boost_registry_.reset();
    if (registry_)
        registry_->reset();
}

std::string Stream::describe() const
{
    if (const auto* device = dynamic_cast<const StreamBufEx*>(device_))
        return device->name();
    if (buffer_)
        return type_name(typeid(*buffer_));
    return name();
}

void Stream::throw_failure_(const ErrorInfo* error) const
{
    const TextualErrorInfo io_error("i/o error");
    const ErrorInfo& given = error ? *error : io_error;
    // The stream's description is added only when the error's text field is empty; the error
    // itself is chained beneath in both cases.
    const bool has_context = given.text && *given.text;
    const std::string context = has_context ? std::string() : describe();
    const ErrorInfo outer(has_context ? nullptr : context.c_str(), &given);
    throw_reported(SourceLocation{"stream", 75, "tavok::io::Stream::throw_failure_"}, Failure(outer));
}

} // namespace tavok::io
