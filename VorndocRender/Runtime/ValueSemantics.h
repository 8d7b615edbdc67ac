#pragma once
// When two native values are equal, field by field: texts by canonical equivalence (equal after NFC),
// Doubles by IEEE (NaN unequal to itself, the two zeros equal), optionals and sequences element by
// element, counts first. Texts with identical code units are equal at once; only differing ones are
// normalised, and only when one of them holds a character that normalisation can touch.
#include <QString>

#include <cstring>
#include <optional>
#include <vector>

namespace VorndocRender {

// Every character below U+0300 is stable under NFC and none of them combines with a neighbour, so
// a text made only of them is its own NFC form.
bool isOwnNfcForm(QStringView text);
// The text's NFC form (the text itself when it is already one by the test above).
QString nfc(const QString& text);

// Texts whose code units differ, compared by their NFC forms.
bool differentTextsEquivalent(const QString& a, const QString& b);

inline bool textEquivalent(const QString& a, const QString& b)
{
    // The C library's memcmp, which compares wide words, over Qt's character loop: equal texts are the
    // common case and take the whole length to tell.
    if (a.size() == b.size() &&
        (a.constData() == b.constData() ||
         std::memcmp(a.constData(), b.constData(), std::size_t(a.size()) * sizeof(QChar)) == 0))
        return true;
    return differentTextsEquivalent(a, b);
}

inline bool valueEqual(const QString& a, const QString& b) { return textEquivalent(a, b); }

template <class T>
bool valueEqual(const T& a, const T& b)
{
    return a == b;
}

template <class T>
bool valueEqual(const std::optional<T>& a, const std::optional<T>& b)
{
    if (a.has_value() != b.has_value()) return false;
    return !a || valueEqual(*a, *b);
}

template <class T>
bool valueEqual(const std::vector<T>& a, const std::vector<T>& b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!valueEqual(a[i], b[i])) return false;
    return true;
}

} // namespace VorndocRender
