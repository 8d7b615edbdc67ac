/*
 * Builds one pedal's row in the picker and the chip that moves the pedal on and off the board, and
 * turns their clicks into calls on the rack. Row and chip each hold a copy of the pedal from their
 * construction and share the rack by reference, so what a pedal is called or made of stays as it
 * was built, while whether it is on the board is asked of the rack. Changes to the board or the
 * pedal take a copy of the registry, alter it and hand it back with setRegistry, or call the rack
 * directly. The chip then learns the outcome through registryChanged.
 */
#include "OxbaneStudio/Views/FX/PickerRow.h"

#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/PedalScreens/PedalFaces.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/Theme/QtText.h"
#include "PedalKit/Look/PedalPaint.h"
#include "Platform/ViewKit/Layout.h"
#include "Platform/ViewKit/Shapes.h"
#include "RuruvavOzed/Boards/PedalShelf.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace OxbaneStudio {

using RuruvavOzed::EffectComponent;
using RuruvavOzed::Pedal;
using RuruvavOzed::PedalKind;

namespace {

// The EQ pedal's row shows its paint as a swatch, 16 by 22, in the middle of the picture's frame.
class PaintSwatch : public QWidget {
public:
    explicit PaintSwatch(const QString& paint) : paint_(paint) { setFixedSize(44, 40); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Centred in the 44 by 40 widget: (44 - 16) / 2 = 14 from the left and (40 - 22) / 2 = 9
        // from the top. A new widget size needs new offsets here.
        const QRectF swatch(14, 9, 16, 22);
        Platform::ViewKit::Shape::rounded(4).fill(painter, swatch, PedalKit::PedalPaint::named(paint_).body);
        Platform::ViewKit::Shape::rounded(4).strokeInside(painter, swatch, studioPalette(this).border, 1);
    }

private:
    QString paint_;
};

// Stores one change of the pedal through a copy of the published registry.
void store(EffectsRack& rack, const QUuid& pedal, const std::function<void(Pedal&)>& change) {
    RuruvavOzed::EffectsRegistry registry = rack.registry();
    registry.update(pedal, change);
    // Until this call the change lives only in the local copy and would be lost with it.
    rack.setRegistry(std::move(registry));
}

}  // namespace

// A capture whose component type is 0 passes without being installed; a capture with any other
// type has to be installed like the rest.
bool pedalAvailable(const Pedal& pedal, const EffectsRack& rack) {
    return rack.isInstalled(pedal) || (pedal.capture && pedal.component.type == 0);
}

BoardChip::BoardChip(EffectsRack& rack, const Pedal& pedal, double width, QWidget* parent)
    : ToggleChip(QString(), StudioPalette::dark().accent, parent), rack_(rack), pedal_(pedal) {
    setObjectName(QStringLiteral("BoardChip"));
    setCompactLabel(Fonts::system(12, QFont::Medium), QSizeF(width, 14));
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Decided from the rack's board at the moment of the click, not from what the chip shows.
        if (onBoard()) {
            rack_.removeFromBoard(pedal_.id);
            return;
        }
        RuruvavOzed::EffectsRegistry registry = rack_.registry();
        registry.addToBoard(pedal_.id);
        rack_.setRegistry(std::move(registry));
        // Comes after setRegistry, so that the board is loaded with the pedal already on it.
        rack_.loadBoard();
    });
    // The click handler leaves the label alone: the chip redraws when this signal comes, whether
    // the change was made here or elsewhere.
    connect(&rack_, &EffectsRack::registryChanged, this, &BoardChip::refresh);
    // The base class was given an empty label, so the first text and symbol come from here.
    refresh();
}

bool BoardChip::onBoard() const {
    // Held in a local so that begin and end below belong to one and the same vector. The match is
    // by id, so a renamed pedal is still found.
    const std::vector<QUuid> board = rack_.registry().board();
    return std::find(board.begin(), board.end(), pedal_.id) != board.end();
}

void BoardChip::refresh() {
    const bool on = onBoard();
    setText(on ? QStringLiteral("On the board") : QStringLiteral("Add"));
    setSymbol(on ? QStringLiteral("checkmark") : QStringLiteral("plus"));
    setOn(on);
    setToolTip(on ? QStringLiteral("Take it off this FX Board (it stays registered)")
                  : QStringLiteral("Put it at the end of this FX Board"));
    setAccessibleName(on ? QStringLiteral("Take ") + qs(pedal_.name) + QStringLiteral(" off the board")
                         : QStringLiteral("Add ") + qs(pedal_.name) + QStringLiteral(" to the board"));
}

// Joins the parts with dots and leaves out those that do not apply. With kind K, component C, not
// installed and one preset it gives "K · C · not installed · 1 preset"; with two presets the end
// reads "2 presets", with none the preset part is missing.
QString PickerRow::facts(const Pedal& pedal, bool available) {
    const QString dot = QStringLiteral("  \u00B7  ");
    QString text = qs(RuruvavOzed::PedalShelf::kind(pedal).title()) + dot + qs(pedal.componentName);
    if (!available) text += dot + QStringLiteral("not installed");
    const size_t presets = pedal.presets.size();
    if (presets > 0) text += dot + QString::number(presets) + QStringLiteral(" preset") + (presets == 1 ? "" : "s");
    return text;
}

