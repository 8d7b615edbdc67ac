#include "VornAPIKit/Core/ByteArena.h"

#include <algorithm>
#include <cstring>

namespace VornAPIKit {

namespace {

constexpr qsizetype largestBlock = 64 * 1024;

} // namespace

QByteArray ByteArena::copy(QByteArrayView bytes)
{
    if (bytes.size() > largestCopy)
        return bytes.toByteArray();
    // Every copy ends with the terminating zero a QByteArray's data has.
    const qsizetype needed = bytes.size() + 1;
    if (block_.isNull() || needed > block_.capacity() - used_)
        startBlock(needed);
    // The block is shared with its copies: it is written through its data pointer, never
    // detached. Each copy has bytes of its own, which nothing else writes while the block is ours.
    QByteArray::DataPointer &block = block_.data_ptr();
    char *start = block.data() + used_;
    if (!bytes.isEmpty())
        std::memcpy(start, bytes.data(), size_t(bytes.size()));
    start[bytes.size()] = '\0';
    used_ += needed;
    block.d_ptr()->ref();
    return QByteArray(QByteArray::DataPointer(block.d_ptr(), start, bytes.size()));
}

void ByteArena::startBlock(qsizetype needed)
{
    // Blocks grow from 4 KiB, so an answer of a few events does not hold a large one.
    QByteArray block;
    block.reserve(std::max(nextBlockSize_, needed));
    nextBlockSize_ = std::min(2 * nextBlockSize_, largestBlock);
    block_ = std::move(block);
    used_ = 0;
}

} // namespace VornAPIKit
