#include "VornAPIKit/Core/JSONDecoder.h"

#include <cmath>

namespace VornAPIKit {

namespace {

std::string messageFor(DecodingError::Kind kind, const std::vector<CodingKey> &path, const QString &detail)
{
    const QString where = DecodingError::pathText(path);
    switch (kind) {
    case DecodingError::Kind::typeMismatch:
        return (where + QStringLiteral(" is not ") + detail).toStdString();
    case DecodingError::Kind::valueNotFound:
        return (where + QStringLiteral(" is null, expected ") + detail).toStdString();
    case DecodingError::Kind::keyNotFound: {
        auto full = path;
        full.push_back(detail);
        return (QStringLiteral("missing ") + DecodingError::pathText(full)).toStdString();
    }
    case DecodingError::Kind::dataCorrupted:
        return detail.toStdString();
    }
    return {};
}

} // namespace

DecodingError::DecodingError(Kind kind, std::vector<CodingKey> path, QString detail)
    : kind_(kind), path_(std::move(path)), detail_(std::move(detail)), message_(messageFor(kind_, path_, detail_))
{
}

QString DecodingError::pathText(const std::vector<CodingKey> &path)
{
    QStringList parts;
    for (const auto &key : path) {
        if (auto index = std::get_if<int>(&key))
            parts << QStringLiteral("[%1]").arg(*index);
        else
            parts << std::get<QString>(key);
    }
    return parts.join(u'.');
}

JSONDecoder::JSONDecoder(const nlohmann::json &value, std::vector<CodingKey> path)
    : value_(&value), path_(std::move(path))
{
}

namespace {

// True when no array or object of the text lies deeper than `limit` levels. Exact for every text
// the parser accepts (and for the accepted start of one it refuses), so the parser never builds a
// value deeper than this.
bool nestsWithin(const QByteArray &bytes, int limit)
{
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : bytes) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

} // namespace

nlohmann::json JSONDecoder::parseBytes(const QByteArray &bytes)
{
    // Converting, comparing and writing values recurse once per level: a text nested deeper than
    // anything the platform sends is refused before it is read.
    if (!nestsWithin(bytes, maximumNestingDepth))
        throw DecodingError(DecodingError::Kind::dataCorrupted, {},
                            QStringLiteral("The given data was not valid JSON. (nested deeper than %1 levels)").arg(maximumNestingDepth));
    try {
        return nlohmann::json::parse(bytes.begin(), bytes.end());
    } catch (const nlohmann::json::exception &error) {
        throw DecodingError(DecodingError::Kind::dataCorrupted, {},
                            QStringLiteral("The given data was not valid JSON. (%1)").arg(QString::fromUtf8(error.what())));
    }
}

bool JSONDecoder::contains(const QString &key) const
{
    return value_->is_object() && value_->contains(key.toStdString());
}

JSONDecoder JSONDecoder::member(const QString &key) const
{
    if (!value_->is_object())
        typeMismatch("Object");
    auto it = value_->find(key.toStdString());
    if (it == value_->end())
        throw DecodingError(DecodingError::Kind::keyNotFound, path_, key);
    auto path = path_;
    path.push_back(key);
    return JSONDecoder(*it, std::move(path));
}

std::optional<JSONDecoder> JSONDecoder::optionalMember(const QString &key) const
{
    if (!value_->is_object())
        typeMismatch("Object");
    auto it = value_->find(key.toStdString());
    if (it == value_->end() || it->is_null())
        return std::nullopt;
    auto path = path_;
    path.push_back(key);
    return JSONDecoder(*it, std::move(path));
}

size_t JSONDecoder::count() const
{
    if (!value_->is_array())
        typeMismatch("Array");
    return value_->size();
}

JSONDecoder JSONDecoder::element(size_t index) const
{
    if (!value_->is_array())
        typeMismatch("Array");
    auto path = path_;
    path.push_back(int(index));
    return JSONDecoder((*value_)[index], std::move(path));
}

void JSONDecoder::typeMismatch(const char *expected) const
{
    if (value_->is_null())
        throw DecodingError(DecodingError::Kind::valueNotFound, path_, QString::fromUtf8(expected));
    throw DecodingError(DecodingError::Kind::typeMismatch, path_, QString::fromUtf8(expected));
}

QString JSONDecoder::string() const
{
    if (!value_->is_string())
        typeMismatch("String");
    return QString::fromStdString(value_->get_ref<const std::string &>());
}

bool JSONDecoder::boolean() const
{
    if (!value_->is_boolean())
        typeMismatch("Bool");
    return value_->get<bool>();
}

double JSONDecoder::number() const
{
    if (!value_->is_number())
        typeMismatch("Double");
    return value_->get<double>();
}

int64_t JSONDecoder::int64() const
{
    if (value_->is_number_integer()) {
        if (value_->is_number_unsigned() && value_->get<uint64_t>() > uint64_t(INT64_MAX))
            typeMismatch("Int64");
        return value_->get<int64_t>();
    }
    if (value_->is_number_float()) {
        // An integer written with a fraction of zero still reads as that integer.
        const double number = value_->get<double>();
        if (std::trunc(number) == number && std::fabs(number) < 9223372036854775807.0)
            return int64_t(number);
    }
    typeMismatch("Int64");
}

} // namespace VornAPIKit
