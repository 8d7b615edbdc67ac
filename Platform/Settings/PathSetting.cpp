#include "Platform/Settings/PathSetting.h"

#include <QString>
#include <QStringList>

#include <algorithm>

namespace Platform::Settings::PathSetting {

namespace {

// Whether the bytes read back whole as text: Qt's UTF-8 turns whatever is not (a stray byte, a cut
// sequence, an encoded surrogate) into U+FFFD, which writes back as other bytes.
bool isText(const QByteArray& path) { return QString::fromUtf8(path).toUtf8() == path; }

bool isList(const QVariant& value) {
    const int type = value.metaType().id();
    return type == QMetaType::QVariantList || type == QMetaType::QStringList;
}

}  // namespace

QVariant of(const QByteArray& path) { return isText(path) ? QVariant(QString::fromUtf8(path)) : QVariant(path); }

QByteArray path(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QByteArray) return value.toByteArray();
    return value.toString().toUtf8();
}

QVariant ofList(const QList<QByteArray>& paths) {
    if (std::all_of(paths.begin(), paths.end(), isText)) {
        QStringList texts;
        for (const QByteArray& each : paths) texts << QString::fromUtf8(each);
        return texts;
    }
    // One path is kept alone: Qt keeps a list of one as its binary form, which no one reads by hand.
    if (paths.size() == 1) return of(paths.front());
    QVariantList values;
    for (const QByteArray& each : paths) values << of(each);
    return values;
}

QList<QByteArray> paths(const QVariant& value) {
    QList<QByteArray> found;
    if (!value.isValid()) return found;
    for (const QVariant& item : isList(value) ? value.toList() : QVariantList{value})
        if (const QByteArray each = path(item); !each.isEmpty()) found << each;
    return found;
}

}  // namespace Platform::Settings::PathSetting
