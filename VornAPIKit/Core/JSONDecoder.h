#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "VornAPIKit/Core/JSONDocument.h"

namespace VornAPIKit {

// One step of a coding path: a member name or a position in an array.
using CodingKey = std::variant<QString, int>;

// Why a typed answer could not be read, with the path to the offending value.
class DecodingError : public std::exception {
public:
    enum class Kind { typeMismatch, valueNotFound, keyNotFound, dataCorrupted };

    DecodingError(Kind kind, std::vector<CodingKey> path, QString detail);

    Kind kind() const { return kind_; }
    const std::vector<CodingKey> &codingPath() const { return path_; }
    // The expected type's name for a mismatch or a null, the missing key's name, or the debug text.
    const QString &detail() const { return detail_; }
    const char *what() const noexcept override { return message_.c_str(); }

    static QString pathText(const std::vector<CodingKey> &path);

private:
    Kind kind_;
    std::vector<CodingKey> path_;
    QString detail_;
    std::string message_;
};

// A read-only view of one JSON value and its coding path. Response types read themselves with a
// static `decode(const JSONDecoder &)`; every failure is a DecodingError naming its path.
class JSONDecoder {
public:
    // Reads a copy of a value already in nlohmann's tree.
    JSONDecoder(const nlohmann::json &value, std::vector<CodingKey> path = {});
    JSONDecoder(std::shared_ptr<const JSONDocument> document, const JSONDocument::Node &node, std::vector<CodingKey> path);

    // Arrays and objects nest at most this deep in a text that parseBytes accepts.
    static constexpr int maximumNestingDepth = 512;

    // Parses bytes (DecodingError of kind dataCorrupted when they are not JSON) and decodes a T.
    template<typename T>
    static T decode(const QByteArray &bytes)
    {
        return T::decode(parse(bytes));
    }
    // The text's top value, read into a compact document (DecodingError as above).
    static JSONDecoder parse(const QByteArray &bytes);
    static nlohmann::json parseBytes(const QByteArray &bytes);

    // A copy of this value in nlohmann's tree: for small values only, as it costs what the tree costs.
    nlohmann::json json() const { return document_->toNlohmann(*node_); }
    const JSONDocument &document() const { return *document_; }
    const JSONDocument::Node &node() const { return *node_; }
    const std::vector<CodingKey> &codingPath() const { return path_; }
    bool isNull() const { return node_->type() == JSONDocument::Type::null; }
    bool isObject() const { return node_->type() == JSONDocument::Type::object; }
    bool isArray() const { return node_->type() == JSONDocument::Type::array; }

    bool contains(const QString &key) const;
    // The member under `key`: keyNotFound when missing, typeMismatch when this is no object.
    JSONDecoder member(const QString &key) const;
    // The member, or nothing when it is missing or null.
    std::optional<JSONDecoder> optionalMember(const QString &key) const;
    size_t count() const;
    JSONDecoder element(size_t index) const;

    QString string() const;
    bool boolean() const;
    double number() const;
    int64_t int64() const;

    template<typename T>
    T as() const
    {
        return T::decode(*this);
    }

    [[noreturn]] void typeMismatch(const char *expected) const;

private:
    std::shared_ptr<const JSONDocument> document_;
    const JSONDocument::Node *node_;
    std::vector<CodingKey> path_;
};

} // namespace VornAPIKit
