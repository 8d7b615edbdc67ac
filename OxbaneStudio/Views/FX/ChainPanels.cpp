/*
 * Shows the shop's ready-made boards and pedal bundles as cards in a grid and hands a click on a
 * card's button to the EffectsRack. chainOf turns slots or entries into names and paints, a
 * ChainPanel lays these out as a card, and a PanelGrid gets its cards from a make function and
 * places them by the width it has. The rack is the shared state: its registryChanged signal makes
 * both aisles build their cards anew, so labels and enabled buttons are worked out from the
 * registry rather than patched.
 */
#include "OxbaneStudio/Views/FX/ChainPanels.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/Interface/InterfacePieces.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/Theme/QtText.h"
#include "Platform/ViewKit/Layout.h"
#include "Platform/ViewKit/Shapes.h"
#include "RuruvavOzed/Shop/Shop.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace OxbaneStudio {

using Platform::ViewKit::Shape;
using RuruvavOzed::ShopBoard;
using RuruvavOzed::ShopBundle;
using RuruvavOzed::ShopRef;

namespace {

// The paint chip in front of an entry's name. The outline in the theme's border colour keeps its
// edge visible when the pedal's body colour is close to that of the card.
class Swatch : public QWidget {
public:
    explicit Swatch(QColor body) : body_(body) { setFixedSize(12, 16); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Shape::rounded(3).fill(painter, rect(), body_);
        Shape::rounded(3).strokeInside(painter, rect(), studioPalette(this).border, 1);
    }

private:
    QColor body_;
};

PedalKit::PedalPaint paintOf(const ShopRef& ref) {
    // The effect is read only once isEffect() holds; any other reference takes the fixed paint
    // name.
    return PedalKit::PedalPaint::named(ref.isEffect() ? qs(RuruvavOzed::SpacePedals::paint(ref.effect)) : QStringLiteral("fuzz-green"));
}

WrappedText* mutedText(const QString& text) {
    auto* shown = new WrappedText(Fonts::system(12), 0, &StudioPalette::muted);
    shown->setText(text);
    return shown;
}

}  // namespace

int WideColumns::count(double width) {
    // n columns take n * 300 + (n - 1) * 14 points, so one spacing is added to the width before
    // dividing by 314. A width of 614 gives 628 / 314 = 2 columns, while 613 rounds down to 1.
    // Below 300 the quotient floors to 0 and max lifts it to 1, which also keeps place() from
    // dividing by zero.
    return std::max(1, int(std::floor((width + spacing) / (minimum + spacing))));
}

std::vector<ChainEntry> chainOf(const std::vector<ShopBoard::Slot>& boardSlots) {
    std::vector<ChainEntry> chain;
    for (const ShopBoard::Slot& slot : boardSlots) chain.push_back({qs(slot.name), paintOf(slot.pedal)});
    return chain;
}

std::vector<ChainEntry> chainOf(const std::vector<ShopBundle::Entry>& entries) {
    std::vector<ChainEntry> chain;
    for (const ShopBundle::Entry& entry : entries) chain.push_back({qs(entry.name), paintOf(entry.pedal)});
    return chain;
}

ChainPanel::ChainPanel(const QString& title, const QString& tag, const QString& line, const std::vector<ChainEntry>& chain,
                       bool arrows, const QList<QWidget*>& actions, QWidget* parent)
    : QWidget(parent) {
    // loadButton() and addButton() look the card up by this name, so the prefix and the title must
    // stay the same in all three places.
    setObjectName(QStringLiteral("ChainPanel-") + title);
    setAccessibleName(title + QStringLiteral(", ") + tag);
    setMinimumHeight(230);
    setMaximumWidth(int(WideColumns::maximum));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto* heading = new StudioText(title, Fonts::system(15, QFont::DemiBold));
    auto* header = new QWidget;
    Platform::ViewKit::hstack(6, {heading, new Tag(tag, std::nullopt), Platform::ViewKit::spacer()}, header)
        ->setAlignment(Qt::AlignBottom);
    column->addWidget(header);
    column->addWidget(mutedText(line));

    auto* entries = new QWidget;
    auto* list = new QVBoxLayout(entries);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(4);
    for (size_t i = 0; i < chain.size(); ++i) {
        // The arrows flag chooses numbers, not arrows: index 0 shows "1", index 1 shows "2".
        // Without it each entry gets the same middle dot.
        auto* marker = new StudioText(arrows ? QString::number(i + 1) : QStringLiteral("\u00B7"),
                                      Fonts::tabular(10, QFont::DemiBold), &StudioPalette::muted);
        marker->setObjectName(QStringLiteral("ChainMarker"));
        marker->setCentered(true);
        marker->setFixedWidth(12);
        auto* row = new QWidget;
        Platform::ViewKit::hstack(6, {marker, new Swatch(chain[i].paint.body), new StudioText(chain[i].name, Fonts::system(12)),
                                      Platform::ViewKit::spacer()},
                                  row);
        list->addWidget(row);
    }
    column->addWidget(entries);
    // Takes the spare height, so the buttons stay at the bottom of a card whose short chain does
    // not fill its 230 points.
    column->addStretch(1);
    auto* actionRow = new QWidget;
    QList<QWidget*> items = actions;
    items << Platform::ViewKit::spacer();
    Platform::ViewKit::hstack(10, items, actionRow);
    column->addWidget(actionRow);
}

