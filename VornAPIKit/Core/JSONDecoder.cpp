/*
 * Parses JSON text into a shared document and reads it through light views. A view holds the
 * document, a pointer to one node and the path of keys and indexes that led there; stepping into a
 * member or element makes a new view with a longer path. Because views share ownership of the
 * document, a node pointer stays usable after the view it came from is gone. Reading a value as
 * the wrong type throws an error that carries the path. Both ways of parsing text check its
 * nesting depth first.
 */
#include "VornAPIKit/Core/JSONDecoder.h"

#include <cmath>

namespace VornAPIKit {

namespace {

// The meaning of the detail depends on the kind: an expected type, a missing key or a whole
// message. For the path "items", 2, a mismatch with detail "String" gives "items.[2] is not
// String", and a missing key "id" gives "missing items.[2].id".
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

// The message is built from the members because the parameters have been moved from by then;
// message_ must therefore be declared after the other three.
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

// node_ is read out of document_, so document_ has to be declared, and thus initialised, first.
JSONDecoder::JSONDecoder(const nlohmann::json &value, std::vector<CodingKey> path)
    : document_(JSONDocument::of(value)), node_(&document_->root()), path_(std::move(path))
{
}

JSONDecoder::JSONDecoder(std::shared_ptr<const JSONDocument> document, const JSONDocument::Node &node,
                         std::vector<CodingKey> path)
    : document_(std::move(document)), node_(&node), path_(std::move(path))
{
}

namespace {

// True when no array or object of the text lies deeper than `limit` levels. Exact for every text
// the parser accepts (and for the accepted start of one it refuses), so the parser never builds a
// value deeper than this.
bool nestsWithin(const QByteArray &bytes, int limit)
{
    // Brackets inside strings must not count, and a backslash hides the character after it:
    // ["\"["] reaches depth 1 only. Going byte by byte is enough, as no byte of a multi-byte UTF-8
    // character equals one of these ASCII signs.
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
            // With a limit of 2, [[1]] passes, while [[[ is refused at its third bracket without
            // reading the rest.
            if (++depth > limit)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// Converting, comparing and writing values recurse once per level: a text nested deeper than
// anything the platform sends is refused before it is read.
void checkNesting(const QByteArray &bytes)
{
    if (!nestsWithin(bytes, JSONDecoder::maximumNestingDepth))
        throw DecodingError(DecodingError::Kind::dataCorrupted, {},
                            QStringLiteral("The given data was not valid JSON. (nested deeper than %1 levels)")
                                .arg(JSONDecoder::maximumNestingDepth));
}

} // namespace

JSONDecoder JSONDecoder::parse(const QByteArray &bytes)
{
    checkNesting(bytes);
    std::shared_ptr<const JSONDocument> document = JSONDocument::parse(bytes);
    // Taken before the pointer is moved away; the move hands over ownership and leaves the
    // document where it is, so the reference stays valid.
    const JSONDocument::Node &root = document->root();
    return JSONDecoder(std::move(document), root, {});
}

nlohmann::json JSONDecoder::parseBytes(const QByteArray &bytes)
{
    checkNesting(bytes);
    try {
        return nlohmann::json::parse(bytes.begin(), bytes.end());
    } catch (const nlohmann::json::exception &error) {
        // The library's exception becomes a DecodingError, the same type the nesting check throws.
        throw DecodingError(DecodingError::Kind::dataCorrupted, {},
                            QStringLiteral("The given data was not valid JSON. (%1)").arg(QString::fromUtf8(error.what())));
    }
}

namespace {

using JSONType = JSONDocument::Type;

// The returned view points into `storage`, which the caller must keep alive until the lookup is
// done.
std::string_view keyBytes(const QString &key, QByteArray &storage)
{
    storage = key.toUtf8();
    return {storage.constData(), size_t(storage.size())};
}

} // namespace

// A member whose value is null counts as present, and a value that is not an object gives false
// instead of throwing.
bool JSONDecoder::contains(const QString &key) const
{
    QByteArray storage;
    return isObject() && document_->member(*node_, keyBytes(key, storage));
}

// A null member is returned as a view like any other; the error comes only when it is read as some
// type. Use optionalMember where null should mean absent.
JSONDecoder JSONDecoder::member(const QString &key) const
{
    if (!isObject())
        typeMismatch("Object");
    QByteArray storage;
    const JSONDocument::Node *found = document_->member(*node_, keyBytes(key, storage));
    if (!found)
        throw DecodingError(DecodingError::Kind::keyNotFound, path_, key);
    // The path is copied, not extended in place, so this view can still be asked for sibling
    // members.
    auto path = path_;
    path.push_back(key);
    return JSONDecoder(document_, *found, std::move(path));
}

std::optional<JSONDecoder> JSONDecoder::optionalMember(const QString &key) const
{
    if (!isObject())
        typeMismatch("Object");
    QByteArray storage;
    const JSONDocument::Node *found = document_->member(*node_, keyBytes(key, storage));
    // A missing key and an explicit null are treated alike here.
    if (!found || found->type() == JSONType::null)
        return std::nullopt;
    auto path = path_;
    path.push_back(key);
    return JSONDecoder(document_, *found, std::move(path));
}

size_t JSONDecoder::count() const
{
    if (!isArray())
        typeMismatch("Array");
    return node_->size();
}

JSONDecoder JSONDecoder::element(size_t index) const
{
    if (!isArray())
        typeMismatch("Array");
    // Valid indexes end at size - 1; asking an array of three for element 3 throws with the
    // array's own path.
    if (index >= node_->size())
        throw DecodingError(DecodingError::Kind::valueNotFound, path_, QStringLiteral("an element at %1").arg(index));
    auto path = path_;
    path.push_back(int(index));
    return JSONDecoder(document_, document_->block(*node_)[index], std::move(path));
}

// A null is reported as a missing value, anything else as a wrong type. Both branches throw, and
// callers such as number() depend on that, having nothing to return after the call.
void JSONDecoder::typeMismatch(const char *expected) const
{
    if (isNull())
        throw DecodingError(DecodingError::Kind::valueNotFound, path_, QString::fromUtf8(expected));
    throw DecodingError(DecodingError::Kind::typeMismatch, path_, QString::fromUtf8(expected));
}

QString JSONDecoder::string() const
{
    if (node_->type() != JSONType::string)
        typeMismatch("String");
    const std::string_view text = document_->text(*node_);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

bool JSONDecoder::boolean() const
{
    if (node_->type() != JSONType::boolean)
        typeMismatch("Bool");
    return document_->boolean(*node_);
}

// Accepts all three numeric forms; integers beyond 2^53 in magnitude may be rounded, as a double
// cannot hold each of them exactly.
double JSONDecoder::number() const
{
    switch (node_->type()) {
    case JSONType::integer:
        return double(document_->integer(*node_));
    case JSONType::unsignedInteger:
        return double(document_->unsignedInteger(*node_));
    case JSONType::floating:
        return document_->floating(*node_);
    default:
        typeMismatch("Double");
    }
}

int64_t JSONDecoder::int64() const
{
    switch (node_->type()) {
    case JSONType::integer:
        return document_->integer(*node_);
    case JSONType::unsignedInteger:
        // Checked before the cast: 9223372036854775807 passes, and one more is a mismatch instead
        // of wrapping to a negative number.
        if (document_->unsignedInteger(*node_) > uint64_t(INT64_MAX))
            typeMismatch("Int64");
        return int64_t(document_->unsignedInteger(*node_));
    case JSONType::floating: {
        // An integer written with a fraction of zero still reads as that integer.
        const double number = document_->floating(*node_);
        // So 3.0 reads as 3, while 3.5 is a mismatch. The constant rounds to 2^63 as a double, so
        // the strict comparison keeps out 2^63 itself, which the cast could not represent.
        if (std::trunc(number) == number && std::fabs(number) < 9223372036854775807.0)
            return int64_t(number);
        break;
    }
    default:
        break;
    }
    typeMismatch("Int64");
}

} // namespace VornAPIKit
