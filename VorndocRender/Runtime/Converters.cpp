#include "VorndocRender/Runtime/Converters.h"

#include "VorndocRender/Runtime/ForeignCall.h"
#include "VorndocRender/Runtime/TextReuse.h"

#include <QStringDecoder>
#include <QtGlobal>

#include <algorithm>
#include <bit>
#if defined(__x86_64__)
#include <immintrin.h>
#endif
#include <cmath>
#include <utility>

namespace VorndocRender {

namespace {

// Below this many bytes a buffer reads its texts without reuse: too few to repeat much.
constexpr std::size_t kReusedFrom = 4096;

} // namespace

Reader::Reader(const std::uint8_t* data, std::size_t len) : data_(data), len_(len) {}

Reader::~Reader()
{
    if (texts_) texts_->end();
}

Reader::Reader(Reader&& other) noexcept
    : depth(other.depth), data_(other.data_), len_(other.len_), offset_(other.offset_),
      texts_(std::exchange(other.texts_, nullptr)), textsAsked_(other.textsAsked_)
{
}

LiftTexts* Reader::firstTexts()
{
    textsAsked_ = true;
    if (len_ >= kReusedFrom) texts_ = LiftTexts::begin();
    return texts_;
}

void failRead(BindingInternalError::Case c) { throw BindingInternalError(c); }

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
const bool hasAvx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");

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
    if (bytes.size() <= LiftTexts::kLongest) {
        if (LiftTexts* texts = in.texts()) {
            const QString* same = texts->atItsPlace(bytes);
            v = QString(same ? *same : texts->text(bytes)); // an inline copy and move, not Qt's out-of-line assignment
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

void freeLibraryBuffer(ForeignBuffer buf) noexcept { ParserUnit::freeBuffer(buf); }

ForeignBuffer libraryBufferOf(const std::uint8_t* bytes, std::size_t len)
{
    // A caller's value too long for the boundary's count is the caller's error, never a stop.
    if (len > std::size_t(INT32_MAX))
        throw BindingInternalError(BindingInternalError::Case::bufferOverflow,
                                   QStringLiteral("An argument of more than 2147483647 bytes cannot cross"));
    return orStop([&] {
        return makeForeignCall([&](ForeignCallStatus* status) {
            return vorn_parse_buffer_from_bytes(ForeignByteSlice{std::int32_t(len), bytes}, status);
        });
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
