/*
 * Keeps the hidden kinds as a set, converts it to and from text, and shows it as chips. A click
 * emits an edited copy and leaves the held filter alone; the chips follow when show() is called
 * with the new one. Kinds and chips match by index.
 */
#include "OxbaneStudio/Views/PedalScreens/KindFilter.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/WrapRow.h"

#include <QStringList>

#include <algorithm>

namespace OxbaneStudio {

using RuruvavOzed::PedalKind;

// Empty text hides nothing, and repeated names count once.
KindFilter KindFilter::fromStored(const QString& text) {
    KindFilter filter;
    for (const QString& piece : text.split(u',', Qt::SkipEmptyParts))
        if (const auto kind = PedalKind::fromRawValue(piece.toStdString())) filter.off.insert(*kind);
    return filter;
}

QString KindFilter::stored() const {
    QStringList names;
    for (const PedalKind kind : off) names << QString::fromStdString(kind.rawValue());
    // Sorted by name, so equal filters give equal text whatever the set's own order.
    names.sort();
    return names.join(u',');
}

KindFilterChips::KindFilterChips(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("KindFilterChips"));
    new WrapRow(2, 4, this);
    all_ = new ToggleChip(QStringLiteral("All"), StudioPalette::dark().accent, this);
    all_->setObjectName(QStringLiteral("KindChip-all"));
    all_->setToolTip(QStringLiteral("Show every kind"));
    connect(all_, &QAbstractButton::clicked, this, [this] { emit edited(KindFilter{}); });
    layout()->addWidget(all_);
}

void KindFilterChips::show(const KindFilter& filter, const std::vector<PedalKind>& kinds) {
    filter_ = filter;
    // An unchanged list keeps its chips; another order counts as a change.
    if (kinds != kinds_) {
        kinds_ = kinds;
        // Deleted later, since show() may be running inside a chip's own click.
        for (ToggleChip* chip : chips_) chip->deleteLater();
        chips_.clear();
        for (const PedalKind kind : kinds_) {
            auto* chip = new ToggleChip(QString::fromStdString(kind.title()), StudioPalette::dark().accent, this);
            chip->setObjectName(QStringLiteral("KindChip-") + QString::fromStdString(kind.rawValue()));
            connect(chip, &QAbstractButton::clicked, this, [this, kind] {
                // Starts from the filter held at the click: with delay off, clicking fuzz emits
                // both, clicking delay emits none.
                KindFilter next = filter_;
                if (next.off.count(kind)) next.off.erase(kind);
                else next.off.insert(kind);
                emit edited(next);
            });
            layout()->addWidget(chip);
            chips_.push_back(chip);
        }
    }
    all_->setOn(filter_.off.empty());
    for (size_t i = 0; i < kinds_.size(); ++i) {
        const PedalKind kind = kinds_[i];
        const bool shown = filter_.isOn(kind);
        const QString title = QString::fromStdString(kind.title());
        ToggleChip* chip = chips_[i];
        // While every kind is shown only "All" is lit.
        chip->setOn(shown && !filter_.off.empty());
        // An unlit chip may be shown or hidden; the symbol tells which.
        chip->setSymbol(shown ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"));
        chip->setToolTip((shown ? QStringLiteral("Hide ") : QStringLiteral("Show ")) + title.toLower() + QStringLiteral(" pedals"));
        chip->setAccessibleName(title + (shown ? QStringLiteral(", shown") : QStringLiteral(", hidden")));
    }
}

// Null for a kind without a chip.
ToggleChip* KindFilterChips::chip(PedalKind kind) const {
    const auto at = std::find(kinds_.begin(), kinds_.end(), kind);
    return at == kinds_.end() ? nullptr : chips_[size_t(at - kinds_.begin())];
}

}  // namespace OxbaneStudio
