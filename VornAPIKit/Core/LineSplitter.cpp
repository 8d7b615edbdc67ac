#include "VornAPIKit/Core/LineSplitter.h"

#include "VornAPIKit/Core/HugePages.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace VornAPIKit {

namespace {

// Past this many characters (1 MiB) a line's string asks for huge pages: for one event of tens of
// megabytes the page faults of its fresh memory, not the decoding, were the read's cost.
constexpr qsizetype hugePageAdviceSize = 512 * 1024;
// Past the same size a line's string grows eightfold rather than twofold. Reserved but unwritten
// memory costs nothing, while each move writes the line so far onto fresh pages: doubling writes a
// huge line about twice over, growing eightfold about 1.14 times. The finished line gives back
// what it did not use.
constexpr qsizetype largeGrowth = 8;

// The length of a UTF-8 sequence by its first byte (one for a byte that cannot start one).
qsizetype sequenceLength(unsigned char lead)
{
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
}

bool isContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// How many bytes at the end of `bytes` begin a character that goes on past them.
qsizetype cutCharacterLength(const char *bytes, qsizetype size)
{
    for (qsizetype back = 1; back <= std::min<qsizetype>(3, size); ++back) {
        if (isContinuation(bytes[size - back]))
            continue; // its lead is further back
        return sequenceLength(static_cast<unsigned char>(bytes[size - back])) > back ? back : 0;
    }
    return 0;
}

} // namespace

// Qt's UTF-8 decoding replaces each byte of an ill-formed sequence on its own and starts afresh at
// the next byte, at the end of the input as well as inside it. So cutting the bytes anywhere but
// inside a character that could still be whole decodes them exactly as a single call would, and
// only such a cut character needs carrying from one read to the next.
void LineSplitter::decodeOnto(const char *bytes, qsizetype size)
{
    if (size <= 0)
        return;
    const qsizetype used = pending_.size();
    // One UTF-8 byte gives at most one UTF-16 unit.
    const qsizetype needed = used + size;
    if (needed > pending_.capacity()) {
        // Grows geometrically, so that a line arriving in many reads is moved a bounded number of
        // times; never past what the longest line allowed can take.
        const qsizetype factor = pending_.capacity() >= hugePageAdviceSize / 2 ? largeGrowth : 2;
        const qsizetype ceiling = maximumLineSize_ < std::numeric_limits<qsizetype>::max() / 2 ? maximumLineSize_ + 8
                                                                                               : maximumLineSize_;
        const qsizetype capacity = std::max(needed, std::min(factor * pending_.capacity(), ceiling));
        if (capacity < hugePageAdviceSize) {
            pending_.reserve(capacity);
        } else {
            // The advice must come before the first write, so the move is ours rather than realloc's.
            QString larger;
            larger.reserve(capacity);
            adviseHugePages(larger.data(), std::size_t(larger.capacity()) * sizeof(QChar));
            larger.append(pending_.constData(), used);
            pending_ = std::move(larger);
        }
    }
    pending_.resize(needed);
    // A byte order mark opening the line is dropped, as QString::fromUtf8 drops it; one inside stays.
    QStringDecoder &decoder = decodedAny_ ? innerDecoder_ : firstDecoder_;
    QChar *end = decoder.appendToBuffer(pending_.data() + used, QByteArrayView(bytes, size));
    pending_.truncate(end - pending_.constData());
    decodedAny_ = true;
}

void LineSplitter::appendPending(const char *bytes, qsizetype size, bool lineEnds)
{
    pendingBytes_ += size;
    if (carrySize_ > 0) {
        // The cut character takes its continuation bytes from the front of this read.
        const qsizetype wanted = sequenceLength(static_cast<unsigned char>(carry_[0])) - carrySize_;
        qsizetype taken = 0;
        while (taken < wanted && taken < size && isContinuation(bytes[taken]))
            carry_[carrySize_++] = bytes[taken++];
        bytes += taken;
        size -= taken;
        if (taken == wanted || size > 0 || lineEnds) {
            // Whole, or cut short for good by a byte that cannot continue it.
            decodeOnto(carry_, carrySize_);
            carrySize_ = 0;
        } else {
            return; // still waiting for the rest
        }
    }
    const qsizetype cut = lineEnds ? 0 : cutCharacterLength(bytes, size);
    decodeOnto(bytes, size - cut);
    std::memcpy(carry_, bytes + size - cut, std::size_t(cut));
    carrySize_ = cut;
}

QString LineSplitter::takePending(const char *bytes, qsizetype size)
{
    appendPending(bytes, size, true);
    if (size > 0) {
        // The line feed was decoded along, then goes, with a carriage return before it.
        pending_.chop(1);
        if (pending_.endsWith(u'\r'))
            pending_.chop(1);
    }
    QString line = std::move(pending_);
    pending_ = QString();
    if (line.capacity() >= hugePageAdviceSize && line.capacity() > 2 * line.size())
        line.squeeze(); // shrinks in place: the unwritten tail goes back unseen
    pendingBytes_ = 0;
    carrySize_ = 0;
    decodedAny_ = false;
    return line;
}

void LineSplitter::overflow()
{
    overflowed_ = true;
    pending_ = QString();
    pendingBytes_ = 0;
    carrySize_ = 0;
    decodedAny_ = false;
}

} // namespace VornAPIKit