QStringList ChainPanel::markers() const {
    QStringList found;
    // Relies on the object name given to each marker in the constructor.
    for (StudioText* marker : findChildren<StudioText*>(QStringLiteral("ChainMarker"))) found << marker->text();
    return found;
}

void ChainPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const StudioPalette palette = studioPalette(this);
    Shape::rounded(10).fill(painter, rect(), palette.surfaceAlt);
    Shape::rounded(10).strokeInside(painter, rect(), palette.border, 1);
}

// The first panels are made right here, so make runs while the owner's constructor is still at
// work and may use only what the owner has set up by then. The layout has to exist before
// rebuild(), because place() fills it.
PanelGrid::PanelGrid(std::function<std::vector<QWidget*>()> make, QWidget* parent) : QWidget(parent), make_(std::move(make)) {
    grid_ = new QGridLayout(this);
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setHorizontalSpacing(int(WideColumns::spacing));
    grid_->setVerticalSpacing(14);
    grid_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rebuild();
}

void PanelGrid::rebuild() {
    // A click on a panel's button may change the registry and so lead here while that button's
    // signal is still being delivered. deleteLater keeps the button and the handler it is running
    // alive until control is back in the event loop.
    for (QWidget* panel : panels_) panel->deleteLater();
    panels_ = make_();
    // No real column count is 0, so this makes place() lay out the new panels even when there are
    // as many of them as before and the width has not changed.
    columns_ = 0;
    place();
}

void PanelGrid::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

// Moves the existing panels to their cells and never calls make_, so a resize keeps the panels and
// their state.
void PanelGrid::place() {
    const int columns = WideColumns::count(width() > 0 ? width() : WideColumns::minimum);
    // Resize events come in quick succession, and most leave the column count as it was; then
    // there is nothing to move.
    if (columns == columns_ && grid_->count() == int(panels_.size())) return;
    // The loop below deletes only the layout's items; the panels themselves live on and are added
    // again after it.
    columns_ = columns;
    while (grid_->count() > 0) delete grid_->takeAt(0);
    for (size_t i = 0; i < panels_.size(); ++i) {
        panels_[i]->setMinimumWidth(int(WideColumns::minimum));
        // Fills row by row: with 3 columns the panel at index 4 goes to row 1, column 1.
        grid_->addWidget(panels_[i], int(i) / columns, int(i) % columns);
    }
}

