#pragma once
// Small steps the studio tools' sources share; not part of the tools' interface.

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace OxbaneStudio::ZorloSteps {

inline QString text(const std::string &value) { return QString::fromStdString(value); }
inline QString text(std::string_view value) { return QString::fromUtf8(value.data(), qsizetype(value.size())); }

// Without the blanks at either end (spaces, tabs and other horizontal spaces; line breaks stay).
inline QString blankTrimmed(const QString &value)
{
    const auto blank = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    qsizetype start = 0, end = value.size();
    while (start < end && blank(value[start]))
        ++start;
    while (end > start && blank(value[end - 1]))
        --end;
    return value.mid(start, end - start);
}

inline QString nothingRecorded() { return QString::fromUtf8("Nothing is recorded yet \u2014 the ear needs at least one take."); }

// The first `length` samples of a rendered track; the whole array when it is not longer.
inline std::vector<float> cut(const std::vector<float> &audio, std::int64_t length)
{
    if (std::int64_t(audio.size()) <= length)
        return audio;
    return std::vector<float>(audio.begin(), audio.begin() + std::max<std::int64_t>(length, 0));
}

} // namespace OxbaneStudio::ZorloSteps
