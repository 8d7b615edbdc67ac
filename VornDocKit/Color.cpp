#include "VornDocKit/Color.h"

#include "VornDocKit/Words.h"

namespace VornDocKit::Color {

namespace {
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}
} // namespace

std::optional<QColor> hex(QStringView text)
{
    QString digits = trimSpacesAndTabs(text).toString();
    if (digits.startsWith(u'#')) digits.remove(0, 1);
    if (digits.size() == 3) {
        const QChar doubled[] = {digits[0], digits[0], digits[1], digits[1], digits[2], digits[2]};
        digits = QString(doubled, 6);
    }
    if (digits.size() != 6) return std::nullopt;
    // The standard unsigned parse takes one leading plus sign ("+abcde" is a colour); nothing else
    // but hex digits (no "0x", no blanks).
    qsizetype i = digits.startsWith(u'+') ? 1 : 0;
    if (i == digits.size()) return std::nullopt;
    uint value = 0;
    for (; i < digits.size(); ++i) {
        const int digit = hexDigit(digits[i]);
        if (digit < 0) return std::nullopt;
        value = value * 16 + uint(digit);
    }
    return QColor::fromRgbF(float(((value >> 16) & 0xFF) / 255.0), float(((value >> 8) & 0xFF) / 255.0),
                            float((value & 0xFF) / 255.0), 1.0f);
}

} // namespace VornDocKit::Color
