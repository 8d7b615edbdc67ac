/*
 * Reads typed values out of a parsed JSON object and turns any mismatch into a SongFileError that
 * names the place. The forms taking a key look the value up, build its path and pass both to the
 * forms taking a value, which check the type before converting. The text forms of identifiers and
 * dates are written and parsed here too; the parsers return nothing on bad input, and the readers
 * turn that into the error.
 */
#include "RuruvavOzed/Song/FieldReader.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace RuruvavOzed {

using json = nlohmann::json;

// Members initialise in the order the class declares them, so object_ has to be declared before
// where_: its check still reads the text that where_ then moves away.
FieldReader::FieldReader(const json& object, std::string where) : object_(FieldReader::object(object, where)), where_(std::move(where)) {}

// Treats a null like an absent key. require does not, so a null under a required key is reported
// as the wrong type and not as missing.
const json* FieldReader::find(std::string_view key) const
{
    const auto it = object_.find(key);
    if (it == object_.end() || it->is_null())
        return nullptr;
    return &*it;
}

const json& FieldReader::require(std::string_view key) const
{
    const auto it = object_.find(key);
    if (it == object_.end())
        fail(where_, "the key \"" + std::string(key) + "\" is missing");
    return *it;
}

// With where "song" and key "tempo" this gives "song.tempo"; at the top level just "tempo".
std::string FieldReader::at(std::string_view key) const
{
    return where_.empty() ? std::string(key) : where_ + "." + std::string(key);
}

// Throws on every path, which is why the readers below can end in a call to it without returning a
// value.
void FieldReader::fail(const std::string& where, const std::string& problem)
{
    throw SongFileError(SongFileError::Kind::decode,
                        "The song file is damaged: " + (where.empty() ? std::string("at the top, ") : "at " + where + ", ")
                            + problem + ".");
}

std::int64_t FieldReader::integer(const json& value, const std::string& where)
{
    // Unsigned comes first because the library also counts unsigned values as integers, and a
    // direct conversion would wrap. 9223372036854775808 is one too large, so it falls through to
    // the failure.
    if (value.is_number_unsigned()) {
        const auto big = value.get<std::uint64_t>();
        if (big <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return static_cast<std::int64_t>(big);
    } else if (value.is_number_integer()) {
        return value.get<std::int64_t>();
    } else if (value.is_number_float()) {
        // A whole number written with a fraction (48000.0) still reads as an integer.
        const double number = value.get<double>();
        // Both bounds are exact doubles, the upper one excluded because 2^63 no longer fits and
        // casting it would be undefined. 48000.5, infinity and NaN fail here.
        if (number == std::trunc(number) && number >= -9223372036854775808.0 && number < 9223372036854775808.0)
            return static_cast<std::int64_t>(number);
    }
    fail(where, "a whole number is expected");
}

// Accepts whole numbers too: 120 reads as 120.0.
double FieldReader::number(const json& value, const std::string& where)
{
    if (!value.is_number())
        fail(where, "a number is expected");
    return value.get<double>();
}

bool FieldReader::boolean(const json& value, const std::string& where)
{
    if (!value.is_boolean())
        fail(where, "true or false is expected");
    return value.get<bool>();
}

std::string FieldReader::text(const json& value, const std::string& where)
{
    if (!value.is_string())
        fail(where, "a text is expected");
    return value.get<std::string>();
}

QUuid FieldReader::uuid(const json& value, const std::string& where)
{
    const auto parsed = parseUuid(text(value, where));
    if (!parsed)
        fail(where, "an identifier is expected");
    return *parsed;
}

// Hands back the same value after the check, not a copy, so the result lives only as long as the
// argument.
const json& FieldReader::array(const json& value, const std::string& where)
{
    if (!value.is_array())
        fail(where, "a list is expected");
    return value;
}

const json& FieldReader::object(const json& value, const std::string& where)
{
    if (!value.is_object())
        fail(where, "an object is expected");
    return value;
}

std::int64_t FieldReader::integer(std::string_view key) const { return integer(require(key), at(key)); }
double FieldReader::number(std::string_view key) const { return number(require(key), at(key)); }
bool FieldReader::boolean(std::string_view key) const { return boolean(require(key), at(key)); }
std::string FieldReader::text(std::string_view key) const { return text(require(key), at(key)); }
QUuid FieldReader::uuid(std::string_view key) const { return uuid(require(key), at(key)); }

std::chrono::sys_seconds FieldReader::date(std::string_view key) const
{
    const auto parsed = parseDate(text(key));
    if (!parsed)
        fail(at(key), "a date such as 2025-03-14T09:26:53Z is expected");
    return *parsed;
}

// Like the other optional readers, gives nothing for an absent or null key but still fails on a
// value of the wrong type, so damage is not mistaken for absence.
std::optional<std::int64_t> FieldReader::optionalInteger(std::string_view key) const
{
    const json* value = find(key);
    return value ? std::optional(integer(*value, at(key))) : std::nullopt;
}

std::optional<double> FieldReader::optionalNumber(std::string_view key) const
{
    const json* value = find(key);
    return value ? std::optional(number(*value, at(key))) : std::nullopt;
}

std::optional<bool> FieldReader::optionalBoolean(std::string_view key) const
{
    const json* value = find(key);
    return value ? std::optional(boolean(*value, at(key))) : std::nullopt;
}

std::optional<std::string> FieldReader::optionalText(std::string_view key) const
{
    const json* value = find(key);
    return value ? std::optional(text(*value, at(key))) : std::nullopt;
}

std::optional<QUuid> FieldReader::optionalUuid(std::string_view key) const
{
    const json* value = find(key);
    return value ? std::optional(uuid(*value, at(key))) : std::nullopt;
}

// Gives the 36-character form that parseUuid accepts, in capitals.
std::string FieldReader::uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper().toStdString();
}

