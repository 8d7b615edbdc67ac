/*
 * Supplies the FX page with its aisle names and chips, and with the shop pedals that are not yet
 * registered. CatalogPedals filters the shop's list against the rack, words the entries and
 * carries out an add; CatalogRow and CatalogAction show one such pedal with its button. An add
 * goes through the rack, whose registryChanged signal brings the button up to date.
 */
#include "OxbaneStudio/Views/FX/FXCatalog.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Interface/InterfacePieces.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/QtText.h"
#include "Platform/ViewKit/Layout.h"
#include "RuruvavOzed/Shop/Shop.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>

#include <algorithm>
#include <unordered_set>

namespace OxbaneStudio {

using RuruvavOzed::ShopPedal;

namespace {
const QString dot = QStringLiteral("  \u00B7  ");
}  // namespace

// These words are what the settings hold. Changing one would make a stored choice unknown to
// fromStored(), which then falls back to pedals.
QString FXAisles::rawValue(FXAisle aisle) {
    switch (aisle) {
    case FXAisle::pedals: return QStringLiteral("pedals");
    case FXAisle::boards: return QStringLiteral("boards");
    case FXAisle::bundles: return QStringLiteral("bundles");
    }
    return {};
}

FXAisle FXAisles::fromStored(const QString& text) {
    // The match is exact, so an empty text or "Boards" with a capital gives pedals.
    for (const FXAisle aisle : allCases)
        if (rawValue(aisle) == text) return aisle;
    return FXAisle::pedals;
}

QString FXAisles::title(FXAisle aisle) {
    switch (aisle) {
    case FXAisle::pedals: return QStringLiteral("Pedals");
    case FXAisle::boards: return QStringLiteral("FX Boards by Genre");
    case FXAisle::bundles: return QStringLiteral("Board Bundles");
    }
    return {};
}

FXAisleChips::FXAisleChips(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FXAisleChips"));
    setAccessibleName(QStringLiteral("Pedals, FX Boards by Genre, or Board Bundles"));
    QList<QWidget*> items;
    for (const FXAisle aisle : FXAisles::allCases) {
        auto* chip = new ToggleChip(FXAisles::title(aisle), StudioPalette::dark().accent);
        connect(chip, &QAbstractButton::clicked, this, [this, aisle] { emit picked(aisle); });
        // The enum's value is the index here and in setAisle(), so the array needs a place for
        // each value in allCases.
        chips_[size_t(aisle)] = chip;
        items << chip;
    }
    items << Platform::ViewKit::spacer();
    Platform::ViewKit::hstack(6, items, this);
}

void FXAisleChips::setAisle(FXAisle aisle) {
    // Sets each chip, the chosen one on and the others off, so no chip stays lit from before.
    for (const FXAisle each : FXAisles::allCases) chips_[size_t(each)]->setOn(each == aisle);
}

// Starts from what the shop lists for these designs and the components available on this machine,
// then drops what the registry already holds. The result is a snapshot, to be asked for again when
// the designs or the registry change.
std::vector<ShopPedal> CatalogPedals::extras(const std::vector<RuruvavOzed::PedalDesign>& designs, const EffectsRack& rack) {
    std::unordered_set<RuruvavOzed::EffectComponent> installed;
    for (const AvailableComponent& available : rack.available()) installed.insert(available.component);
    const std::vector<RuruvavOzed::Pedal>& registered = rack.registry().pedals;
    std::vector<ShopPedal> extras;
    for (ShopPedal& pedal : RuruvavOzed::Shop::pedals(designs, installed)) {
        // A pedal without a component cannot match a registered one, so it stays in the list.
        const bool known = pedal.component && std::any_of(registered.begin(), registered.end(), [&](const RuruvavOzed::Pedal& p) {
                               return p.component == *pedal.component;
                           });
        if (!known) extras.push_back(std::move(pedal));
    }
    return extras;
}

QString CatalogPedals::kindLine(const ShopPedal& pedal) {
    QString text = qs(pedal.kind.title()) + dot + qs(pedal.line);
    // The separator is added only together with the extra text, so a line without it does not end
    // in a dot.
    if (!pedal.own.empty()) text += dot + qs(pedal.own);
    return text;
}

// A pedal that is here shows its kind and has no badge; one still to come shows its descriptive
// line and the badge "Coming", and sets the last flag.
ShelfItem CatalogPedals::shelfItem(const ShopPedal& pedal) {
    const bool here = pedal.status == ShopPedal::Status::here;
    return {qs(pedal.name),
            qs(pedal.name),
            PedalFaces::look(qs(pedal.name), pedal.kind, qs(pedal.paint)),
            here ? qs(pedal.kind.title()) : qs(pedal.line),
            here ? std::nullopt : std::optional<QString>(QStringLiteral("Coming")),
            !here};
}

// Registers the pedal, appends it to the current board and has the rack load that board. When
// there is no component, or own() yields no id, it returns false before the board is touched.
bool CatalogPedals::add(EffectsRack& rack, const ShopPedal& pedal) {
    if (!pedal.component) return false;
    // The default paint is passed on as no paint at all, so only a differing one is handed over as
    // a choice.
    const std::optional<std::string> paint = pedal.paint == "fuzz-green" ? std::nullopt : std::optional<std::string>(pedal.paint);
    const std::optional<QUuid> id = rack.own(*pedal.component, pedal.name, paint);
    if (!id) return false;
    // Copied only after own(), so that setRegistry() does not write back a state from before that
    // call.
    RuruvavOzed::EffectsRegistry registry = rack.registry();
    registry.addToBoard(*id);
    rack.setRegistry(std::move(registry));
    rack.loadBoard();
    return true;
}

CatalogAction::CatalogAction(EffectsRack& rack, const ShopPedal& pedal, QWidget* parent)
    : QWidget(parent), rack_(rack), pedal_(pedal) {
    setObjectName(QStringLiteral("CatalogAction"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // A pedal still to come keeps an empty slot: no button is made, and registry changes are not
    // followed.
    if (pedal_.status == ShopPedal::Status::coming) return;
    refresh();
    connect(&rack_, &EffectsRack::registryChanged, this, &CatalogAction::refresh);
}

void CatalogAction::refresh() {
    // A pedal without a component never counts as on the board. The button's weight records the
    // state its label was made for, filled for addable and bordered for present, while the enabled
    // state and the tooltip are set on each call.
    const bool onBoard = pedal_.component && rack_.isOnBoard(*pedal_.component);
    const auto weight = onBoard ? StudioButtonStyle::Weight::bordered : StudioButtonStyle::Weight::filled;
    if (!button_ || button_->weight() != weight) {
        delete button_;
        button_ = new StudioButton(onBoard ? QStringLiteral("On the board") : QStringLiteral("Add to board"), weight);
        button_->setObjectName(QStringLiteral("CatalogAdd"));
        connect(button_, &QAbstractButton::clicked, this, [this] { CatalogPedals::add(rack_, pedal_); });
        layout()->addWidget(button_);
    }
    button_->setEnabled(!onBoard);
    button_->setToolTip(onBoard ? QStringLiteral("Already on this FX Board")
                                : QStringLiteral("Register it and put it at the end of this FX Board"));
}

CatalogRow::CatalogRow(EffectsRack& rack, const ShopPedal& pedal, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CatalogRow"));
    const bool here = pedal.status == ShopPedal::Status::here;
    picture_ = new PedalPicture(PedalFaces::look(qs(pedal.name), pedal.kind, qs(pedal.paint)), 4);
    if (!here) {
        // Fades the picture alone, so the texts and the Details button of a coming pedal stay at
        // full strength.
        auto* faded = new QGraphicsOpacityEffect(picture_);
        faded->setOpacity(0.45);
        picture_->setGraphicsEffect(faded);
    }
    auto* name = new StudioText(qs(pedal.name), Fonts::system(12));
    kind_ = new StudioText(CatalogPedals::kindLine(pedal), Fonts::system(10), &StudioPalette::muted);
    kind_->setObjectName(QStringLiteral("KindLine"));
    auto* texts = new QWidget;
    Platform::ViewKit::vstack(1, {name, kind_}, texts);
    // With its width hint ignored, a long kind line cannot force the row wider; the stretch factor
    // below gives the texts whatever the other parts leave over.
    texts->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    status_ = here ? new Tag(QStringLiteral("In the studio"), &StudioPalette::accent) : new Tag(QStringLiteral("Coming"), std::nullopt);
    auto* details = new StudioButton(QStringLiteral("Details"), StudioButtonStyle::Weight::quiet);
    details->setAccessibleName(QStringLiteral("Pedal Details for ") + qs(pedal.name));
    // The details are worked out at the click, from the rack's state at that moment. The pedal is
    // copied into the handler, but the rack is held by reference and has to outlive the row.
    connect(details, &QAbstractButton::clicked, this, [&rack, pedal] { rack.setDetails(PedalDetails::of(pedal, rack)); });
    action_ = new CatalogAction(rack, pedal);
    QHBoxLayout* row = Platform::ViewKit::hstack(10, {picture_, texts, status_, details, action_}, this);
    row->setStretchFactor(texts, 1);
    row->setContentsMargins(0, 6, 0, 6);
    // Joins name, kind and state for screen readers, for example "Big Muffler, Fuzz, Coming".
    setAccessibleName(qs(pedal.name) + QStringLiteral(", ") + qs(pedal.kind.title()) + QStringLiteral(", ") +
                      (here ? QStringLiteral("In the studio") : QStringLiteral("Coming")));
}

}  // namespace OxbaneStudio
