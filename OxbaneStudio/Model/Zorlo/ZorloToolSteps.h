#pragma once
// Small steps the studio tools' sources share; not part of the tools' interface.

#include "RuruvavOzed/Export/LoudnessTarget.h"
#include "VornAPIKit/Core/JSONValue.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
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

// A number of things with the word for one or for many ("1 pedal", "3 tracks").
inline QString count(size_t n, const char *one, const char *many)
{
    return QString::number(n) + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
}

// The arrow between a value before and after a change, " → ".
inline QString arrow() { return QString::fromUtf8(" \u2192 "); }

// A level with its sign and one decimal place ("+1.5", "-14.0"); a dash when there is none.
inline QString signedNumber(double value) { return text(RuruvavOzed::LoudnessTarget::number(value, 1, true)); }
inline QString signedNumber(const std::optional<double> &value)
{
    return value ? signedNumber(*value) : QString::fromUtf8("\u2014");
}

// Rounded to one decimal place.
inline double round1(double value) { return std::round(value * 10) / 10; }

// A fader's gain for a level in dB: silent at -60 dB and below, at most the fader's top (1.5).
inline double gainOf(double db) { return db <= -60 ? 0 : std::min(std::pow(10.0, db / 20), 1.5); }

// A tool call's argument by name; none when the call does not carry it.
inline std::optional<VornAPIKit::JSONValue> member(const VornAPIKit::JSONValue::Object &arguments, const char *name)
{
    const auto found = arguments.find(QString::fromLatin1(name));
    if (found == arguments.end())
        return std::nullopt;
    return found->second;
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