// The form is checked by hand because Qt also takes braces and answers bad text with a null
// identifier, which would look like a valid result.
std::optional<QUuid> FieldReader::parseUuid(std::string_view text)
{
    if (text.size() != 36)
        return std::nullopt;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
    }
    return QUuid::fromString(QAnyStringView(QByteArrayView(text.data(), static_cast<qsizetype>(text.size()))));
}

std::string FieldReader::dateText(std::chrono::sys_seconds date)
{
    // Rounds down, not towards zero, so the time of day stays positive before 1970: -1 s is day -1
    // plus 86399 s, written 1969-12-31T23:59:59Z.
    const auto days = std::chrono::floor<std::chrono::days>(date);
    const std::chrono::year_month_day ymd(days);
    const std::chrono::hh_mm_ss time(date - days);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

std::optional<std::chrono::sys_seconds> FieldReader::parseDate(std::string_view text)
{
    // YYYY-MM-DDTHH:MM:SS followed by Z or a ±HH:MM offset.
    auto digits = [&](std::size_t from, std::size_t count) -> std::optional<int> {
        // Checks the length before any character is read, so a text that is too short yields
        // nothing.
        if (from + count > text.size())
            return std::nullopt;
        int value = 0;
        for (std::size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    auto is = [&](std::size_t at, char c) { return at < text.size() && text[at] == c; };
    const auto year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    const auto hour = digits(11, 2), minute = digits(14, 2), second = digits(17, 2);
    if (!year || !month || !day || !hour || !minute || !second || !is(4, '-') || !is(7, '-') || !is(10, 'T')
        || !is(13, ':') || !is(16, ':'))
        return std::nullopt;
    if (*hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                                          std::chrono::day(static_cast<unsigned>(*day))};
    // Catches days the month does not have, such as 2025-02-30.
    if (!ymd.ok())
        return std::nullopt;
    int offsetMinutes = 0;
    // The exact lengths shut out fractions of a second and trailing text.
    if (text.size() == 20 && text[19] == 'Z') {
        offsetMinutes = 0;
    } else if (text.size() == 25 && (text[19] == '+' || text[19] == '-') && is(22, ':')) {
        const auto offsetHours = digits(20, 2), offsetMins = digits(23, 2);
        if (!offsetHours || !offsetMins || *offsetHours > 23 || *offsetMins > 59)
            return std::nullopt;
        // The sign covers hours and minutes together: -05:30 is -330.
        offsetMinutes = (*offsetHours * 60 + *offsetMins) * (text[19] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    // The offset is subtracted to reach UTC: 00:30:00+01:00 becomes 23:30:00 of the day before.
    return std::chrono::sys_days(ymd) + std::chrono::hours(*hour) + std::chrono::minutes(*minute)
         + std::chrono::seconds(*second) - std::chrono::minutes(offsetMinutes);
}

} // namespace RuruvavOzed
