/*
 * Converts a demo between its file image and the fields of DemoFile. Read loads the file and hands
 * the bytes to Parse, which steps a bounds-checked Reader through magic, version, seed, product
 * version, marker block, update total and command stream; Serialize appends the same sequence and
 * Write stores it. Field order and widths must therefore change in both together. Parse fills the
 * fields as it goes, so after a failure the ones already read hold the new file's values.
 */
#include "zest/demo/DemoFile.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace Zest
{

namespace
{

constexpr const char* kInvalid = "Invalid demo file.";
constexpr size_t kMaxProductVersion = 255;

// Little-endian fields of the file image; every read checks what is left.
class Reader
{
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    // pos_ moves only after a successful check, so it cannot pass the end and this subtraction
    // cannot wrap.
    size_t Left() const { return bytes_.size() - pos_; }

    bool Int32(int32_t* value)
    {
        if (Left() < 4)
            return false;
        // Built up unsigned, since a top byte of 0x80 or more would reach the sign bit of an int.
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<uint32_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += 4;
        *value = static_cast<int32_t>(v);
        return true;
    }

    bool UInt16(uint16_t* value)
    {
        if (Left() < 2)
            return false;
        *value = static_cast<uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
        pos_ += 2;
        return true;
    }

    // Gives a pointer into the image instead of a copy, so it is good only while the vector given
    // to the constructor lives unchanged.
    bool Bytes(size_t count, const uint8_t** start)
    {
        if (Left() < count)
            return false;
        *start = bytes_.data() + pos_;
        pos_ += count;
        return true;
    }

private:
    const std::vector<uint8_t>& bytes_;
    size_t pos_ = 0;
};

void PutInt32(std::vector<uint8_t>& out, uint32_t value)
{
    // Lowest byte first: kMagic, 0x42BEEF78, goes out as 78 EF BE 42.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

bool ParseMarkers(const uint8_t* block, int32_t length, std::vector<DemoMarker>* markers)
{
    Buffer buffer;
    buffer.SetData(block, length);
    const auto count = static_cast<int32_t>(buffer.ReadLong());
    markers->clear();
    // The count comes from the file, so the loop also ends with the block: a count of 3 over data
    // for two markers stops at 2, and the final comparison fails. A zero or negative count gives
    // an empty list.
    while (static_cast<int32_t>(markers->size()) < count && !buffer.AtEnd())
    {
        DemoMarker marker;
        marker.name = buffer.ReadString();
        marker.update = static_cast<int32_t>(buffer.ReadLong());
        markers->push_back(std::move(marker));
    }
    return static_cast<int32_t>(markers->size()) >= count;
}

} // namespace

bool DemoFile::Parse(const std::vector<uint8_t>& bytes, const std::string& expectedProductVersion,
                     std::string* error)
{
    Reader in(bytes);
    int32_t magic = 0;
    // Failures use the comma operator to set the text and then return false, so error must point
    // to a string.
    if (!in.Int32(&magic) || static_cast<uint32_t>(magic) != kMagic)
        return *error = kInvalid, false;
    uint16_t nameLength = 0;
    if (!in.Int32(&version) || !in.Int32(&seed) || !in.UInt16(&nameLength))
        return *error = kInvalid, false;
    // Longer product versions are cut; the rest of the field is still part of the file.
    const uint8_t* name = nullptr;
    if (!in.Bytes(nameLength, &name))
        return *error = kInvalid, false;
    productVersion.assign(reinterpret_cast<const char*>(name),
                          std::min<size_t>(nameLength, kMaxProductVersion));
    if (productVersion != expectedProductVersion)
        return *error = "This demo file appears to be for '" + productVersion + "'", false;

    markers.clear();
    // A version 1 image goes straight from the product version to the update total and leaves the
    // marker list empty.
    if (version > 1)
    {
        int32_t blockLength = 0;
        // A block that uses up all remaining bytes is refused too, as the update total has to
        // follow it. After this check the Bytes call below cannot fail.
        if (!in.Int32(&blockLength) || blockLength < 0 || static_cast<size_t>(blockLength) >= in.Left())
            return *error = kInvalid, false;
        const uint8_t* block = nullptr;
        in.Bytes(static_cast<size_t>(blockLength), &block);
        if (!ParseMarkers(block, blockLength, &markers))
            return *error = kInvalid, false;
    }
    if (!in.Int32(&totalUpdates) || in.Left() < 1)
        return *error = kInvalid, false;
    const uint8_t* rest = nullptr;
    const size_t restLength = in.Left();
    in.Bytes(restLength, &rest);
    // Cleared first because this object may still hold the commands of an earlier demo.
    stream.Clear();
    stream.WriteBytes(rest, static_cast<int>(restLength));
    stream.RewindRead();
    return true;
}

std::vector<uint8_t> DemoFile::Serialize() const
{
    std::vector<uint8_t> out;
    PutInt32(out, kMagic);
    // Writes kVersion, not the version member: a version 1 demo that was read gains a marker block
    // when saved.
    PutInt32(out, static_cast<uint32_t>(kVersion));
    PutInt32(out, static_cast<uint32_t>(seed));
    const size_t nameLength = std::min<size_t>(productVersion.size(), kMaxProductVersion);
    // These two bytes form the 16-bit length that Parse reads; with the cap of 255 the upper one
    // is 0.
    out.push_back(static_cast<uint8_t>(nameLength));
    out.push_back(0);
    out.insert(out.end(), productVersion.begin(),
               productVersion.begin() + static_cast<ptrdiff_t>(nameLength));

    Buffer block;
    block.WriteLong(static_cast<uint32_t>(markers.size()));
    for (const DemoMarker& marker : markers)
    {
        block.WriteString(marker.name);
        block.WriteLong(static_cast<uint32_t>(marker.update));
    }
    PutInt32(out, static_cast<uint32_t>(block.GetDataLength()));
    if (block.GetData())
        out.insert(out.end(), block.GetData(), block.GetData() + block.GetDataLength());

    PutInt32(out, static_cast<uint32_t>(totalUpdates));
    // GetDataLength rounds up to whole bytes: a stream of 13 bits takes 2, and the padding bits
    // come back as part of the stream.
    if (stream.GetData())
        out.insert(out.end(), stream.GetData(), stream.GetData() + stream.GetDataLength());
    return out;
}

bool DemoFile::Read(const std::string& path, const std::string& expectedProductVersion, std::string* error)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return *error = "Demo file not found: " + path, false;
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                     std::istreambuf_iterator<char>());
    return Parse(bytes, expectedProductVersion, error);
}

bool DemoFile::Write(const std::string& path, std::string* error) const
{
    const std::vector<uint8_t> bytes = Serialize();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the test comes after it. A failed open shows up
    // here too, since writing to an unopened stream sets its error state.
    file.close();
    if (!file)
        return *error = "Can't write demo file " + path, false;
    return true;
}

} // namespace Zest
