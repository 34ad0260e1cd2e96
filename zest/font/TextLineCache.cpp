/*
 * Stores laid-out lines and keeps a running total of their bytes. Keep stamps a new line with the
 * clock and adds its size, then Trim drops the least recently used until both bounds hold. A
 * stored line that grows must be reported through Grew, so that what its removal subtracts equals
 * what was added.
 */
#include "zest/font/TextLineCache.h"

namespace Zest
{

size_t TextLine::Bytes() const
{
    size_t bytes = sizeof(*this) + areas.capacity() * sizeof(Rect) + inkVersions.capacity() * sizeof(int64_t);
    for (const Run& run : runs)
        bytes += sizeof(Run) + run.blits.capacity() * sizeof(ImageBlit) + (run.line ? run.line->Bytes() : 0);
    return bytes;
}

TextLine* TextLineCache::Keep(uint64_t hash, std::u32string codes, const TextLineKey& key,
                              std::unique_ptr<TextLine> line)
{
    Entry entry;
    entry.hash = hash;
    entry.codes = std::move(codes);
    entry.key = key;
    entry.line = std::move(line);
    entry.bytes = entry.line->Bytes() + entry.codes.capacity() * sizeof(char32_t);
    entry.lastUse = ++mClock;
    mBytes += entry.bytes;
    // Taken before the move; the line itself stays at this address when its entry moves or the
    // vector grows.
    TextLine* kept = entry.line.get();
    mEntries.push_back(std::move(entry));
    Trim(kept);
    return kept;
}

void TextLineCache::Remove(const TextLine* line)
{
    for (auto it = mEntries.begin(); it != mEntries.end(); ++it)
        if (it->line.get() == line)
        {
            mBytes -= it->bytes;
            mEntries.erase(it);
            return;
        }
}

void TextLineCache::Grew(const TextLine* line)
{
    for (Entry& e : mEntries)
        if (e.line.get() == line)
        {
            const size_t bytes = line->Bytes() + e.codes.capacity() * sizeof(char32_t);
            mBytes = mBytes - e.bytes + bytes;
            e.bytes = bytes;
        }
    Trim(line);
}

void TextLineCache::Clear()
{
    mEntries.clear();
    mBytes = 0;
}

void TextLineCache::Trim(const TextLine* keep)
{
    // The last line stays even when it alone exceeds kMaxBytes, so a line other than keep is there
    // to drop.
    while (mEntries.size() > 1 && (mEntries.size() > kMaxLines || mBytes > kMaxBytes))
    {
        auto oldest = mEntries.end();
        for (auto it = mEntries.begin(); it != mEntries.end(); ++it)
            if (it->line.get() != keep && (oldest == mEntries.end() || it->lastUse < oldest->lastUse))
                oldest = it;
        mBytes -= oldest->bytes;
        mEntries.erase(oldest);
    }
}

} // namespace Zest
