#include "VorndocRender/Runtime/Converters.h"

#include "VorndocRender/Runtime/ForeignCall.h"

#include <QStringDecoder>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <bit>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <cmath>

namespace VorndocRender {

namespace textReuse {

// A text's length with its first and last bytes (up to eight of each, overlapping in a short
// text): for texts of up to 16 bytes, equal keys are equal texts.
struct TextKey {
    std::size_t len = 0; // 0: holds nothing (empty texts never come here)
    std::uint64_t head = 0;
    std::uint64_t tail = 0;

    friend bool operator==(const TextKey&, const TextKey&) = default;
};

constexpr std::size_t kWholeKeyLongest = 16;

TextKey keyOf(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    TextKey k{n, 0, 0};
    if (n >= 8) {
        std::memcpy(&k.head, p, 8);
        std::memcpy(&k.tail, p + n - 8, 8);
    } else if (n >= 4) {
        std::uint32_t a, b;
        std::memcpy(&a, p, 4);
        std::memcpy(&b, p + n - 4, 4);
        k.head = a;
        k.tail = b;
    } else {
        k.head = std::uint64_t(p[0]) | std::uint64_t(p[n / 2]) << 8 | std::uint64_t(p[n - 1]) << 16;
    }
    return k;
}

std::uint64_t hashOf(const TextKey& k)
{
    const std::uint64_t h = (k.head * 0x9E3779B97F4A7C15ull) ^ (k.tail * 0xC2B2AE3D27D4EB4Full) ^ k.len;
    return h * 0xFF51AFD7ED558CCDull;
}

// Short texts that documents repeat (table cells, labels, roles, numbers) are kept for the life
// of the process, up to kEntries of them, and handed out the way Qt hands out its literal texts:
// a copy shares the characters without a reference count, so neither a lift nor the release of
// its records touches a shared counter per copy (an atomic operation each, a third of the lift
// of a document of tables). Filled once, never emptied; found without a lock.
class KeptTexts {
public:
    // The kept text equal to `decoded` (whose bytes have the key `key`, of up to
    // kWholeKeyLongest bytes), kept now if there is room; otherwise `decoded` itself.
    static QString text(const TextKey& key, const QString& decoded)
    {
        std::size_t at = std::size_t(hashOf(key) >> (64 - kSlotBits));
        for (int probe = 0; probe < kProbes; ++probe, at = (at + 1) % kSlots) {
            const Entry* e = slots_[at].load(std::memory_order_acquire);
            if (!e) {
                if (kept_.load(std::memory_order_relaxed) >= kEntries) break;
                auto fresh = std::make_unique<Entry>(key, decoded);
                if (slots_[at].compare_exchange_strong(e, fresh.get(), std::memory_order_acq_rel)) {
                    kept_.fetch_add(1, std::memory_order_relaxed);
                    return fresh.release()->text;
                }
                // Another thread kept a text here first: `e` is now that text.
            }
            if (e->key == key) return e->text;
        }
        return decoded;
    }

private:
    static constexpr unsigned kSlotBits = 13;
    static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
    static constexpr std::size_t kEntries = kSlots / 2;
    static constexpr int kProbes = 8;

    struct Entry {
        Entry(const TextKey& k, const QString& decoded)
            : key(k), chars(decoded), text(QString::fromRawData(chars.constData(), chars.size()))
        {
        }
        TextKey key;
        QString chars; // owns the characters; `text` views them
        QString text;
    };

    static inline std::atomic<const Entry*> slots_[kSlots] = {};
    static inline std::atomic<std::size_t> kept_{0};
};

} // namespace textReuse

using namespace textReuse;

// A document repeats many of its short texts (cell values, labels, roles, recurring
// sentences). Equal bytes decode to equal text, so a text met again within one buffer is a
// copy of the first decoding: Qt shares its storage instead of allocating and widening anew.
// Direct-mapped on the bytes, each slot keeping the latest text that fell into it; the bytes
// compared against are the buffer's own, which outlives the reader. A text short enough for its
// key to hold it whole is swapped for the kept text when it is met again; texts met once (ids,
// sentences) never reach the kept texts.
class TextCache {
public:
    // Longer texts seldom repeat and cost more to compare.
    static constexpr std::size_t kLongest = 128;

    const QString& text(std::string_view bytes)
    {
        const TextKey key = keyOf(bytes);
        Slot& slot = slots_[std::size_t(hashOf(key) >> (64 - kBits))];
        if (!(slot.key == key) ||
            (bytes.size() > kWholeKeyLongest && std::memcmp(slot.bytes, bytes.data(), bytes.size()) != 0)) {
            slot.text = decodeUtf8(bytes);
            slot.bytes = bytes.data();
            slot.key = key;
            slot.sought = bytes.size() > kWholeKeyLongest;
        } else if (!slot.sought) {
            slot.text = KeptTexts::text(key, slot.text);
            slot.sought = true;
        }
        return slot.text;
    }

private:
    static constexpr unsigned kBits = 10;

    struct Slot {
        TextKey key;
        const char* bytes = nullptr;
        QString text;
        bool sought = false; // the kept texts were asked for this text (or it is too long for them)
    };

