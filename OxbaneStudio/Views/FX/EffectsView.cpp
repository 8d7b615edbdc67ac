/*
 * Builds the FX page and keeps it in step with two sources, the EffectsRack and the user's
 * settings. The rack's signals refresh the message and the board, and a registry change also
 * renews the designs offered by the picker. The settings notifier leads to followAisle() or
 * rebuildBoard(), so a click on a chip takes effect by way of the stored value. Since
 * rebuildBoard() is called often, it compares a signature of what is on show and replaces widgets
 * only when that differs.
 */
#include "OxbaneStudio/Views/FX/EffectsView.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrapRow.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/FX/ChainPanels.h"
#include "OxbaneStudio/Views/FX/PedalPicker.h"
#include "OxbaneStudio/Views/FX/PedalView.h"
#include "OxbaneStudio/Views/FX/PlugInShelf.h"
#include "OxbaneStudio/Views/Interface/InterfacePieces.h"
#include "OxbaneStudio/Views/PedalScreens/PedalBoard3D.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/QtText.h"
#include "PedalKit/Views/SceneView.h"
#include "Platform/ViewKit/Layout.h"
#include "Platform/ViewKit/SettingValue.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

namespace OxbaneStudio {

using Platform::ViewKit::SettingValue;

EffectsView::EffectsView(EffectsRack& rack, QWidget* parent) : QWidget(parent), rack_(rack) {
    setObjectName(QStringLiteral("EffectsView"));
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget;
    page->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(14);
    board_ = new QWidget;
    board_->setObjectName(QStringLiteral("BoardFaces"));
    auto* boardColumn = new QVBoxLayout(board_);
    boardColumn->setContentsMargins(0, 0, 0, 0);
    boardColumn->setSpacing(10);
    message_ = new StudioText(QString(), Fonts::system(12), &StudioPalette::warn);
    message_->setObjectName(QStringLiteral("RackMessage"));
    chips_ = new FXAisleChips;
    aisleSlot_ = new QVBoxLayout;
    aisleSlot_->setContentsMargins(0, 0, 0, 0);
    // The add-pedal menu: the way to the Create-pedal window.
    newPedal_ = new StudioMenu(QStringLiteral("New pedal"));
    newPedal_->setObjectName(QStringLiteral("NewPedal"));
    newPedal_->setAccessibleName(QStringLiteral("New pedal"));
    newPedal_->setContent([this](QMenu& menu) {
        QAction* create = menu.addAction(QStringLiteral("Create Pedal\u2026"));
        create->setObjectName(QStringLiteral("CreatePedal"));
        connect(create, &QAction::triggered, this, [this] {
            // Looked up at the time of the click, so the callback may be set after construction.
            // Calling an empty std::function would throw, hence the test.
            if (onCreatePedal_) onCreatePedal_();
        });
    });
    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->addStretch(1);
    head->addWidget(newPedal_);
    column->addLayout(head);
    column->addWidget(board_);
    column->addWidget(message_);
    column->addWidget(chips_);
    column->addLayout(aisleSlot_);
    column->addWidget(new PlugInShelf(rack_));
    column->addStretch(1);
    scroll->setWidget(page);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // A click only writes the setting. The page switches when the notifier reports the key, so a
    // change made elsewhere takes the same path.
    connect(chips_, &FXAisleChips::picked, this,
            [](FXAisle aisle) { SettingValue::write(FXAisles::settingsKey, FXAisles::rawValue(aisle)); });
    connect(&SettingValue::notifier(), &SettingValue::changed, this, [this](const QString& key) {
        if (key == QLatin1String(FXAisles::settingsKey)) followAisle();
        if (key == QLatin1String(pedals3DKey)) rebuildBoard();
    });
    connect(&rack_, &EffectsRack::registryChanged, this, &EffectsView::followRack);
    // The host's other changes come at the meter's pace while monitoring: only the message and the
    // board's on/off switches are read from them.
    connect(&rack_, &EffectsRack::changed, this, [this] {
        message_->setText(qs(rack_.message()));
        message_->setVisible(!rack_.message().empty());
        rebuildBoard();
    });
    // The order matters: followRack() fills designs_ while there is no aisle yet, and
    // followAisle() then builds the picker from them.
    followRack();
    followAisle();
}

// The designs are kept even when another aisle is open, and the picker gets them when it is next
// built. followRack() replaces them with the rack's own on each registry change.
void EffectsView::setDesigns(std::vector<RuruvavOzed::PedalDesign> designs) {
    designs_ = std::move(designs);
    if (PedalPicker* shown = picker()) shown->setCatalog(CatalogPedals::extras(designs_, rack_));
}

// Null when another aisle is open or none has been built yet.
PedalPicker* EffectsView::picker() const { return dynamic_cast<PedalPicker*>(aisleView_); }

void EffectsView::followAisle() {
    const FXAisle aisle = FXAisles::fromStored(SettingValue::read(FXAisles::settingsKey).toString());
    chips_->setAisle(aisle);
    // aisle_ starts out as pedals, so comparing aisles alone would leave the page empty on a first
    // call that asks for pedals; hence the test of aisleView_.
    if (aisleView_ && aisle == aisle_) return;
    aisle_ = aisle;
    if (aisleView_) aisleView_->deleteLater();
    switch (aisle) {
    case FXAisle::pedals: aisleView_ = new PedalPicker(rack_, CatalogPedals::extras(designs_, rack_)); break;
    case FXAisle::boards: aisleView_ = new GenreBoards(rack_); break;
    case FXAisle::bundles: aisleView_ = new Bundles(rack_); break;
    }
    aisleSlot_->addWidget(aisleView_);
}

void EffectsView::followRack() {
    message_->setText(qs(rack_.message()));
    message_->setVisible(!rack_.message().empty());
    rebuildBoard();
    // A design the host now plays joins the catalog pedals; a pedal just registered leaves them.
    setDesigns(rack_.designs());
}

// The signature lists what the widgets were built from. Flat faces put in each pedal's id, name,
// paint, bypass and unit count, so a bypass turns a "0" into a "1" and rebuilds the row. The 3D
// board puts in only the number of pedals: a board called "Lead" with two of them gives "Lead",
// "1" and "2", one to a line, and a bypass there goes through setBoard() instead.
void EffectsView::rebuildBoard() {
    const auto current = rack_.registry().currentBoard();
    const std::set<QUuid> bypassed = rack_.bypassed();
    const std::vector<RuruvavOzed::Pedal> pedals = rack_.registry().boardPedals();
    // An empty board is drawn flat whatever the setting says, and the platform is asked only when
    // the first two conditions hold.
    const bool in3D = SettingValue::read(QString::fromLatin1(pedals3DKey), true).toBool() && !pedals.empty() &&
                      PedalKitViews::canDrawLive();
    QStringList signature{current ? qs(current->name) : QString(), QString::number(in3D)};
    for (const RuruvavOzed::Pedal& pedal : pedals)
        if (!in3D) signature << pedal.id.toString() << qs(pedal.name) << qs(pedal.paint) << QString::number(bypassed.count(pedal.id))
                  << QString::number(rack_.units().count(pedal.id));
    if (in3D) signature << QString::number(pedals.size());
    // boardShown_ starts empty, while a signature holds at least a line break and the 3D digit, so
    // the first call builds the board.
    if (signature.join(u'\n') == boardShown_) {
        // The 3D board takes the host's changes in place: knob positions, on and off, moves.
        if (board3D_) board3D_->setBoard(pedals);
        return;
    }
    boardShown_ = signature.join(u'\n');
    QLayout* column = board_->layout();
    while (QLayoutItem* item = column->takeAt(0)) {
        // Deleting the item does not delete its widget, so both are dealt with. The widget goes
        // later because this may run from one of its own signals.
        if (QWidget* widget = item->widget()) widget->deleteLater();
        delete item;
    }
    auto* title = new StudioText(current ? qs(current->name) : QStringLiteral("No FX Board yet"), Fonts::system(15, QFont::DemiBold));
    title->setObjectName(QStringLiteral("BoardName"));
    column->addWidget(title);
    // The old 3D board has just been scheduled for deletion; a later call with an unchanged
    // signature must not reach it through this pointer.
    board3D_ = nullptr;
    if (in3D) {
        board3D_ = new PedalBoard3D(rack_, pedals);
        column->addWidget(board3D_);
        return;
    }
    auto* faces = new QWidget;
    auto* row = new WrapRow(10, 10, faces);
    for (const RuruvavOzed::Pedal& pedal : pedals) row->addWidget(new PedalView(rack_, pedal, !bypassed.count(pedal.id)));
    column->addWidget(faces);
}

}  // namespace OxbaneStudio
