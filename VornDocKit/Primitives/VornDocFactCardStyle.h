#pragma once
// What the fact cards (build, app deploy, database) decide alike: their facts as chips in the card's fixed
// order, the other settings as ledger rows, whether the placard shows inside the card, and the one
// sentence the card reads as (its title, the chips, the rows). Pure, no environment.
#include "VornDocKit/Primitives/VornDocCardWords.h"

namespace VornDocKit {

struct VornDocFactCardStyle {
    QList<VornDocFactChip> chips;
    QList<VornDocLedgerRow> rows;
    bool isEmpty = true;
    QString accessibilityLabel;

    // `facts` pairs each key of `order` with its value text; an empty value has no chip.
    static VornDocFactCardStyle resolve(const QString& title, const QStringList& order, const QList<VornDocFactChip>& facts,
                                        const QList<VornDocLedgerProperty>& properties);

    friend bool operator==(const VornDocFactCardStyle&, const VornDocFactCardStyle&) = default;
};

} // namespace VornDocKit