PickerRow::PickerRow(EffectsRack& rack, const Pedal& pedal, QWidget* parent) : QWidget(parent), rack_(rack), pedal_(pedal) {
    setObjectName(QStringLiteral("PickerRow"));
    // The cast gives both branches of the conditional one type, as pointers to the two widget
    // classes do not convert to each other.
    QWidget* picture = pedal.component == EffectComponent::eq
                           ? static_cast<QWidget*>(new PaintSwatch(qs(pedal.paint)))
                           : new PedalPicture(PedalFaces::look(pedal, rack), 4);
    picture->setObjectName(pedal.component == EffectComponent::eq ? QStringLiteral("PaintSwatch") : QStringLiteral("Picture"));

    const bool available = pedalAvailable(pedal, rack);
    auto* name = new StudioText(qs(pedal.name), Fonts::system(12));
    facts_ = new StudioText(facts(pedal, available), Fonts::system(10), available ? &StudioPalette::muted : &StudioPalette::warn);
    facts_->setObjectName(QStringLiteral("Facts"));
    auto* texts = new QWidget;
    Platform::ViewKit::vstack(1, {name, facts_}, texts);
    // Ignored drops the width the texts ask for, so a long name cannot widen the row; the stretch
    // factor below gives them the width that is left.
    texts->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    details_ = new StudioButton(QStringLiteral("Details"), StudioButtonStyle::Weight::quiet);
    details_->setToolTip(QStringLiteral("Pedal Details: the model, what it is, demos, and the way onto the board"));
    details_->setAccessibleName(QStringLiteral("Pedal Details for ") + qs(pedal.name));
    // The details are put together at the click, from the rack as it is then.
    connect(details_, &QAbstractButton::clicked, this, [this] { rack_.setDetails(PedalDetails::of(pedal_, rack_)); });

    chip_ = new BoardChip(rack, pedal, 96);
    more_ = new StudioMenu(QStringLiteral("More"));
    more_->setObjectName(QStringLiteral("MoreMenu"));
    more_->setToolTip(QStringLiteral("Rename, repaint, file under another kind, or remove with its presets"));
    more_->setContent([this](QMenu& menu) { buildMore(menu); });

    QHBoxLayout* row = Platform::ViewKit::hstack(10, {picture, texts, chip_});
    // Index 2 moves the chip from 2 to 3, so the More menu inserted at 4 lands behind it: picture,
    // texts, Details, chip, More. The two inserts depend on this order.
    row->insertWidget(2, details_);
    row->insertWidget(4, more_);
    row->setStretchFactor(texts, 1);
    row->setContentsMargins(0, 6, 0, 6);
    setLayout(row);
}

void PickerRow::buildMore(QMenu& menu) const {
    // The handlers below capture the rack and copies of the pedal's data, never the row, and have
    // the rack as their context. They still work if the row is deleted before they run.
    EffectsRack& rack = rack_;
    const Pedal pedal = pedal_;
    QObject::connect(menu.addAction(QStringLiteral("Rename\u2026")), &QAction::triggered, &rack, [&rack, pedal] { rack.rename(pedal); });

    QMenu* paints = menu.addMenu(QStringLiteral("Paint"));
    // An action group is exclusive by default, so one paint at most is checked.
    auto* paintGroup = new QActionGroup(paints);
    for (const std::string& paint : RuruvavOzed::EffectsRegistry::paints()) {
        QAction* action = paints->addAction(PedalKit::PedalPaint::title(qs(paint)));
        action->setCheckable(true);
        action->setChecked(paint == pedal.paint);
        paintGroup->addAction(action);
        // Connected to triggered, which setChecked does not emit: filling the menu stores nothing.
        QObject::connect(action, &QAction::triggered, &rack, [&rack, id = pedal.id, paint] {
            store(rack, id, [paint](Pedal& p) { p.paint = paint; });
        });
    }

    QMenu* kinds = menu.addMenu(QStringLiteral("File under"));
    auto* kindGroup = new QActionGroup(kinds);
    // The empty option stands for no kind chosen by the user; picking it clears the pedal's kind.
    std::vector<std::pair<QString, std::optional<PedalKind>>> options{{QStringLiteral("As it is made"), std::nullopt}};
    for (const PedalKind kind : PedalKind::allCases()) options.emplace_back(qs(kind.title()), kind);
    for (const auto& [title, kind] : options) {
        QAction* action = kinds->addAction(title);
        action->setCheckable(true);
        // Two empty optionals compare equal, so "As it is made" is checked when the pedal has no
        // kind set.
        action->setChecked(kind == pedal.kind);
        kindGroup->addAction(action);
        QObject::connect(action, &QAction::triggered, &rack, [&rack, id = pedal.id, kind] {
            store(rack, id, [kind](Pedal& p) { p.kind = kind; });
        });
    }
    menu.addSeparator();
    QObject::connect(menu.addAction(QStringLiteral("Remove from the registry")), &QAction::triggered, &rack,
                     [&rack, id = pedal.id] { rack.remove(id); });
}

}  // namespace OxbaneStudio
