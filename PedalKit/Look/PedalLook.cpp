#include "PedalKit/Look/PedalLook.h"

#include <QJsonArray>

namespace PedalKit {

QStringList PedalLook::lines(const QString& pedalName) {
    const QString upper = pedalName.toUpper();
    const QStringList words = upper.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2) return {upper};

    qsizetype bestCut = 1;
    qsizetype bestDifference = -1;
    for (qsizetype cut = 1; cut < words.size(); ++cut) {
        const qsizetype first = words.mid(0, cut).join(u' ').size();
        const qsizetype second = words.mid(cut).join(u' ').size();
        const qsizetype difference = first > second ? first - second : second - first;
        if (bestDifference < 0 || difference < bestDifference) {
            bestDifference = difference;
            bestCut = cut;
        }
    }
    return {words.mid(0, bestCut).join(u' '), words.mid(bestCut).join(u' ')};
}

PedalLook PedalLook::made(const QString& pedalName) { return PedalLook{lines(pedalName), {}}; }

QJsonObject PedalLook::toJSON() const {
    QJsonObject object = fields;
    object.insert(QStringLiteral("name"), QJsonArray::fromStringList(name));
    return object;
}

std::optional<PedalLook> PedalLook::fromJSON(const QJsonObject& object) {
    PedalLook look;
    look.fields = object;
    look.fields.remove(QStringLiteral("name"));
    const QJsonValue name = object.value(QStringLiteral("name"));
    if (name.isUndefined() || name.isNull()) return look;
    if (!name.isArray()) return std::nullopt;
    for (const QJsonValue& line : name.toArray()) {
        if (!line.isString()) return std::nullopt;
        look.name.append(line.toString());
    }
    return look;
}

} // namespace PedalKit
