#pragma once
// Small steps the studio tools' sources share; not part of the tools' interface.

#include "OxbaneStudio/Model/Zorlo/VornChatAttachment.h"

#include "RuruvavOzed/Export/LoudnessTarget.h"
#include "RuruvavOzed/Song/HeldSamples.h"
#include "RuruvavOzed/Song/Master.h"
#include "RuruvavOzed/Song/Song.h"
#include "VornAPIKit/Core/JSONValue.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <span>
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

// The longest name the studio's own name fields take (a line edit's own limit): what a track, a
// board, a pedal, a knob or a card can be called, so nothing longer names anything.
inline constexpr qsizetype nameLimit = 32767;

// An argument as an answer quotes it back: enough to recognise, never all of a pasted book.
inline QString echoed(const QString &value)
{
    constexpr int limit = 200;
    const QString kept = VornChatAttachment::leadingCharacters(value, limit);
    return kept.size() == value.size() ? value : kept + QString::fromUtf8("\u2026");
}

// The text a track argument names the track by: a string as it stands, or a whole number that can
// be a track's number (models send both "2" and 2). None for anything else.
inline std::optional<QString> trackArgument(const VornAPIKit::JSONValue &value)
{
    if (std::optional<QString> name = value.stringValue())
        return name;
    const std::optional<double> number = value.doubleValue();
    if (!number || *number != std::trunc(*number) || *number < 1 || *number > double(RuruvavOzed::Song::trackCount))
        return std::nullopt;
    return QString::number(std::int64_t(*number));
}

// The note an answer carries when asked values were brought into their controls' ranges
// ("Clamped to the controls' ranges: glue 10, gain 24."); none when every value stood as asked.
inline std::optional<QString> clampNote(const std::vector<std::pair<const char *, double>> &clamped)
{
    if (clamped.empty())
        return std::nullopt;
    QStringList pieces;
    for (const auto &[name, value] : clamped)
        pieces << QLatin1String(name) + QLatin1Char(' ') + QString::number(value, 'g', 6);
    return QStringLiteral("Clamped to the controls' ranges: ") + pieces.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// The note for the master's or the drum bus's knobs that `normalize` brought into range: each
// field the call set as a number that no longer holds it.
inline std::optional<QString> clampedFields(const VornAPIKit::JSONValue::Object &arguments, const RuruvavOzed::Master &settings,
                                            std::initializer_list<std::pair<const char *, double RuruvavOzed::Master::*>> fields)
{
    std::vector<std::pair<const char *, double>> clamped;
    for (const auto &[key, field] : fields)
        if (const std::optional<VornAPIKit::JSONValue> value = member(arguments, key))
            if (const std::optional<double> asked = value->doubleValue(); asked && *asked != settings.*field)
                clamped.emplace_back(key, settings.*field);
    return clampNote(clamped);
}

inline QString nothingRecorded() { return QString::fromUtf8("Nothing is recorded yet \u2014 the ear needs at least one take."); }

// The first `length` samples of a rendered track; all of it when it is not longer. Shared, not a
// copy: a two-hour take heard would otherwise be held twice while it is heard.
inline RuruvavOzed::HeldSamples cut(const RuruvavOzed::HeldSamples &audio, std::int64_t length)
{
    const std::int64_t kept = std::clamp<std::int64_t>(length, 0, audio.length());
    return audio.file() ? RuruvavOzed::HeldSamples(audio.file(), kept) : RuruvavOzed::HeldSamples(audio.memory(), kept);
}

} // namespace OxbaneStudio::ZorloSteps
