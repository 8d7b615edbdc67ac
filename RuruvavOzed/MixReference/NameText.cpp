/*
 * Counts and classifies the characters of UTF-8 text by converting it to Qt strings first. Length
 * is measured in grapheme clusters, while the number tests go code point by code point.
 */
#include "RuruvavOzed/MixReference/NameText.h"

#include <QString>
#include <QTextBoundaryFinder>

namespace RuruvavOzed::NameText {
namespace {

bool isNumber(char32_t c) {
    const auto category = QChar::category(c);
    return category == QChar::Number_DecimalDigit || category == QChar::Number_Letter ||
           category == QChar::Number_Other;
}

} // namespace

size_t characterCount(const std::string& text) {
    const QString s = QString::fromStdString(text);
    if (s.isEmpty()) return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, s);
    // The finder starts at position 0, so each further boundary closes one cluster, and the last
    // one is the end of the text.
    size_t count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

std::string withoutTrailingNumbers(const std::string& token) {
    // "BASS01" becomes "BASS", and a token made of numbers alone becomes empty.
    std::u32string scalars = QString::fromStdString(token).toStdU32String();
    while (!scalars.empty() && isNumber(scalars.back())) scalars.pop_back();
    return QString::fromStdU32String(scalars).toStdString();
}

bool isAllNumbers(const std::string& text) {
    const std::u32string scalars = QString::fromStdString(text).toStdU32String();
    if (scalars.empty()) return false;
    for (char32_t c : scalars)
        if (!isNumber(c)) return false;
    return true;
}

} // namespace RuruvavOzed::NameText
