#pragma once
// The boards aisle (the shop's genre and role boards, each loaded as a new FX board) and the
// bundles aisle (sets of pedals added at the end of the current board), both drawn as chain panels
// in a grid of columns 300 to 420 points wide.
#include "PedalKit/Look/PedalPaint.h"
#include "RuruvavOzed/Shop/ShopBoard.h"

#include <QWidget>

#include <functional>
#include <vector>

class QGridLayout;

namespace OxbaneStudio {

class EffectsRack;
class StudioButton;
class StudioText;

// The grid's columns: as many as fit, each 300 to 420 points wide, 14 apart.
struct WideColumns {
    static constexpr double minimum = 300, maximum = 420, spacing = 14;
    static int count(double width);
};

struct ChainEntry {
    QString name;
    PedalKit::PedalPaint paint;
};

// A card: title and tag, a wrapped line, the numbered (or dotted) chain with paint swatches, and the
// actions row at the bottom. At least 230 points high.
class ChainPanel : public QWidget {
public:
    ChainPanel(const QString& title, const QString& tag, const QString& line, const std::vector<ChainEntry>& chain,
               bool arrows, const QList<QWidget*>& actions, QWidget* parent = nullptr);
    // The markers shown before the entries ("1", "2"… or "·").
    QStringList markers() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The chain of a shop board's slots or a bundle's entries: built-ins in their paint, the rest fuzz-green.
std::vector<ChainEntry> chainOf(const std::vector<RuruvavOzed::ShopBoard::Slot>& boardSlots);
std::vector<ChainEntry> chainOf(const std::vector<RuruvavOzed::ShopBundle::Entry>& entries);

// Panels laid in as many columns as the width allows, rebuilt when the count changes.
class PanelGrid : public QWidget {
public:
    explicit PanelGrid(std::function<std::vector<QWidget*>()> make, QWidget* parent = nullptr);
    // Builds the panels again (after the registry changed).
    void rebuild();
    int columns() const { return columns_; }
    const std::vector<QWidget*>& panels() const { return panels_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    std::function<std::vector<QWidget*>()> make_;
    std::vector<QWidget*> panels_;
    QGridLayout* grid_;
    int columns_ = 0;
};

class GenreBoards : public QWidget {
public:
    explicit GenreBoards(EffectsRack& rack, QWidget* parent = nullptr);
    // Whether a board of the registry has this name, letter case aside.
    static bool onYourBoards(const EffectsRack& rack, const RuruvavOzed::ShopBoard& board);
    // The load button of the panel titled so.
    StudioButton* loadButton(const QString& board) const;

private:
    std::vector<QWidget*> panels(const std::vector<RuruvavOzed::ShopBoard>& boards);
    EffectsRack& rack_;
};

class Bundles : public QWidget {
public:
    explicit Bundles(EffectsRack& rack, QWidget* parent = nullptr);
    // The current board's name, or "Board 1" when there is none.
    static QString boardName(const EffectsRack& rack);
    static bool allOnBoard(const EffectsRack& rack, const RuruvavOzed::ShopBundle& bundle);
    StudioButton* addButton(const QString& bundle) const;

private:
    EffectsRack& rack_;
};

}  // namespace OxbaneStudio
