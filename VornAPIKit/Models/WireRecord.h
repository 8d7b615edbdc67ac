#pragma once

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Models/Permissions.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>

namespace VornAPIKit {

// Reads the members of one platform record. A missing key and a JSON null are alike; a present
// value of another JSON type fails the record with its path. Lookups go straight to the parsed
// object: a coding path is built only for a nested record or for the error of a failure, so
// reading ten thousand apps costs little more than parsing them.
class WireReader {
public:
    explicit WireReader(const JSONDecoder &decoder);

    const JSONDecoder &decoder() const { return decoder_; }
    // A copy of the member when present and not null, for small members read as a tree.
    std::optional<nlohmann::json> find(const char *key) const;
    bool has(const char *key) const { return node(key) != nullptr; }
    // The member with its path, for nested records and failures.
    JSONDecoder at(const char *key) const { return decoder_.member(QString::fromLatin1(key)); }

    // Required: missing or null fails the record.
    QString text(const char *key) const;
    int64_t integer(const char *key) const;
    bool flag(const char *key) const;
    QStringList texts(const char *key) const;

    QString text(const char *key, const QString &fallback) const;
    std::optional<QString> optionalText(const char *key) const;
    int64_t integer(const char *key, int64_t fallback) const;
    std::optional<int64_t> optionalInteger(const char *key) const;
    bool flag(const char *key, bool fallback) const;
    std::optional<bool> optionalFlag(const char *key) const;
    std::optional<double> optionalNumber(const char *key) const;
    QStringList textsOr(const char *key) const;
    // Access settings: absent or unreadable gives the default, never failing the record.
    Permissions permissions(const char *key = "permissions") const;

    // Tolerant members: a value of another type reads as missing.
    std::optional<QString> lenientText(const char *key) const;
    int64_t lenientInteger(const char *key, int64_t fallback) const;
    bool lenientFlag(const char *key, bool fallback) const;
    std::optional<bool> lenientFlag(const char *key) const;
    // A whole number; another type, a fraction or a value out of range reads as missing.
    std::optional<int64_t> lenientWhole(const char *key) const;
    std::optional<int> lenientInt(const char *key) const;

    template<typename T>
    T record(const char *key) const
    {
        return T::decode(at(key));
    }
    template<typename T>
    std::optional<T> optionalRecord(const char *key) const
    {
        if (!has(key))
            return std::nullopt;
        return T::decode(at(key));
    }
    // A record that falls back instead of failing its holder.
    template<typename T>
    std::optional<T> tolerantRecord(const char *key) const
    {
        if (!has(key))
            return std::nullopt;
        try {
            return T::decode(at(key));
        } catch (const DecodingError &) {
            return std::nullopt;
        }
    }

    // Lists decode whole: one element that fails fails the list.
    template<typename T>
    QList<T> list(const char *key) const
    {
        return decodeList<T>(at(key));
    }
    template<typename T>
    QList<T> listOr(const char *key) const
    {
        if (!has(key))
            return {};
        return decodeList<T>(at(key));
    }
    // A list that empties instead of failing its holder.
    template<typename T>
    QList<T> tolerantList(const char *key) const
    {
        if (!has(key))
            return {};
        try {
            return decodeList<T>(at(key));
        } catch (const DecodingError &) {
            return {};
        }
    }

    template<typename T>
    static QList<T> decodeList(const JSONDecoder &array)
    {
        const size_t count = array.count();
        QList<T> items;
        items.reserve(qsizetype(count));
        for (size_t index = 0; index < count; ++index)
            items.append(T::decode(array.element(index)));
        return items;
    }

private:
    [[noreturn]] void mismatch(const char *key, const char *expected) const;
    // The member when present and not null.
    const JSONDocument::Node *node(const char *key) const;
    QString text(const JSONDocument::Node &node) const;

    const JSONDecoder &decoder_;
    const JSONDocument &document_;
};

// Writes one platform record's object with its keys in the order they are put, which is the order
// the platform's own writer uses where it fixes one.
class WireWriter {
public:
    WireWriter() : object_(nlohmann::ordered_json::object()) {}

    WireWriter &text(const char *key, const QString &value);
    WireWriter &text(const char *key, const std::optional<QString> &value); // left out when absent
    WireWriter &integer(const char *key, int64_t value);
    WireWriter &integer(const char *key, const std::optional<int64_t> &value);
    WireWriter &flag(const char *key, bool value);
    WireWriter &flag(const char *key, const std::optional<bool> &value); // left out when absent
    WireWriter &texts(const char *key, const QStringList &values);
    // Whole numbers without a fraction, as the platform writes them.
    WireWriter &number(const char *key, double value);
    WireWriter &number(const char *key, const std::optional<double> &value);
    WireWriter &value(const char *key, nlohmann::ordered_json value);
    template<typename T>
    WireWriter &record(const char *key, const T &value)
    {
        return this->value(key, value.toWire());
    }
    template<typename T>
    WireWriter &record(const char *key, const std::optional<T> &value)
    {
        return value ? this->value(key, value->toWire()) : *this;
    }
    template<typename T>
    WireWriter &records(const char *key, const QList<T> &values)
    {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        for (const T &item : values)
            array.push_back(item.toWire());
        return value(key, std::move(array));
    }
    // Merges the members of another record's object into this one (flat wire forms).
    WireWriter &merge(const nlohmann::ordered_json &members);

    nlohmann::ordered_json done() { return std::move(object_); }

private:
    nlohmann::ordered_json object_;
};

QByteArray wireText(const nlohmann::ordered_json &value);

// {"visibility": ..., "workspace_access": ...}, as every record that carries access settings writes them.
nlohmann::ordered_json permissionsWire(const Permissions &permissions);

// A record's compact JSON text, keys in its written order.
template<typename T>
QByteArray wireBytes(const T &record)
{
    return wireText(record.toWire());
}

// Parses bytes and reads a record.
template<typename T>
T fromWire(const QByteArray &bytes)
{
    return JSONDecoder::decode<T>(bytes);
}

} // namespace VornAPIKit
