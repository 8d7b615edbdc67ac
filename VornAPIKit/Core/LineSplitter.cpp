#include "VornAPIKit/Core/LineSplitter.h"

#include "VornAPIKit/Core/HugePages.h"

#include <algorithm>
#include <limits>

namespace VornAPIKit {

namespace {

// Past this size (1 MiB) a line's buffer asks for huge pages: for one event of tens of megabytes
// the page faults of its fresh memory, not the copying, were the read's cost.
constexpr qsizetype hugePageAdviceSize = 1024 * 1024;
// Past the same size a line's buffer grows eightfold rather than twofold. Reserved but unwritten
// memory costs nothing, while each move writes the line so far onto fresh pages: doubling writes a
// huge line about twice over, growing eightfold about 1.14 times. The finished line gives back
// what it did not use.
constexpr qsizetype largeGrowth = 8;

} // namespace

void LineSplitter::reserveFor(qsizetype needed)
{
    if (needed <= pending_.capacity())
        return;
    // Grows geometrically, so that a line arriving in many reads is moved a bounded number of
    // times; never past what the longest line allowed can take.
    const qsizetype factor = pending_.capacity() >= hugePageAdviceSize / 2 ? largeGrowth : 2;
    const qsizetype ceiling = maximumLineSize_ < std::numeric_limits<qsizetype>::max() / 2 ? maximumLineSize_ + 8
                                                                                           : maximumLineSize_;
    const qsizetype capacity = std::max(needed, std::min(factor * pending_.capacity(), ceiling));
    if (capacity < hugePageAdviceSize) {
        pending_.reserve(capacity);
        return;
    }
    // The advice must come before the first write, so the move is ours rather than realloc's.
    QByteArray larger;
    larger.reserve(capacity);
    adviseHugePages(larger.data(), std::size_t(larger.capacity()));
    larger.append(pending_);
    pending_ = std::move(larger);
}

void LineSplitter::appendPending(const char *bytes, qsizetype size)
{
    if (size <= 0)
        return;
    reserveFor(pending_.size() + size);
    pending_.append(bytes, size);
}

QByteArray LineSplitter::takePending(bool ended)
{
    QByteArray line = std::move(pending_);
    pending_ = QByteArray();
    if (ended && line.endsWith('\r'))
        line.chop(1);
    if (line.capacity() >= hugePageAdviceSize && line.capacity() > 2 * line.size())
        line.squeeze(); // shrinks in place: the unwritten tail goes back unseen
    return line;
}

void LineSplitter::overflow()
{
    overflowed_ = true;
    pending_ = QByteArray();
}

} // namespace VornAPIKit
