/*
 * Turns bytes, or a whole file, into the lowercase hexadecimal SHA-256 text that the manifests
 * carry. Both entry points feed a fresh OpenSSL digest and finish it once; the file version
 * streams through one fixed buffer, so memory use does not grow with the recording.
 */
#include "RuruvavOzed/Capture/CaptureManifest.h"

#include <openssl/evp.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <system_error>
#include <vector>

namespace RuruvavOzed::CaptureHash {

namespace {

struct Digest {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context{EVP_MD_CTX_new(), &EVP_MD_CTX_free};

    Digest()
    {
        if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1)
            throw std::runtime_error("SHA-256 is not available");
    }
    void add(const void* bytes, std::size_t count) { EVP_DigestUpdate(context.get(), bytes, count); }
    // Finishes the digest, so it is called once, after the last add.
    std::string hex()
    {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(context.get(), digest, &length);
        static const char* digits = "0123456789abcdef";
        std::string out;
        // High four bits first: the byte 0xA3 becomes "a3", and 32 bytes become 64 digits.
        for (unsigned int i = 0; i < length; ++i) {
            out += digits[digest[i] >> 4];
            out += digits[digest[i] & 15];
        }
        return out;
    }
};

} // namespace

std::string sha256(std::string_view bytes)
{
    Digest d;
    d.add(bytes.data(), bytes.size());
    return d.hex();
}

std::string sha256(const std::filesystem::path& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "cannot open " + file.string());
    // Closes the descriptor on every way out, including a throw from the digest or the read.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    Digest d;
    std::vector<char> piece(1 << 20);
    while (true) {
        const ssize_t got = ::read(fd, piece.data(), piece.size());
        // A read interrupted by a signal is tried again instead of failing the hash.
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "cannot read " + file.string());
        }
        if (got == 0)
            break;
        // A read may be short, so only the bytes just received count.
        d.add(piece.data(), std::size_t(got));
    }
    return d.hex();
}

} // namespace RuruvavOzed::CaptureHash
