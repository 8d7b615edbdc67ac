#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace LoudnessKit {

/// The layout rules every WAV reader of the studio follows, whatever it then decodes: how the
/// chunks are walked, where an unfinished data chunk ends and how wide a sample slot is.
struct WAVChunks {
    /// The fmt chunk's format tags the readers decode and the writer writes.
    static constexpr std::uint16_t tagPCM = 1;
    static constexpr std::uint16_t tagFloat = 3;
    static constexpr std::uint16_t tagExtensible = 0xFFFE;

    /// Little-endian fields.
    static std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
    static std::uint32_t u32(const std::uint8_t* p) {
        return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
    }

    struct Chunk {
        std::array<char, 4> id;
        std::uint64_t body = 0;      ///< offset of the body in the file
        std::uint64_t declared = 0;  ///< the size field
        std::uint64_t present = 0;   ///< body bytes the file holds: the declared size, cut at the end
    };

    /// Fills `out` with `count` bytes from `offset`; the range always lies inside the file.
    using ReadAt = std::function<void(std::uint64_t offset, std::uint8_t* out, std::size_t count)>;

    /// Visits, in file order, every chunk after the 12-byte RIFF/WAVE header whose 8-byte header
    /// lies in the file. A chunk's successor starts after its body and pad byte; the walk ends when
    /// that lies past the end.
    ///
    /// A writer that never finished (killed while recording) leaves 0 in the data size and in the
    /// RIFF size, with its samples after the data header. Such a data chunk — size 0, bytes after
    /// it, and a RIFF size that ends before its body — runs to the end of the file, and the walk
    /// stops there: its samples are never taken for chunk headers, whatever they look like. A
    /// finished file whose data chunk is empty has a RIFF size covering the chunks that follow.
    /// `fileSize` is at least 12.
    static void walk(std::uint64_t fileSize, const ReadAt& read, const std::function<void(const Chunk&)>& visit);

    /// Bytes per stored integer sample: the slot the block align gives each channel when that is
    /// consistent (20 bits in 3 bytes, 24 bits in 4), else the bit depth in whole bytes. Below 2 or
    /// above 4 the format is not one the readers decode.
    static int sampleSlotBytes(int bitsPerSample, int channels, int blockAlign);
};

} // namespace LoudnessKit
