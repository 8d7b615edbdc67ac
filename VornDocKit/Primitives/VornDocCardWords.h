#pragma once
// The words the manifest and infrastructure cards share: how an authored text or number is read (trimmed,
// and blank or zero read as absent), the fact chips in a card's fixed order, cut into rows, the count
// sentence, and the spoken label whose parts are joined by an em dash. Pure functions, no environment.
#include "VornDocKit/Primitives/VornDocPropertiesLedger.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>

namespace VornDocKit {

// One fact drawn as a chip: key "=" value. A chip showing a fallback instead of an authored value reads
// muted.
struct VornDocFactChip {
    QString key;
    QString value;
    bool isFallback = false;

    const QString& id() const { return key; }
    QString text() const { return key + u'=' + value; }
    friend bool operator==(const VornDocFactChip&, const VornDocFactChip&) = default;
};

namespace VornDocCardWords {

// The text trimmed of white space and line breaks at both ends; absent gives the empty text.
QString word(const std::optional<QString>& text);
// The same, with a text that is then blank read as absent.
std::optional<QString> present(const std::optional<QString>& text);
// The decimal number; absent or zero gives the empty text (zero is no number).
QString numberWord(std::optional<std::uint32_t> number);
// The number, one blank and `unit` ("10 GB"); empty where numberWord is.
QString unitWord(std::optional<std::uint32_t> number, const QString& unit);

// One chip per key of `order` whose value is not empty, in that order whatever order the facts came in.
// `facts` pairs a key with its value text; a key missing from it has no chip.
QList<VornDocFactChip> chips(const QStringList& order, const QList<VornDocFactChip>& facts);
// Consecutive runs of `perRow` chips; the last run holds what is left. No chips give no rows.
QList<QList<VornDocFactChip>> chipRows(const QList<VornDocFactChip>& chips, qsizetype perRow);
// The chips' texts joined by `separator`.
QString chipTexts(const QList<VornDocFactChip>& chips, const QString& separator);
// The rows as key ": " value joined by ", ".
QString rowTexts(const QList<VornDocLedgerRow>& rows);

// "No variables", "1 variable", "3 variables".
QString countSentence(qsizetype count, const QString& singular, const QString& plural);
// The parts that are not empty joined by " — ", so a label never ends on a separator.
QString spokenLabel(const QStringList& parts);
const QString& spokenSeparator();

} // namespace VornDocCardWords

} // namespace VornDocKit
