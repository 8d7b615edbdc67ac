/*
 * Converts a JSON value, held in one variant, from the compact document or nlohmann's tree and
 * back to text, and gives typed access, equality and a hash. Both ways in turn numbers of every
 * kind into double, so whole numbers beyond 2^53 may be rounded. The way out builds an nlohmann
 * tree first and lets that write the text. Typed getters answer nothing for another kind instead
 * of converting. Equality and hash both treat strings and keys by canonical form, so a change to
 * one needs its match in the other.
 */
#include "VornAPIKit/Core/JSONValue.h"

#include "VornAPIKit/Core/CanonicalText.h"
#include "VornAPIKit/Core/JSONDecoder.h"

#include <QHash>

#include <cmath>
#include <cstring>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace VornAPIKit {

namespace {

// Below this bound every whole number has an exact double and fits int64_t, so toNlohmann() can
// cast without loss.
constexpr double twoTo53 = 9007199254740992.0;

} // namespace

JSONValue::JSONValue(const QStringList &values)
{
    Array array;
    array.reserve(values.size());
    for (const QString &value : values)
        array.emplace_back(value);
    value_ = std::move(array);
}

namespace {

// Nodes hold only offsets, so the document is passed along at each level. Texts are copied into
// QStrings, and the result does not need the document afterwards.
JSONValue fromNode(const JSONDocument &document, const JSONDocument::Node &node)
{
    using Type = JSONDocument::Type;
    switch (node.type()) {
    case Type::null:
        return JSONValue();
    case Type::boolean:
        return JSONValue(document.boolean(node));
    // 9007199254740993, which is 2^53 + 1, has no double of its own and becomes 9007199254740992.
    case Type::integer:
        return JSONValue(double(document.integer(node)));
    case Type::unsignedInteger:
        return JSONValue(double(document.unsignedInteger(node)));
    case Type::floating:
        return JSONValue(document.floating(node));
    case Type::string: {
        const std::string_view text = document.text(node);
        return JSONValue(QString::fromUtf8(text.data(), qsizetype(text.size())));
    }
    case Type::array: {
        JSONValue::Array array;
        array.reserve(node.size());
        const JSONDocument::Node *elements = document.block(node);
        for (uint32_t index = 0; index < node.size(); ++index)
            array.push_back(fromNode(document, elements[index]));
        return JSONValue(std::move(array));
    }
    case Type::object: {
        JSONValue::Object object;
        const JSONDocument::Node *members = document.block(node);
        for (uint32_t index = 0; index < node.size(); ++index) {
            const std::string_view key = document.text(members[2 * index]);
            // The last of a repeated key wins, as in JSONDocument::member().
            object.insert_or_assign(QString::fromUtf8(key.data(), qsizetype(key.size())),
                                    fromNode(document, members[2 * index + 1]));
        }
        return JSONValue(std::move(object));
    }
    }
    return JSONValue();
}

} // namespace

JSONValue JSONValue::parse(const QByteArray &bytes) { return decode(JSONDecoder::parse(bytes)); }

// Takes the decoder's whole subtree. The coding path goes unused, since a JSON value of every type
// is accepted here.
JSONValue JSONValue::decode(const JSONDecoder &decoder) { return fromNode(decoder.document(), decoder.node()); }

JSONValue JSONValue::fromNlohmann(const nlohmann::json &json)
{
    switch (json.type()) {
    case nlohmann::json::value_t::null:
        return JSONValue();
    case nlohmann::json::value_t::boolean:
        return JSONValue(json.get<bool>());
    case nlohmann::json::value_t::number_integer:
        return JSONValue(double(json.get<int64_t>()));
    case nlohmann::json::value_t::number_unsigned:
        return JSONValue(double(json.get<uint64_t>()));
    case nlohmann::json::value_t::number_float:
        return JSONValue(json.get<double>());
    case nlohmann::json::value_t::string:
        return JSONValue(QString::fromStdString(json.get_ref<const std::string &>()));
    case nlohmann::json::value_t::array: {
        Array array;
        array.reserve(json.size());
        for (const auto &element : json)
            array.push_back(fromNlohmann(element));
        return JSONValue(std::move(array));
    }
    case nlohmann::json::value_t::object: {
        Object object;
        for (const auto &[key, member] : json.items())
            object.insert_or_assign(QString::fromStdString(key), fromNlohmann(member));
        return JSONValue(std::move(object));
    }
    // Binary and discarded values end here with an error, whereas JSONDocument::of() reads both as
    // null.
    default:
        throw DecodingError(DecodingError::Kind::dataCorrupted, {}, QStringLiteral("not JSON"));
    }
}

nlohmann::json JSONValue::toNlohmann() const
{
    switch (kind()) {
    case Kind::null:
        return nullptr;
    case Kind::boolean:
        return std::get<bool>(value_);
    case Kind::number: {
        const double number = std::get<double>(value_);
        // JSON has no notation for NaN or infinity. One such number at any depth ends the whole
        // conversion, and data() with it.
        if (!std::isfinite(number))
            throw std::domain_error("a JSON number must be finite");
        // Whole numbers that a double holds exactly are written without a fraction; -0 as 0.
        if (std::trunc(number) == number && std::fabs(number) < twoTo53)
            return int64_t(number);
        // Reached by fractions and by magnitudes from 2^53 up: 3.0 has already left as the integer
        // 3, while 1.5 stays a double.
        return number;
    }
    case Kind::string:
        return std::get<QString>(value_).toStdString();
    case Kind::array: {
        auto array = nlohmann::json::array();
        for (const auto &element : std::get<Array>(value_))
            array.push_back(element.toNlohmann());
        return array;
    }
    case Kind::object: {
        auto object = nlohmann::json::object();
        for (const auto &[key, member] : std::get<Object>(value_))
            object[key.toStdString()] = member.toNlohmann();
        return object;
    }
    }
    return nullptr;
}

