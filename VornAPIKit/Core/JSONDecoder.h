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
    JSONDecoder(const nlohmann::json &value, std::vector<CodingKey> path = {});

    // Arrays and objects nest at most this deep in a text that parseBytes accepts.
    static constexpr int maximumNestingDepth = 512;

    // Parses bytes (DecodingError of kind dataCorrupted when they are not JSON) and decodes a T.
    template<typename T>
    static T decode(const QByteArray &bytes)
    {
        const nlohmann::json json = parseBytes(bytes);
        return T::decode(JSONDecoder(json));
    }
    static nlohmann::json parseBytes(const QByteArray &bytes);

    const nlohmann::json &json() const { return *value_; }
    const std::vector<CodingKey> &codingPath() const { return path_; }
    bool isNull() const { return value_->is_null(); }
    bool isObject() const { return value_->is_object(); }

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
    const nlohmann::json *value_;
    std::vector<CodingKey> path_;
};

} // namespace VornAPIKit
