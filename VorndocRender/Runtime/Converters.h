#pragma once
// The byte reader and writer of the boundary and the converters of its scalar, text, optional and
// sequence forms. Multi-byte values are big-endian; texts and sequences carry a signed 32-bit
// count. Readers of library buffers never reserve memory on the strength of a declared count.
#include "VorndocRender/Runtime/BindingInternalError.h"
#include "VorndocRender/Runtime/Hasher.h"
#include "VorndocRender/Runtime/ValueSemantics.h"
#include "vorn-parse/src/ffi/vorn_parse.h"

#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonValue>
#include <QString>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace VorndocRender {

// Blocks (with the flow steps between them) nest at most this deep in a buffer; the parser
// itself stops far earlier.
inline constexpr int kMaxBlockNesting = 256;

class LiftTexts;

// Throws the binding's error of this case; kept out of line so that the readers stay small.
[[noreturn, gnu::cold, gnu::noinline]] void failRead(BindingInternalError::Case c);

// A cursor over bytes read in place.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t len);
    ~Reader();
    Reader(Reader&&) noexcept;
    Reader& operator=(Reader&&) = delete;

    std::uint64_t readInt(std::size_t width)
    {
        const std::uint8_t* p = take(width);
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < width; ++i) v = v << 8 | p[i];
        return v;
    }
    std::uint32_t readU32()
    {
        const std::uint8_t* p = take(4);
        return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
    }
    // The next `count` bytes, in place.
    std::string_view readBytes(std::size_t count)
    {
        return {reinterpret_cast<const char*>(take(count)), count};
    }
    std::size_t remaining() const { return len_ - offset_; }
    std::size_t offset() const { return offset_; }

    int depth = 0;

    // Where short texts are reused from, begun on first use and ended with the reader; none for a
    // small buffer, or while another reader on this thread holds them.
    LiftTexts* texts() { return textsAsked_ ? texts_ : firstTexts(); }

private:
    LiftTexts* firstTexts();

    [[gnu::always_inline]] const std::uint8_t* take(std::size_t n)
    {
        if (n > len_ - offset_) [[unlikely]]
            failRead(BindingInternalError::Case::bufferOverflow);
        const std::uint8_t* p = data_ + offset_;
        offset_ += n;
        return p;
    }

    const std::uint8_t* data_;
    std::size_t len_;
    std::size_t offset_ = 0;
    LiftTexts* texts_ = nullptr;
    bool textsAsked_ = false;
};