QByteArray JSONValue::data() const
{
    // Compact, since -1 asks for no line breaks or indentation, with non-ASCII characters kept as
    // UTF-8. The replace handler writes U+FFFD for invalid UTF-8, where the default one would
    // throw.
    const std::string text = toNlohmann().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

std::optional<QString> JSONValue::stringValue() const
{
    if (auto value = std::get_if<QString>(&value_))
        return *value;
    return std::nullopt;
}

// Fractions are cut toward zero, so 2.9 gives 2 and -2.9 gives -2. NaN gives 0, while a value of
// another kind gives nothing.
std::optional<int64_t> JSONValue::intValue() const
{
    auto value = std::get_if<double>(&value_);
    if (!value)
        return std::nullopt;
    const double truncated = std::trunc(*value);
    // Out of range (or not finite) saturates rather than stopping the program.
    if (std::isnan(truncated))
        return 0;
    // As a double this literal is 2^63, one more than INT64_MAX, so >= catches exactly the values
    // too large for the cast below, which would be undefined for them.
    if (truncated >= 9223372036854775807.0)
        return INT64_MAX;
    if (truncated <= -9223372036854775808.0)
        return INT64_MIN;
    return int64_t(truncated);
}

std::optional<double> JSONValue::doubleValue() const
{
    if (auto value = std::get_if<double>(&value_))
        return *value;
    return std::nullopt;
}

std::optional<bool> JSONValue::boolValue() const
{
    if (auto value = std::get_if<bool>(&value_))
        return *value;
    return std::nullopt;
}

std::optional<JSONValue::Array> JSONValue::arrayValue() const
{
    if (auto value = std::get_if<Array>(&value_))
        return *value;
    return std::nullopt;
}

std::optional<JSONValue::Object> JSONValue::objectValue() const
{
    if (auto value = std::get_if<Object>(&value_))
        return *value;
    return std::nullopt;
}

// Copies just the one member, where objectValue() copies the whole object. A member that is
// present but null comes back as a null JSONValue, distinct from the nothing given for a missing
// key or a non-object.
std::optional<JSONValue> JSONValue::operator[](const QString &key) const
{
    auto object = std::get_if<Object>(&value_);
    if (!object)
        return std::nullopt;
    auto it = object->find(key);
    if (it == object->end())
        return std::nullopt;
    return it->second;
}

// Numbers compare as doubles, so -0 equals 0 and NaN differs from itself. Arrays need equal
// lengths and equal elements in the same order.
bool JSONValue::operator==(const JSONValue &other) const
{
    if (kind() != other.kind())
        return false;
    switch (kind()) {
    case Kind::null:
        return true;
    case Kind::boolean:
        return std::get<bool>(value_) == std::get<bool>(other.value_);
    case Kind::number:
        return std::get<double>(value_) == std::get<double>(other.value_);
    case Kind::string:
        return canonicallyEqual(std::get<QString>(value_), std::get<QString>(other.value_));
    case Kind::array:
        return std::get<Array>(value_) == std::get<Array>(other.value_);
    case Kind::object: {
        const auto &a = std::get<Object>(value_);
        const auto &b = std::get<Object>(other.value_);
        // The loop below only looks for a's keys in b, so without this test `{"a":1}` would equal
        // `{"a":1,"b":2}`.
        if (a.size() != b.size())
            return false;
        for (const auto &[key, member] : a) {
            auto it = b.find(key);
            if (it == b.end()) {
                // Keys too compare by canonical equivalence.
                const QString &wanted = key; // a lambda may not name a structured binding before clang 16
                // A linear scan, run only when the direct lookup fails, for example when one key
                // has é as a single code point and the other as e with a combining accent.
                it = std::find_if(b.begin(), b.end(), [&](const auto &entry) { return canonicallyEqual(entry.first, wanted); });
                if (it == b.end())
                    return false;
            }
            if (!(it->second == member))
                return false;
        }
        return true;
    }
    }
    return false;
}

// Values that operator== calls equal must hash alike. Starting from the kind gives false, 0 and an
// empty array different seeds.
size_t JSONValue::hash() const
{
    size_t seed = size_t(kind());
    switch (kind()) {
    case Kind::null:
        return seed;
    case Kind::boolean:
        return hashCombine(seed, std::get<bool>(value_) ? 1 : 0);
    case Kind::number: {
        double number = std::get<double>(value_);
        if (number == 0)
            number = 0; // -0 hashes as +0, since they are equal
        uint64_t bits;
        std::memcpy(&bits, &number, sizeof bits);
        return hashCombine(seed, std::hash<uint64_t>{}(bits));
    }
    case Kind::string:
        return hashCombine(seed, canonicalHash(std::get<QString>(value_)));
    case Kind::array:
        for (const auto &element : std::get<Array>(value_))
            seed = hashCombine(seed, element.hash());
        return seed;
    case Kind::object: {
        // Member hashes are summed, not chained, so their order does not matter, just as
        // operator== ignores it. The sum may wrap, which is well defined for size_t.
        size_t members = 0;
        for (const auto &[key, member] : std::get<Object>(value_))
            members += hashCombine(canonicalHash(key), member.hash());
        return hashCombine(seed, members);
    }
    }
    return seed;
}

} // namespace VornAPIKit
