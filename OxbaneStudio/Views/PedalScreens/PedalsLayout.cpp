#include "OxbaneStudio/Views/PedalScreens/PedalsLayout.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "Platform/ViewKit/Layout.h"

namespace OxbaneStudio {

PedalsLayout PedalsLayouts::fromStored(const QString& text) {
    return text == QLatin1String("list") ? PedalsLayout::list : PedalsLayout::shelves;
}

QString PedalsLayouts::stored(PedalsLayout layout) {
    return layout == PedalsLayout::list ? QStringLiteral("list") : QStringLiteral("shelves");
}

PedalsLayoutSwitch::PedalsLayoutSwitch(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PedalsLayoutSwitch"));
    shelves_ = new ToggleChip(QStringLiteral("Shelves"), StudioPalette::dark().accent);
    rows_ = new ToggleChip(QStringLiteral("Rows"), StudioPalette::dark().accent);
    Platform::ViewKit::hstack(4, {shelves_, rows_}, this);
    connect(shelves_, &QAbstractButton::clicked, this, [this] { emit edited(PedalsLayout::shelves); });
    connect(rows_, &QAbstractButton::clicked, this, [this] { emit edited(PedalsLayout::list); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PedalsLayoutSwitch::setLayoutShown(PedalsLayout layout) {
    shelves_->setOn(layout == PedalsLayout::shelves);
    rows_->setOn(layout == PedalsLayout::list);
}

}  // namespace OxbaneStudio
