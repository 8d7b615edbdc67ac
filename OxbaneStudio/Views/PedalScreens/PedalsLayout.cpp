/*
 * Turns the pedal screens' layout into stored text and back, and offers it as two chips. A click
 * on a chip only emits edited() with that chip's layout; which chip is lit is set through
 * setLayoutShown(), so whoever owns the switch has to call it, at the start and after a change.
 */
#include "OxbaneStudio/Views/PedalScreens/PedalsLayout.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "Platform/ViewKit/Layout.h"

namespace OxbaneStudio {

PedalsLayout PedalsLayouts::fromStored(const QString& text) {
    return text == QLatin1String("list") ? PedalsLayout::list : PedalsLayout::shelves;
}

// Must write the same word that fromStored() looks for, or a stored list layout would come back as
// shelves.
QString PedalsLayouts::stored(PedalsLayout layout) {
    return layout == PedalsLayout::list ? QStringLiteral("list") : QStringLiteral("shelves");
}

PedalsLayoutSwitch::PedalsLayoutSwitch(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PedalsLayoutSwitch"));
    shelves_ = new ToggleChip(QStringLiteral("Shelves"), StudioPalette::dark().accent);
    shelves_->setObjectName(QStringLiteral("LayoutShelves"));
    shelves_->setSymbol(QStringLiteral("books.vertical"));
    shelves_->setToolTip(QStringLiteral("The pedals standing on shelves"));
    rows_ = new ToggleChip(QStringLiteral("List"), StudioPalette::dark().accent);
    rows_->setObjectName(QStringLiteral("LayoutList"));
    rows_->setSymbol(QStringLiteral("list.bullet"));
    rows_->setToolTip(QStringLiteral("The pedals as rows"));
    Platform::ViewKit::hstack(2, {shelves_, rows_}, this);
    connect(shelves_, &QAbstractButton::clicked, this, [this] { emit edited(PedalsLayout::shelves); });
    connect(rows_, &QAbstractButton::clicked, this, [this] { emit edited(PedalsLayout::list); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Sets both chips from one value, so one is on and the other off. It emits no edited() itself.
void PedalsLayoutSwitch::setLayoutShown(PedalsLayout layout) {
    shelves_->setOn(layout == PedalsLayout::shelves);
    rows_->setOn(layout == PedalsLayout::list);
}

}  // namespace OxbaneStudio
