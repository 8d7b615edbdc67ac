#include "VornAPIKit/Core/ByteArena.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace VornAPIKit {

namespace {

constexpr qsizetype largestBlock = 64 * 1024;

// The library's copy, not one the compiler writes in line: knowing a copy is at most
// `largestCopy` bytes, it chose a string instruction whose start-up costs more than a short copy.
[[gnu::noinline]] void copyBytes(char *into, const char *from, std::size_t count) { std::memcpy(into, from, count); }

} // namespace

void ByteArena::copy(QByteArrayView bytes, QByteArray &into)
{
    if (bytes.size() > largestCopy) {
        into = bytes.toByteArray();
        return;
    }
    // Every copy ends with the terminating zero a QByteArray's data has.
    const qsizetype needed = bytes.size() + 1;
    if (block_.isNull() || needed > block_.capacity() - used_)
        startBlock(needed);
    // The block is shared with its copies: it is written through its data pointer, never
    // detached. Each copy has bytes of its own, which nothing else writes while the block is ours.
    QByteArray::DataPointer &block = block_.data_ptr();
    char *start = block.data() + used_;
    if (!bytes.isEmpty())
        copyBytes(start, bytes.data(), std::size_t(bytes.size()));
    start[bytes.size()] = '\0';
    used_ += needed;
    --unclaimed_;
    QByteArray::DataPointer copy(block.d_ptr(), start, bytes.size());
    into.data_ptr().swap(copy);
}

ByteArena::ByteArena(ByteArena &&other) noexcept
    : block_(std::move(other.block_)), used_(std::exchange(other.used_, 0)),
      unclaimed_(std::exchange(other.unclaimed_, 0)), nextBlockSize_(other.nextBlockSize_)
{
}

ByteArena &ByteArena::operator=(ByteArena &&other) noexcept
{
    if (this != &other) {
        releaseBlock();
        block_ = std::move(other.block_);
        used_ = std::exchange(other.used_, 0);
        unclaimed_ = std::exchange(other.unclaimed_, 0);
        nextBlockSize_ = other.nextBlockSize_;
    }
    return *this;
}

ByteArena::~ByteArena() { releaseBlock(); }

void ByteArena::startBlock(qsizetype needed)
{
    releaseBlock();
    // Blocks grow from 4 KiB, so an answer of a few events does not hold a large one.
    QByteArray block;
    block.reserve(std::max(nextBlockSize_, needed));
    nextBlockSize_ = std::min(2 * nextBlockSize_, largestBlock);
    block_ = std::move(block);
    used_ = 0;
    // Every copy takes at least its terminating zero, so the block holds at most this many. Its
    // count is raised for all of them at once: one atomic operation a block instead of one a copy.
    unclaimed_ = int(block_.capacity());
    block_.data_ptr().d_ptr()->ref_.fetchAndAddRelaxed(unclaimed_);
}

void ByteArena::releaseBlock()
{
    // The arena's own reference still holds the block, so this never lets it go.
    if (unclaimed_ > 0)
        block_.data_ptr().d_ptr()->ref_.fetchAndSubRelaxed(unclaimed_);
    unclaimed_ = 0;
    block_ = QByteArray();
}

} // namespace VornAPIKit
