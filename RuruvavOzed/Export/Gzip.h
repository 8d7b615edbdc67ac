#pragma once

#include <chrono>
#include <cstdint>
#include <exception>
#include <span>
#include <vector>

namespace RuruvavOzed {

/// Single-member gzip files (RFC 1952), the container of Live Sets. The header, trailer and
/// CRC-32 are our own; the body is zlib's raw DEFLATE stream. Pure functions, any thread.
namespace Gzip {

/// Why bytes could not be unpacked.
class Failure : public std::exception {
public:
    enum class Kind { notGzip, corrupt };

    explicit Failure(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }
    /// "Not a gzip file." / "The gzip data is damaged."
    const char* what() const noexcept override;
    bool operator==(const Failure& other) const { return kind_ == other.kind_; }

private:
    Kind kind_;
};

/// The gzip file of the data, stamped with `modified` (0 before 1970 and from 2106 on, when the
/// seconds no longer fit the 32-bit field; 0 means "no time stamp" to every reader).
std::vector<std::uint8_t> compress(std::span<const std::uint8_t> data,
                                   std::chrono::system_clock::time_point modified);

/// The data of a single-member gzip file; throws Failure.
std::vector<std::uint8_t> decompress(std::span<const std::uint8_t> bytes);

/// The CRC-32 of gzip and zip; 0 for no data.
std::uint32_t crc32(std::span<const std::uint8_t> data);

} // namespace Gzip
} // namespace RuruvavOzed
