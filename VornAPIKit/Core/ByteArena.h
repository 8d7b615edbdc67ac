#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace VornAPIKit {

// Copies many small byte strings into shared blocks, so that a copy costs no allocation of its
// own: each copy is a QByteArray that refers into a block, counted like any shared array, and
// changing it copies it out first as usual. A block goes when its last copy and the arena have let
// go of it, so a copy that is kept keeps its block (at most 64 KiB) alive. Copies of more than
// `largestCopy` bytes are plain arrays. One thread copies; the copies may go anywhere.
class ByteArena {
public:
    static constexpr qsizetype largestCopy = 1024;

    ByteArena() = default;
    ByteArena(ByteArena &&other) noexcept;
    ByteArena &operator=(ByteArena &&other) noexcept;
    ~ByteArena();

    QByteArray copy(QByteArrayView bytes)
    {
        QByteArray into;
        copy(bytes, into);
        return into;
    }
    // The same, the copy replacing what `into` held: made in place, not returned through a
    // temporary, for a caller that copies millions of short strings.
    void copy(QByteArrayView bytes, QByteArray &into);

private:
    void startBlock(qsizetype needed);
    // Gives back the block's references no copy took, and the block.
    void releaseBlock();

    QByteArray block_;
    qsizetype used_ = 0;
    // References to the block counted in advance that no copy has taken yet.
    int unclaimed_ = 0;
    qsizetype nextBlockSize_ = 4 * 1024;
};

} // namespace VornAPIKit