// A growable byte array, appended to only.
class Writer {
public:
    void writeInt(std::uint64_t v, std::size_t width)
    {
        for (std::size_t i = width; i-- > 0;) bytes_.push_back(std::uint8_t(v >> (8 * i)));
    }
    void writeInt32(std::int32_t v) { writeInt(std::uint32_t(v), 4); }
    void writeBytes(const void* data, std::size_t n)
    {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + n);
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

// Counts a nesting level of blocks while it lives; too deep a buffer fails the read.
class NestingGuard {
public:
    explicit NestingGuard(Reader& in) : in_(in)
    {
        if (++in_.depth > kMaxBlockNesting) {
            --in_.depth;
            failRead(BindingInternalError::Case::nestingTooDeep);
        }
    }
    ~NestingGuard() { --in_.depth; }
    NestingGuard(const NestingGuard&) = delete;
    NestingGuard& operator=(const NestingGuard&) = delete;

private:
    Reader& in_;
};

inline std::int32_t readCount(Reader& in)
{
    const auto count = std::int32_t(in.readU32());
    if (count < 0) [[unlikely]]
        failRead(BindingInternalError::Case::negativeCount);
    return count;
}
// A 1-based case number of an enumeration with `cases` cases.
inline int readCase(Reader& in, int cases)
{
    const auto n = std::int32_t(in.readU32());
    if (n < 1 || n > cases) [[unlikely]]
        failRead(BindingInternalError::Case::unexpectedEnumCase);
    return n;
}

void read(Reader& in, QString& v);
inline void read(Reader& in, bool& v) { v = in.readInt(1) != 0; }
inline void read(Reader& in, std::uint8_t& v) { v = std::uint8_t(in.readInt(1)); }
inline void read(Reader& in, std::uint16_t& v) { v = std::uint16_t(in.readInt(2)); }
inline void read(Reader& in, std::uint32_t& v) { v = in.readU32(); }
inline void read(Reader& in, std::int32_t& v) { v = std::int32_t(in.readU32()); }
void read(Reader& in, double& v);

void write(Writer& out, const QString& v);
inline void write(Writer& out, bool v) { out.writeInt(v ? 1 : 0, 1); }
inline void write(Writer& out, std::uint8_t v) { out.writeInt(v, 1); }
inline void write(Writer& out, std::uint16_t v) { out.writeInt(v, 2); }
inline void write(Writer& out, std::uint32_t v) { out.writeInt(v, 4); }
inline void write(Writer& out, std::int32_t v) { out.writeInt32(v); }
void write(Writer& out, double v);

// Canonically equivalent texts feed alike: through their NFC form.
inline void hashInto(Hasher& h, const QString& v)
{
    // A seed other than 0 lets Qt take its AES hash where the processor has one (several times
    // faster over a long text than the fallback it uses for seed 0).
    h.add(isOwnNfcForm(v) ? qHash(v, processHashSeed()) : qHash(nfc(v), processHashSeed()));
}
inline void hashInto(Hasher& h, bool v) { h.add(v); }
inline void hashInto(Hasher& h, std::uint8_t v) { h.add(v); }
inline void hashInto(Hasher& h, std::uint16_t v) { h.add(v); }
inline void hashInto(Hasher& h, std::uint32_t v) { h.add(v); }
inline void hashInto(Hasher& h, std::int32_t v) { h.add(std::uint32_t(v)); }
void hashInto(Hasher& h, double v);

inline QJsonValue toJson(const QString& v) { return v; }
inline QJsonValue toJson(bool v) { return v; }
inline QJsonValue toJson(std::uint8_t v) { return int(v); }
inline QJsonValue toJson(std::uint16_t v) { return int(v); }
inline QJsonValue toJson(std::uint32_t v) { return double(v); }
inline QJsonValue toJson(std::int32_t v) { return int(v); }
QJsonValue toJson(double v);

template <class T>
void read(Reader& in, std::optional<T>& v)
{
    const auto tag = in.readInt(1);
    if (tag == 0) {
        v.reset();
        return;
    }
    if (tag != 1) [[unlikely]]
        failRead(BindingInternalError::Case::unexpectedOptionalTag);
    v.emplace();
    read(in, *v);
}

template <class T>
void read(Reader& in, std::vector<T>& v)
{
    const std::int32_t count = readCount(in);
    v.clear();
    // Every element takes at least one byte: a count beyond the bytes left is a lie.
    v.reserve(std::min<std::size_t>(std::size_t(count), in.remaining()));
    for (std::int32_t i = 0; i < count; ++i) {
        v.emplace_back();
        read(in, v.back());
    }
}

template <class T>
void write(Writer& out, const std::optional<T>& v)
{
    out.writeInt(v ? 1 : 0, 1);
    if (v) write(out, *v);
}

template <class T>
void write(Writer& out, const std::vector<T>& v)
{
    out.writeInt32(std::int32_t(v.size()));
    for (const T& item : v) write(out, item);
}

template <class T>
void hashInto(Hasher& h, const std::optional<T>& v)
{
    h.add(v ? 1 : 0);
    if (v) hashInto(h, *v);
}

template <class T>
void hashInto(Hasher& h, const std::vector<T>& v)
{
    h.add(v.size());
    for (const T& item : v) hashInto(h, item);
}

template <class T>
QJsonValue toJson(const std::optional<T>& v)
{
    return v ? toJson(*v) : QJsonValue(QJsonValue::Null);
}

template <class T>
QJsonValue toJson(const std::vector<T>& v)
{
    QJsonArray a;
    for (const T& item : v) a.append(toJson(item));
    return a;
}

template <class T>
std::size_t hashOf(const T& v, std::size_t seed)
{
    Hasher h(seed);
    hashInto(h, v);
    return h.value();
}

// Frees a buffer the library returned; a refusal stops the process (the library and the binding
// disagree about what it handed over).
void freeLibraryBuffer(ForeignBuffer buf) noexcept;
// A new library buffer holding `bytes`; a failure of the library stops the process.
ForeignBuffer libraryBufferOf(const std::uint8_t* bytes, std::size_t len);

// Owns a buffer the library returned until it goes out of scope, on every path.
class OwnedBuffer {
public:
    explicit OwnedBuffer(ForeignBuffer buf) : buf_(buf) {}
    ~OwnedBuffer() { freeLibraryBuffer(buf_); }
    OwnedBuffer(const OwnedBuffer&) = delete;
    OwnedBuffer& operator=(const OwnedBuffer&) = delete;

