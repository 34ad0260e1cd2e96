#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace platform
{

// The codec's input: three callbacks over the caller's file and the value passed to them.
struct J2kStream
{
    int (*seek)(void* user, long offset);             // from the start of the file; 0 on success
    int (*read)(void* buffer, int count, void* user); // bytes read
    void (*close)(void* user);
    void* user;
};

// One JPEG 2000 stream opened for decoding.
class J2kDecoder
{
public:
    virtual ~J2kDecoder() = default;
    // Width, height and component count; non-zero on failure.
    virtual int GetInfo(int* width, int* height, int* components) = 0;
    // Size of a resolution level (0 = full size); non-zero on failure.
    virtual int GetResolutionDimensions(int level, int* width, int* height) = 0;
    // Decodes into 0xAARRGGBB words, pitch bytes apart; non-zero on failure.
    virtual int Decode(uint32_t* pixels, size_t bufferSize, const char* options, int pitch) = 0;
};

// The JPEG 2000 codec library as the image reader loads it.
class J2kCodec
{
public:
    virtual ~J2kCodec() = default;
    // Whether the library offers an entry point of that name.
    virtual bool HasEntryPoint(const std::string& name) const = 0;
    // Version as 0xMMmm0000 (major, minor).
    virtual uint32_t GetVersion() const = 0;
    // Reads the stream and opens it; null when it is not JPEG 2000 or cannot be read.
    virtual std::unique_ptr<J2kDecoder> OpenCustom(const J2kStream& stream) = 0;
};

// The system's codec (over OpenJPEG), or null when none is available.
std::unique_ptr<J2kCodec> LoadJ2kCodec();

} // namespace platform
