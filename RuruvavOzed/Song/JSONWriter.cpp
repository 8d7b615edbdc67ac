/*
 * Walks a JSON value recursively and appends its text to one string. Each public call makes its
 * own Writer and an empty path, so calls share no state. The path grows and shrinks with the
 * recursion and serves only the error messages, while a flag handed downwards decides whether
 * numbers are tried as 32-bit floats.
 */
#include "RuruvavOzed/Song/JSONWriter.h"

#include <charconv>
#include <cmath>

namespace RuruvavOzed {

namespace {

// Fixed notation between these magnitudes, an exponent outside: whole numbers up to 2^53 keep every
// digit and no "e", while 1e-300 does not turn into three hundred zeros.
constexpr double kFixedLow = 1e-4;
constexpr double kFixedHigh = 9007199254740992.0; // 2^53

template <typename F>
std::string shortest(F value)
{
    char buffer[512];
    const double magnitude = std::fabs(static_cast<double>(value));
    const bool fixed = value == 0 || (magnitude >= kFixedLow && magnitude < kFixedHigh);
    const auto format = fixed ? std::chars_format::fixed : std::chars_format::scientific;
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format);
    return std::string(buffer, result.ptr);
}

void appendString(std::string& out, const std::string& text, bool escapeSlashes = true)
{
    static const char* hex = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        // Unsigned, so that the bytes of UTF-8 text, negative in a signed char, are not taken for
        // control characters below and pass through unchanged.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '/': out += escapeSlashes ? "\\/" : "/"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 0xF];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

class Writer {
public:
    std::string out;
    bool escapeSlashes = true;

    // `where` is one string shared by the whole walk: each container appends its step, recurses,
    // then cuts back to the length it had. `floats`, once true, holds for everything beneath.
    void write(const nlohmann::json& value, int depth, bool floats, std::string& where)
    {
        using T = nlohmann::json::value_t;
        switch (value.type()) {
        case T::null: out += "null"; break;
        case T::boolean: out += value.get<bool>() ? "true" : "false"; break;
        // Integers never pass through a double, so 9007199254740993 keeps its last digit.
        case T::number_integer: out += std::to_string(value.get<std::int64_t>()); break;
        case T::number_unsigned: out += std::to_string(value.get<std::uint64_t>()); break;
        case T::number_float: {
            const double number = value.get<double>();
            if (!std::isfinite(number))
                throw JSONWriter::Error(std::string("The number at ").append(where.empty() ? "the top" : where)
                                            .append(" is not finite and cannot be written."));
            const auto narrow = static_cast<float>(number);
            // The float form is used only if narrowing loses nothing: under `floats`,
            // 0.10000000149011612 is written as 0.1, while a double no float can hold keeps its
            // own digits.
            out += floats && static_cast<double>(narrow) == number ? JSONWriter::number(narrow)
                                                                   : JSONWriter::number(number);
            break;
        }
        case T::string: appendString(out, value.get_ref<const std::string&>(), escapeSlashes); break;
        case T::array: {
            if (value.empty()) {
                out += "[]";
                break;
            }
            out += "[\n";
            std::size_t index = 0;
            for (const auto& element : value) {
                const auto mark = where.size();
                where.append("[").append(std::to_string(index)).append("]");
                indent(depth + 1);
                write(element, depth + 1, floats, where);
                where.resize(mark);
                out += ++index < value.size() ? ",\n" : "\n";
            }
            indent(depth);
            out += ']';
            break;
        }
        case T::object: {
            if (value.empty()) {
                out += "{}";
                break;
            }
            out += "{\n";
            std::size_t index = 0;
            // nlohmann's object is a std::map: iteration is already in ascending byte order.
            for (const auto& [key, element] : value.items()) {
                const auto mark = where.size();
                // No dot before the first key, so the path reads "tracks[2].room".
                if (!where.empty())
                    where += '.';
                where += key;
                indent(depth + 1);
                appendString(out, key, escapeSlashes);
                out += " : ";
                // Only an object under "values" turns the float form on; a list or a bare number
                // there is still written as doubles.
                write(element, depth + 1, floats || (key == "values" && element.is_object()), where);
                where.resize(mark);
                out += ++index < value.size() ? ",\n" : "\n";
            }
            indent(depth);
            out += '}';
            break;
        }
        case T::binary:
        case T::discarded:
            throw JSONWriter::Error(std::string("A value at ").append(where).append(" has no JSON form."));
        }
    }

private:
    void indent(int depth) { out.append(static_cast<std::size_t>(depth) * 2, ' '); }
};

} // namespace

std::string JSONWriter::pretty(const nlohmann::json& value)
{
    Writer writer;
    std::string where;
    writer.write(value, 0, false, where);
    // A member is not moved out on return by itself, so std::move saves copying the whole
    // document.
    return std::move(writer.out);
}

std::string JSONWriter::prettyPlainSlashes(const nlohmann::json& value)
{
    Writer writer;
    // Reaches keys as well as values, since both go through appendString().
    writer.escapeSlashes = false;
    std::string where;
    writer.write(value, 0, false, where);
    return std::move(writer.out);
}

std::string JSONWriter::number(double value) { return shortest(value); }
std::string JSONWriter::number(float value) { return shortest(value); }

} // namespace RuruvavOzed