    // The bytes in use, read in place.
    Reader reader() const
    {
        if (!buf_.data && buf_.len != 0) throw BindingInternalError(BindingInternalError::Case::unexpectedNullPointer);
        return Reader(buf_.data, buf_.data ? std::size_t(buf_.len) : 0);
    }

private:
    ForeignBuffer buf_;
};

// Fails with incompleteData when a lift left bytes unread.
inline void expectEnd(const Reader& in)
{
    if (in.remaining() != 0) throw BindingInternalError(BindingInternalError::Case::incompleteData);
}

// UTF-8 bytes as text; bytes that are not UTF-8 fail with invalidUtf8.
QString decodeUtf8(std::string_view bytes);

// One whole value from one buffer; the buffer is freed also when the read fails.
template <class T>
T liftFromBuffer(ForeignBuffer buf)
{
    const OwnedBuffer owned(buf);
    Reader in = owned.reader();
    T value{};
    read(in, value);
    expectEnd(in);
    return value;
}

template <class T>
ForeignBuffer lowerIntoBuffer(const T& v)
{
    Writer out;
    write(out, v);
    return libraryBufferOf(out.bytes().data(), out.bytes().size());
}

// Any value carried whole in one buffer.
struct FfiConverterForeignBuffer {
    template <class T>
    static T lift(ForeignBuffer buf) { return liftFromBuffer<T>(buf); }
    template <class T>
    static ForeignBuffer lower(const T& v) { return lowerIntoBuffer(v); }
};

// A text on its own at the top level of a call: its bare UTF-8 bytes fill the buffer.
struct FfiConverterString {
    static QString read(Reader& in) { QString v; VorndocRender::read(in, v); return v; }
    static void write(const QString& v, Writer& out) { VorndocRender::write(out, v); }
    // A null data pointer gives the empty text; the buffer is freed on every path.
    static QString lift(ForeignBuffer buf);
    static ForeignBuffer lower(const QString& v);
};

// Plain C values cross as they are.
template <class T>
struct FfiConverterPrimitive {
    static T lift(T v) { return v; }
    static T lower(T v) { return v; }
};

template <class T>
struct FfiConverterSequence {
    static std::vector<T> read(Reader& in) { std::vector<T> v; VorndocRender::read(in, v); return v; }
    static void write(const std::vector<T>& v, Writer& out) { VorndocRender::write(out, v); }
};

template <class T>
struct FfiConverterOption {
    static std::optional<T> read(Reader& in) { std::optional<T> v; VorndocRender::read(in, v); return v; }
    static void write(const std::optional<T>& v, Writer& out) { VorndocRender::write(out, v); }
};

} // namespace VorndocRender
