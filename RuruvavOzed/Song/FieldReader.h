#pragma once
// Strict readers for the fields of the studio's JSON records. A required key that is missing, a
// value of the wrong type, a malformed identifier or date throws SongFileError (decode) naming the
// place in the file; optional keys read null the same as missing, as older files expect.

#include "RuruvavOzed/Song/SongFileError.h"

#include <QUuid>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace RuruvavOzed {

class FieldReader {
public:
    using json = nlohmann::json;

    FieldReader(const json& object, std::string where);

    const json* find(std::string_view key) const; // null for a missing key or a null value
    const json& require(std::string_view key) const;
    std::string at(std::string_view key) const; // "tracks[1].level", for messages

    std::int64_t integer(std::string_view key) const;
    double number(std::string_view key) const;
    bool boolean(std::string_view key) const;
    std::string text(std::string_view key) const;
    QUuid uuid(std::string_view key) const;
    std::chrono::sys_seconds date(std::string_view key) const;

    std::optional<std::int64_t> optionalInteger(std::string_view key) const;
    std::optional<double> optionalNumber(std::string_view key) const;
    std::optional<bool> optionalBoolean(std::string_view key) const;
    std::optional<std::string> optionalText(std::string_view key) const;
    std::optional<QUuid> optionalUuid(std::string_view key) const;

    // Value readers for elements of lists.
    static std::int64_t integer(const json& value, const std::string& where);
    static double number(const json& value, const std::string& where);
    static bool boolean(const json& value, const std::string& where);
    static std::string text(const json& value, const std::string& where);
    static QUuid uuid(const json& value, const std::string& where);
    static const json& array(const json& value, const std::string& where);
    static const json& object(const json& value, const std::string& where);

    [[noreturn]] static void fail(const std::string& where, const std::string& problem);

    // Identifiers are written in their canonical 8-4-4-4-12 form, upper case.
    static std::string uuidText(const QUuid& id);
    static std::optional<QUuid> parseUuid(std::string_view text);
    // Dates are ISO-8601 internet date-times in UTC without fractional seconds.
    static std::string dateText(std::chrono::sys_seconds date);
    static std::optional<std::chrono::sys_seconds> parseDate(std::string_view text);

private:
    const json& object_;
    std::string where_;
};

} // namespace RuruvavOzed
