/*
 * Steps through a RIFF file header by header, using a caller's read function, and works out how
 * many bytes one stored sample takes. The visitor receives offsets and sizes, not the bodies'
 * bytes.
 */
#include "LoudnessKit/WAVChunks.h"

#include <algorithm>
#include <cstring>

namespace LoudnessKit {

void WAVChunks::walk(std::uint64_t fileSize, const ReadAt& read, const std::function<void(const Chunk&)>& visit) {
    std::uint8_t header[8];
    read(4, header, 4);
    const std::uint64_t riffEnd = 8 + std::uint64_t(u32(header));
    std::uint64_t pos = 12;
    while (pos + 8 <= fileSize) {
        read(pos, header, 8);
        Chunk chunk;
        std::memcpy(chunk.id.data(), header, 4);
        chunk.declared = u32(header + 4);
        chunk.body = pos + 8;
        // The loop condition guarantees body <= fileSize, so this subtraction cannot wrap.
        chunk.present = std::min(chunk.declared, fileSize - chunk.body);
        const bool unfinished = std::memcmp(header, "data", 4) == 0 && chunk.declared == 0 &&
                                chunk.body < fileSize && riffEnd <= chunk.body;
        if (unfinished) {
            chunk.present = fileSize - chunk.body;
            visit(chunk);
            return;
        }
        visit(chunk);
        // An odd body is followed by one pad byte: a body at 20 with declared 5 puts the next
        // header at 26. The 64-bit sum cannot wrap for a 32-bit size field.
        const std::uint64_t next = chunk.body + chunk.declared + (chunk.declared & 1);
        if (next > fileSize)
            return;
        pos = next;
    }
}

int WAVChunks::sampleSlotBytes(int bitsPerSample, int channels, int blockAlign) {
    const int fromBits = (bitsPerSample + 7) / 8;
    if (channels > 0 && blockAlign > 0 && blockAlign % channels == 0) {
        const int fromAlign = blockAlign / channels;
        if (fromAlign >= fromBits && fromAlign >= 2 && fromAlign <= 4)
            return fromAlign;
    }
    return fromBits;
}

} // namespace LoudnessKit
