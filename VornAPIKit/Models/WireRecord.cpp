/*
 * Gives records their shared way in and out of JSON: WireReader looks members up in a parsed
 * document, and WireWriter collects them in an ordered object. Strict reads and reads with a
 * fallback treat null as missing and throw on a wrong type, while the lenient ones answer with
 * nothing or the fallback. Writer calls chain on one object until done() moves it out, so that
 * call comes last. wireText() turns the result into bytes.
 */
#include "VornAPIKit/Models/WireRecord.h"


#include <cmath>
#include <limits>

namespace VornAPIKit {

using WireType = JSONDocument::Type;

// The reader keeps references, not copies, so the decoder passed in must outlive it. Checking for
// an object once here lets later lookups go straight to the members.
WireReader::WireReader(const JSONDecoder &decoder) : decoder_(decoder), document_(decoder.document())
{
    if (!decoder.isObject())
        decoder.typeMismatch("Object");
}

// Folding a JSON null into a null pointer here is what makes has(), the optional reads and the
// fallbacks treat it as a missing key.
const JSONDocument::Node *WireReader::node(const char *key) const
{
    const JSONDocument::Node *member = document_.member(decoder_.node(), key);
    if (!member || member->type() == WireType::null)
        return nullptr;
    return member;
}

QString WireReader::text(const JSONDocument::Node &node) const
{
    const std::string_view bytes = document_.text(node);
    return QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
}

std::optional<nlohmann::json> WireReader::find(const char *key) const
{
    if (const JSONDocument::Node *member = node(key))
        return document_.toNlohmann(*member);
    return std::nullopt;
}

// Looks the member up a second time through the decoder, which gives the error its path; the cost
// falls on failures alone.
void WireReader::mismatch(const char *key, const char *expected) const
{
    at(key).typeMismatch(expected);
}

QString WireReader::text(const char *key) const
{
    return at(key).string();
}

int64_t WireReader::integer(const char *key) const
{
    return at(key).int64();
}

bool WireReader::flag(const char *key) const
{
    return at(key).boolean();
}

QStringList WireReader::texts(const char *key) const
{
    const JSONDecoder array = at(key);
    const size_t count = array.count();
    QStringList items;
    items.reserve(qsizetype(count));
    // The elements lie side by side, so they are read by index without building a decoder for each
    // one. A null element fails the list like any other wrong type.
    const JSONDocument::Node *elements = document_.block(array.node());
    for (size_t index = 0; index < count; ++index) {
        if (elements[index].type() != WireType::string)
            array.element(index).typeMismatch("String");
        items.append(text(elements[index]));
    }
    return items;
}

QString WireReader::text(const char *key, const QString &fallback) const
{
    const JSONDocument::Node *value = node(key);
    if (!value)
        return fallback;
    if (value->type() != WireType::string)
        mismatch(key, "String");
    return text(*value);
}

std::optional<QString> WireReader::optionalText(const char *key) const
{
    const JSONDocument::Node *value = node(key);
    if (!value)
        return std::nullopt;
    if (value->type() != WireType::string)
        mismatch(key, "String");
    return text(*value);
}

int64_t WireReader::integer(const char *key, int64_t fallback) const
{
    if (const JSONDocument::Node *value = node(key)) {
        // Values stored as integers take this short way. Other types go through int64(), which
        // either converts or throws, so a mistyped value does not turn into the fallback.
        if (value->type() == WireType::integer)
            return document_.integer(*value);
        return at(key).int64();
    }
    return fallback;
}

std::optional<int64_t> WireReader::optionalInteger(const char *key) const
{
    if (!has(key))
        return std::nullopt;
    // The 0 cannot come back, since has() has just found a value.
    return integer(key, 0);
}

bool WireReader::flag(const char *key, bool fallback) const
{
    const JSONDocument::Node *value = node(key);
    if (!value)
        return fallback;
    if (value->type() != WireType::boolean)
        mismatch(key, "Bool");
    return document_.boolean(*value);
}

std::optional<bool> WireReader::optionalFlag(const char *key) const
{
    if (!has(key))
        return std::nullopt;
    return flag(key);
}

std::optional<double> WireReader::optionalNumber(const char *key) const
{
    if (!has(key))
        return std::nullopt;
    return at(key).number();
}

Permissions WireReader::permissions(const char *key) const
{
    return has(key) ? Permissions::decode(at(key)) : Permissions::defaultValue();
}

QStringList WireReader::textsOr(const char *key) const
{
    return has(key) ? texts(key) : QStringList{};
}

std::optional<QString> WireReader::lenientText(const char *key) const
{
    const JSONDocument::Node *value = document_.member(decoder_.node(), key);
    if (!value || value->type() != WireType::string)
        return std::nullopt;
    return text(*value);
}

int64_t WireReader::lenientInteger(const char *key, int64_t fallback) const
{
    const JSONDocument::Node *value = node(key);
    if (!value || (value->type() != WireType::integer && value->type() != WireType::unsignedInteger && value->type() != WireType::floating))
        return fallback;
    // A number that int64() rejects gives the fallback as well. Only DecodingError is caught, so
    // other exceptions still pass through.
    try {
        return at(key).int64();
    } catch (const DecodingError &) {
        return fallback;
    }
}

std::optional<bool> WireReader::lenientFlag(const char *key) const
{
    const JSONDocument::Node *value = node(key);
    if (!value || value->type() != WireType::boolean)
        return std::nullopt;
    return document_.boolean(*value);
}

bool WireReader::lenientFlag(const char *key, bool fallback) const
{
    return lenientFlag(key).value_or(fallback);
}

std::optional<int64_t> WireReader::lenientWhole(const char *key) const
{
    const JSONDocument::Node *value = node(key);
    if (!value)
        return std::nullopt;
    if (value->type() == WireType::integer)
        return document_.integer(*value);
    // A value stored as floating is refused even when whole. An unsigned one is compared with the
    // signed maximum before the cast: 9223372036854775807 passes, 9223372036854775808 reads as
    // missing.
    if (value->type() != WireType::unsignedInteger || document_.unsignedInteger(*value) > uint64_t(std::numeric_limits<int64_t>::max()))
        return std::nullopt;
    return int64_t(document_.unsignedInteger(*value));
}

std::optional<int> WireReader::lenientInt(const char *key) const
{
    const std::optional<int64_t> value = lenientWhole(key);
    // Narrowing needs its own range test: 3000000000 fits int64_t but not a 32-bit int, so there
    // it reads as missing instead of changing its value.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

WireWriter &WireWriter::text(const char *key, const QString &value)
{
    object_[key] = value.toStdString();
    return *this;
}

WireWriter &WireWriter::text(const char *key, const std::optional<QString> &value)
{
    // An absent value leaves no key at all rather than a null; WireReader's optional reads take
    // both the same way.
    if (value)
        object_[key] = value->toStdString();
    return *this;
}

WireWriter &WireWriter::integer(const char *key, int64_t value)
{
    object_[key] = value;
    return *this;
}

WireWriter &WireWriter::integer(const char *key, const std::optional<int64_t> &value)
{
    if (value)
        object_[key] = *value;
    return *this;
}

WireWriter &WireWriter::flag(const char *key, bool value)
{
    object_[key] = value;
    return *this;
}

WireWriter &WireWriter::flag(const char *key, const std::optional<bool> &value)
{
    if (value)
        object_[key] = *value;
    return *this;
}

WireWriter &WireWriter::texts(const char *key, const QStringList &values)
{
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const QString &item : values)
        array.push_back(item.toStdString());
    object_[key] = std::move(array);
    return *this;
}

WireWriter &WireWriter::number(const char *key, double value)
{
    // 2.0 is written as 2, and 2.5 stays 2.5. The bound keeps the cast within int64_t, so 1e16
    // stays a double, and it also stops infinity, which equals its own truncation; NaN fails the
    // first test.
    if (value == std::trunc(value) && std::abs(value) < 9.0e15)
        object_[key] = int64_t(value);
    else
        object_[key] = value;
    return *this;
}

WireWriter &WireWriter::number(const char *key, const std::optional<double> &value)
{
    return value ? number(key, *value) : *this;
}

WireWriter &WireWriter::value(const char *key, nlohmann::ordered_json value)
{
    object_[key] = std::move(value);
    return *this;
}

WireWriter &WireWriter::merge(const nlohmann::ordered_json &members)
{
    // A key already put takes the new value but keeps its place; new keys follow in the order of
    // the other record.
    for (const auto &[key, value] : members.items())
        object_[key] = value;
    return *this;
}

QByteArray wireText(const nlohmann::ordered_json &value)
{
    // A lone surrogate in a text becomes U+FFFD rather than failing the whole record.
    const std::string text = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace VornAPIKit

namespace VornAPIKit {

// Both settings go out as their raw words, visibility first, so the object has the same shape
// wherever it is embedded.
nlohmann::ordered_json permissionsWire(const Permissions &permissions)
{
    return WireWriter()
        .text("visibility", rawValue(permissions.visibility))
        .text("workspace_access", rawValue(permissions.workspaceAccess))
        .done();
}

} // namespace VornAPIKit