    Slot slots_[std::size_t{1} << kBits];
};

namespace {

// Below this many bytes a buffer reads its texts without a cache.
constexpr std::size_t kCachedFrom = 4096;

} // namespace

Reader::Reader(const std::uint8_t* data, std::size_t len) : data_(data), len_(len) {}
Reader::~Reader() = default;
Reader::Reader(Reader&&) noexcept = default;

TextCache* Reader::textCache()
{
    if (!texts_ && len_ >= kCachedFrom) texts_ = std::make_unique<TextCache>();
    return texts_.get();
}

std::int32_t readCount(Reader& in)
{
    std::int32_t count = 0;
    read(in, count);
    if (count < 0) throw BindingInternalError(BindingInternalError::Case::negativeCount);
    return count;
}

int readCase(Reader& in, int cases)
{
    std::int32_t n = 0;
    read(in, n);
    if (n < 1 || n > cases) throw BindingInternalError(BindingInternalError::Case::unexpectedEnumCase);
    return n;
}

namespace {

// Widens the leading ASCII bytes of `in` into `out`, 16 at a time where it can; returns how
// many it widened (all of them, or up to the first byte above 0x7F).
std::size_t widenAsciiSse2(const unsigned char* in, std::size_t n, char16_t* out)
{
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        if (_mm_movemask_epi8(v) != 0) break;
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(v, zero));
    }
#endif
    for (; i < n && in[i] < 0x80; ++i) out[i] = in[i];
    return i;
}

#if defined(__x86_64__)
// The same, 32 bytes at a time into one 64-byte store: widening a long text is bound by its
// stores, and this makes a quarter as many.
__attribute__((target("avx512f,avx512bw"))) std::size_t widenAsciiAvx512(const unsigned char* in, std::size_t n,
                                                                         char16_t* out)
{
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        if (_mm256_movemask_epi8(v) != 0) break;
        _mm512_storeu_si512(out + i, _mm512_cvtepu8_epi16(v));
    }
    return i + widenAsciiSse2(in + i, n - i, out + i);
}

const bool hasAvx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#endif

std::size_t widenAscii(const unsigned char* in, std::size_t n, char16_t* out)
{
#if defined(__x86_64__)
    if (n >= 64 && hasAvx512) return widenAsciiAvx512(in, n, out);
#endif
    return widenAsciiSse2(in, n, out);
}

} // namespace

QString decodeUtf8(std::string_view bytes)
{
    // Most texts are mostly ASCII: widen that straight into the text's storage and hand the
    // decoder only what follows the first other byte.
    const std::size_t n = bytes.size();
    QString text(qsizetype(n), Qt::Uninitialized);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t ascii = widenAscii(in, n, reinterpret_cast<char16_t*>(text.data()));
    if (ascii == n) return text;
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QByteArrayView rest(bytes.data() + ascii, qsizetype(n - ascii));
    const qsizetype room = qsizetype(ascii) + decode.requiredSpace(rest.size());
    if (room > text.size()) text.resize(room);
    const QChar* end = decode.appendToBuffer(text.data() + ascii, rest);
    if (decode.hasError()) throw BindingInternalError(BindingInternalError::Case::invalidUtf8);
    text.truncate(end - text.constData());
    return text;
}

void read(Reader& in, QString& v)
{
    const std::string_view bytes = in.readBytes(std::size_t(readCount(in)));
    if (bytes.empty()) {
        v = QString();
        return;
    }
    if (bytes.size() <= TextCache::kLongest) {
        if (TextCache* cache = in.textCache()) {
            v = QString(cache->text(bytes)); // an inline copy and move, not Qt's out-of-line assignment
            return;
        }
    }
    v = decodeUtf8(bytes);
}

void read(Reader& in, double& v) { v = std::bit_cast<double>(in.readInt(8)); }

void write(Writer& out, const QString& v)
{
    const QByteArray utf8 = v.toUtf8();
    out.writeInt32(std::int32_t(utf8.size()));
    out.writeBytes(utf8.constData(), std::size_t(utf8.size()));
}

void write(Writer& out, double v) { out.writeInt(std::bit_cast<std::uint64_t>(v), 8); }

void hashInto(Hasher& h, double v) { h.add(std::bit_cast<std::uint64_t>(v == 0.0 ? 0.0 : v)); }

QJsonValue toJson(double v)
{
    if (std::isnan(v)) return QStringLiteral("NaN");
    if (std::isinf(v)) return v > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    return v;
}

void freeLibraryBuffer(ForeignBuffer buf) noexcept
{
    ensureContract();
    ForeignCallStatus status{0, {0, 0, nullptr}};
    vorn_parse_buffer_free(buf, &status);
    if (status.code == 0) return;
    qWarning("VornDoc bindings: the library did not free a buffer (status %d)", int(status.code));
    if (status.errorBuf.data) {
        ForeignCallStatus again{0, {0, 0, nullptr}};
        vorn_parse_buffer_free(status.errorBuf, &again);
    }
}

ForeignBuffer libraryBufferOf(const std::uint8_t* bytes, std::size_t len)
{
    if (len > std::size_t(INT32_MAX))
        throw BindingInternalError(BindingInternalError::Case::bufferOverflow,
                                   QStringLiteral("An argument of more than 2147483647 bytes cannot cross"));
    return makeForeignCall([&](ForeignCallStatus* status) {
        return vorn_parse_buffer_from_bytes(ForeignByteSlice{std::int32_t(len), bytes}, status);
    });
}

QString FfiConverterString::lift(ForeignBuffer buf)
{
    const OwnedBuffer owned(buf);
    if (!buf.data) return {};
    return decodeUtf8({reinterpret_cast<const char*>(buf.data), std::size_t(buf.len)});
}

ForeignBuffer FfiConverterString::lower(const QString& v)
{
    const QByteArray utf8 = v.toUtf8();
    return libraryBufferOf(reinterpret_cast<const std::uint8_t*>(utf8.constData()), std::size_t(utf8.size()));
}

} // namespace VorndocRender
