#include "VorndocRender/Runtime/ValueSemantics.h"

#include "VorndocRender/Runtime/Hasher.h"

#include <unicode/unorm2.h>

#include <climits>
#include <random>

namespace VorndocRender {

bool isOwnNfcForm(QStringView text)
{
    // Sixteen characters at a time without a branch per character, so that the compiler vectorises
    // the test: hashing every text of a document goes through here.
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (; i + 16 <= n; i += 16) {
        bool touched = false;
        for (int k = 0; k < 16; ++k) touched |= p[i + k] >= 0x300;
        if (touched) return false;
    }
    for (; i < n; ++i)
        if (p[i] >= 0x300) return false;
    return true;
}

QString nfc(const QString& text)
{
    if (isOwnNfcForm(text)) return text;
    // ICU, not QString::normalized: Qt 6.4's tables stop at Unicode 14, and characters it does not
    // know keep no combining class, so equivalent texts with them would stay apart.
    UErrorCode error = U_ZERO_ERROR;
    const UNormalizer2* normalizer = unorm2_getNFCInstance(&error);
    if (U_FAILURE(error) || text.size() > INT32_MAX / 4) return text.normalized(QString::NormalizationForm_C);
    const auto* source = reinterpret_cast<const UChar*>(text.utf16());
    const auto length = std::int32_t(text.size());
    if (unorm2_spanQuickCheckYes(normalizer, source, length, &error) == length && U_SUCCESS(error)) return text;
    error = U_ZERO_ERROR;
    // NFC of UTF-16 is at most three times as long; most texts shrink or stay.
    QString out(qsizetype(length) + 16, Qt::Uninitialized);
    std::int32_t written = unorm2_normalize(normalizer, source, length, reinterpret_cast<UChar*>(out.data()),
                                            std::int32_t(out.size()), &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(written);
        error = U_ZERO_ERROR;
        written = unorm2_normalize(normalizer, source, length, reinterpret_cast<UChar*>(out.data()),
                                   std::int32_t(out.size()), &error);
    }
    if (U_FAILURE(error)) return text.normalized(QString::NormalizationForm_C);
    out.truncate(written);
    return out;
}

bool differentTextsEquivalent(const QString& a, const QString& b)
{
    if (isOwnNfcForm(a) && isOwnNfcForm(b)) return false;
    return nfc(a) == nfc(b);
}

std::uint64_t processHashSeed()
{
    // Drawn once: hash values mean something within one run only, and differ from run to run.
    static const std::uint64_t seed = [] {
        std::random_device device;
        return std::uint64_t(device()) << 32 | device();
    }();
    return seed;
}

} // namespace VorndocRender
