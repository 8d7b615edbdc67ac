#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace VornAPIKit {

class JSONDecoder;

// The system's one loosely typed JSON value. Numbers are doubles only: "3" and "3.0" read as the
// same value. Strings compare by canonical equivalence.
class JSONValue {
public:
    enum class Kind { null, boolean, number, string, array, object };
    using Array = std::vector<JSONValue>;
    using Object = std::map<QString, JSONValue>;

    JSONValue() = default;
    JSONValue(std::nullptr_t) {}
    JSONValue(bool value) : value_(value) {}
    JSONValue(double value) : value_(value) {}
    JSONValue(int value) : value_(double(value)) {}
    JSONValue(int64_t value) : value_(double(value)) {}
    JSONValue(const char *value) : value_(QString::fromUtf8(value)) {}
    JSONValue(QString value) : value_(std::move(value)) {}
    JSONValue(const QStringList &values);
    JSONValue(Array values) : value_(std::move(values)) {}
    JSONValue(Object members) : value_(std::move(members)) {}

    static JSONValue array(std::initializer_list<JSONValue> values) { return JSONValue(Array(values)); }
    static JSONValue object(std::initializer_list<std::pair<const QString, JSONValue>> members)
    {
        return JSONValue(Object(members));
    }

    // Reads one JSON text (a bare scalar too). Throws DecodingError for text that is not JSON.
    static JSONValue parse(const QByteArray &bytes);
    static JSONValue decode(const JSONDecoder &decoder);

    // Compact JSON; throws std::domain_error for a non-finite number.
    QByteArray data() const;

    Kind kind() const { return Kind(value_.index()); }
    bool isNull() const { return kind() == Kind::null; }

    std::optional<QString> stringValue() const;
    // The text in place, without a copy; null for any other kind.
    const QString *stringIf() const { return std::get_if<QString>(&value_); }
    std::optional<int64_t> intValue() const;
    std::optional<double> doubleValue() const;
    std::optional<bool> boolValue() const;
    std::optional<Array> arrayValue() const;
    std::optional<Object> objectValue() const;
    // The member under `key`; absent for a missing key and for anything that is not an object.
    std::optional<JSONValue> operator[](const QString &key) const;

    bool operator==(const JSONValue &other) const;
    size_t hash() const;

    nlohmann::json toNlohmann() const;
    static JSONValue fromNlohmann(const nlohmann::json &json);

private:
    std::variant<std::monostate, bool, double, QString, Array, Object> value_;
};

} // namespace VornAPIKit

template<>
struct std::hash<VornAPIKit::JSONValue> {
    size_t operator()(const VornAPIKit::JSONValue &value) const { return value.hash(); }
};