GenreBoards::GenreBoards(EffectsRack& rack, QWidget* parent) : QWidget(parent), rack_(rack) {
    setObjectName(QStringLiteral("GenreBoards"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(mutedText(QStringLiteral(
        "A board made up for a kind of music. Loading one makes a new FX Board with these pedals in this order, knobs set, "
        "and shows it above; your other FX Boards are left as they are. These are first settings, made on paper: change "
        "them by ear.")));
    // The function runs again on each rebuild, so the cards reflect the registry as it is at that
    // time. It reads rack_, which the initializer list has set before the grid calls it.
    auto* genres = new PanelGrid([this] { return panels(RuruvavOzed::Shop::boards()); });
    column->addWidget(genres);
    auto* byRole = new StudioText(QStringLiteral("By role"), Fonts::system(13, QFont::DemiBold));
    byRole->setContentsMargins(0, 10, 0, 0);
    column->addWidget(byRole);
    column->addWidget(mutedText(QString::fromUtf8(
        "A board made up for a kind of track \u2014 what a voice, a bass or an acoustic goes through on its way to the mix. "
        "Load one, then give it to the track from the board chip on its row.")));
    auto* roles = new PanelGrid([this] { return panels(RuruvavOzed::Shop::roleBoards()); });
    column->addWidget(roles);
    column->addStretch(1);
    // Both grids are children of this widget, which is also the connection's context, so the
    // captured pointers are not used after it is gone.
    connect(&rack_, &EffectsRack::registryChanged, this, [genres, roles] {
        genres->rebuild();
        roles->rebuild();
    });
}

bool GenreBoards::onYourBoards(const EffectsRack& rack, const ShopBoard& board) {
    const QString name = qs(board.name).toLower();
    const auto& boards = rack.registry().boards;
    // Only the names are compared: a board the user named "Blues Night" counts as a shop board
    // called "Blues night", whatever pedals it holds. An empty registry gives false.
    return std::any_of(boards.begin(), boards.end(), [&](const RuruvavOzed::Board& b) { return qs(b.name).toLower() == name; });
}

std::vector<QWidget*> GenreBoards::panels(const std::vector<ShopBoard>& boards) {
    std::vector<QWidget*> list;
    for (const ShopBoard& board : boards) {
        // Being loaded already changes the label and the weight and adds a note, but the button
        // stays enabled, since a second copy is allowed.
        const bool loaded = onYourBoards(rack_, board);
        auto* load = new StudioButton(loaded ? QStringLiteral("Load another copy") : QStringLiteral("Load this board"),
                                      loaded ? StudioButtonStyle::Weight::bordered : StudioButtonStyle::Weight::filled);
        load->setObjectName(QStringLiteral("LoadBoard"));
        // The shop board is captured by value, because the button outlives this loop.
        connect(load, &QAbstractButton::clicked, this, [this, board] { rack_.load(board); });
        QList<QWidget*> actions{load};
        if (loaded) {
            auto* note = new StudioText(QStringLiteral("On your FX Boards"), Fonts::system(10), &StudioPalette::muted);
            note->setObjectName(QStringLiteral("OnYourBoards"));
            actions << note;
        }
        list.push_back(new ChainPanel(qs(board.name), qs(board.genre), qs(board.line), chainOf(board.slots_), true, actions));
    }
    return list;
}

StudioButton* GenreBoards::loadButton(const QString& board) const {
    // ChainPanel declares no Q_OBJECT, so Qt cannot tell it from other widgets by type and the
    // name does the selecting. The result is null when no card has that title, and it should not
    // be kept, as a rebuild replaces the buttons.
    auto* panel = findChild<ChainPanel*>(QStringLiteral("ChainPanel-") + board);
    return panel ? panel->findChild<StudioButton*>(QStringLiteral("LoadBoard")) : nullptr;
}

Bundles::Bundles(EffectsRack& rack, QWidget* parent) : QWidget(parent), rack_(rack) {
    setObjectName(QStringLiteral("Bundles"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Left empty here; follow() writes the text at the end of the constructor and after each
    // registry change, since it names the current board.
    auto* about = mutedText(QString());
    column->addWidget(about);
    auto* grid = new PanelGrid([this] {
        std::vector<QWidget*> list;
        const QString board = boardName(rack_);
        for (const ShopBundle& bundle : RuruvavOzed::Shop::bundles()) {
            // Unlike a genre board, a bundle has nothing left to add once its pedals are all on
            // the board, so its button is then disabled. With one of three pedals missing it still
            // reads "Add to" and stays enabled.
            const bool all = allOnBoard(rack_, bundle);
            auto* add = new StudioButton((all ? QStringLiteral("All on ") : QStringLiteral("Add to ")) + board,
                                         all ? StudioButtonStyle::Weight::bordered : StudioButtonStyle::Weight::filled);
            add->setObjectName(QStringLiteral("AddBundle"));
            add->setEnabled(!all);
            connect(add, &QAbstractButton::clicked, this, [this, bundle] { rack_.add(bundle); });
            list.push_back(new ChainPanel(qs(bundle.name), QStringLiteral("%1 pedals").arg(bundle.pedals.size()), qs(bundle.line),
                                          chainOf(bundle.pedals), false, {add}));
        }
        return list;
    });
    column->addWidget(grid);
    column->addStretch(1);
    // The sentence and the cards both carry the board's name, so they are renewed together.
    auto follow = [this, about, grid] {
        about->setText(QStringLiteral("A set of pedals that go together. Adding one puts the pedals that are not yet on ") +
                       boardName(rack_) + QStringLiteral(" at the end of it."));
        grid->rebuild();
    };
    connect(&rack_, &EffectsRack::registryChanged, this, follow);
    follow();
}

QString Bundles::boardName(const EffectsRack& rack) {
    const auto board = rack.registry().currentBoard();
    return board ? qs(board->name) : QStringLiteral("Board 1");
}

bool Bundles::allOnBoard(const EffectsRack& rack, const ShopBundle& bundle) {
    // Pedals are matched by component, so one the user has renamed still counts. A bundle without
    // entries gives true.
    return std::all_of(bundle.pedals.begin(), bundle.pedals.end(),
                       [&](const ShopBundle::Entry& entry) { return rack.isOnBoard(entry.pedal.component()); });
}

StudioButton* Bundles::addButton(const QString& bundle) const {
    auto* panel = findChild<ChainPanel*>(QStringLiteral("ChainPanel-") + bundle);
    return panel ? panel->findChild<StudioButton*>(QStringLiteral("AddBundle")) : nullptr;
}

}  // namespace OxbaneStudio
