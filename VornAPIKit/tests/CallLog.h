/*
 * Turns the arguments of a service call into short text and keeps one line per call, so a test can
 * compare what a fake service was asked with a plain string. CallLog::note picks a describe
 * overload for each argument and joins the results. The records with their own overload list their
 * fields by position, while other class types shrink to a fixed mark. answer supplies the matching
 * empty reply for a fake's coroutine.
 */
#pragma once

#include "VornAPIKit/Core/JSONValue.h"
#include "VornAPIKit/Models/DocRecords.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>
#include <type_traits>

namespace VornAPIKit::Test {

// Arguments written the way the tests spell expectations: texts quoted, none for an absent value.
inline QString describe(const QString &text) { return u'"' + text + u'"'; }
inline QString describe(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString describe(int value) { return QString::number(value); }
inline QString describe(int64_t value) { return QString::number(value); }
inline QString describe(const QByteArray &data) { return QStringLiteral("bytes(%1)").arg(data.size()); }
inline QString describe(const QUrl &url) { return url.toString(); }
inline QString describe(const JSONValue &value) { return QString::fromUtf8(value.data()); }
template<typename E>
    requires std::is_enum_v<E>
QString describe(E value)
{
    // The number is the enumerator's underlying value, so reordering an enum without explicit
    // values changes the expected texts.
    return QStringLiteral("#%1").arg(int(value));
}
template<typename R, typename... A>
QString describe(const std::function<R(A...)> &callback)
{
    return callback ? QStringLiteral("callback") : QStringLiteral("none");
}
template<typename T>
QString describe(const std::optional<T> &value);
template<typename T>
QString describe(const QList<T> &values)
{
    // Only the count is kept: a list of two names is written as [2], whatever it holds.
    return QStringLiteral("[%1]").arg(values.size());
}
inline QString listed(const char *name, const QStringList &fields)
{
    return QString::fromLatin1(name) + u'(' + fields.join(QStringLiteral(", ")) + u')';
}
// Declared ahead of the optional template so that its describe(*value) can choose them. Being
// plain functions, they win over the template for other records, which would write only {}.
QString describe(const DocListQuery &q);
QString describe(const DocSearchQuery &q);
QString describe(const DocBlockEdit &e);
// Any other record.
template<typename T>
    requires std::is_class_v<T>
QString describe(const T &)
{
    return QStringLiteral("{}");
}
template<typename T>
QString describe(const std::optional<T> &value)
{
    // A present but empty text is written as two quotes, so it stays distinct from none.
    return value ? describe(*value) : QStringLiteral("none");
}

inline QString describe(const DocListQuery &q)
{
    // Absent fields hold their place as none, so an expectation needs all eleven entries in this
    // order.
    return listed("query", {describe(q.cursor), describe(q.docType), describe(q.folderID), describe(q.limit),
                            describe(q.sort), describe(q.order), describe(q.important), describe(q.createdBy),
                            describe(q.filed), describe(q.kind), describe(q.archived)});
}
inline QString describe(const DocSearchQuery &q)
{
    return listed("query", {describe(q.q), describe(q.kind), describe(q.folderID), describe(q.modified),
                            describe(q.starred), describe(q.limit)});
}
inline QString describe(const DocBlockEdit &e)
{
    return listed("edit", {describe(e.op), describe(e.route), describe(e.text), describe(e.key), describe(e.value),
                           describe(e.source), describe(e.before), describe(e.find), describe(e.replace),
                           describe(e.expectedVersion)});
}

// The calls a fake service saw, one line each: "name(arg, arg)".
struct CallLog {
    QStringList calls;

    template<typename... A>
    void note(const char *name, const A &...args)
    {
        // Braces evaluate the pack from left to right, keeping argument order. With a QString d1
        // and the int 5, note("get", ...) logs get("d1", 5); without arguments it logs get().
        QStringList parts{describe(args)...};
        calls << QString::fromLatin1(name) + u'(' + parts.join(QStringLiteral(", ")) + u')';
    }
    // QList::last needs a non-empty list, so a log without calls gives a null string instead.
    QString last() const { return calls.isEmpty() ? QString() : calls.last(); }
};

// An empty answer of any type.
template<typename T>
QCoro::Task<T> answer()
{
    // The discarded branch is not instantiated for void, which has no T{} to return. Other types
    // must be default constructible.
    if constexpr (std::is_void_v<T>)
        co_return;
    else
        co_return T{};
}

} // namespace VornAPIKit::Test
