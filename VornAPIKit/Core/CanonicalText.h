#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <cstddef>
#include <optional>
#include <type_traits>

namespace VornAPIKit {

// Texts that differ only in how accented letters are composed ("é" as one code point or as "e"
// plus a combining accent) are the same text to a person, so records that compare by meaning use
// these rather than QString's code-unit equality.
inline bool canonicallyEqual(const QString &a, const QString &b)
{
    return a == b || a.normalized(QString::NormalizationForm_C) == b.normalized(QString::NormalizationForm_C);
}

inline bool canonicallyEqual(const std::optional<QString> &a, const std::optional<QString> &b)
{
    return a.has_value() == b.has_value() && (!a || canonicallyEqual(*a, *b));
}

// Mixes one field's hash into a record's running hash.
inline size_t hashCombine(size_t seed, size_t value)
{
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// A hash that agrees with canonicallyEqual: canonically equal texts hash equal.
inline size_t canonicalHash(const QString &text) { return qHash(text.normalized(QString::NormalizationForm_C)); }

// The hash of one field of a record: absent optionals, enumerations and lists included.
template<typename T>
size_t fieldHash(const T &value)
{
    using ::qHash; // a record's own qHash in this namespace must not hide Qt's
    if constexpr (std::is_enum_v<T>)
        return qHash(std::underlying_type_t<T>(value));
    else
        return qHash(value);
}

template<typename T>
size_t fieldHash(const std::optional<T> &value)
{
    return value ? hashCombine(1, fieldHash(*value)) : 0;
}

// A list of records, element by element in order; each element's own qHash is found by lookup
// in the record's namespace.
template<typename T>
size_t recordsHash(const QList<T> &items)
{
    size_t hash = size_t(items.size());
    for (const T &item : items)
        hash = qHash(item, hash);
    return hash;
}

// Every field in order, so records that are equal field by field hash equal.
template<typename... Fields>
size_t fieldsHash(const Fields &...fields)
{
    size_t seed = 0;
    ((seed = hashCombine(seed, fieldHash(fields))), ...);
    return seed;
}

} // namespace VornAPIKit
