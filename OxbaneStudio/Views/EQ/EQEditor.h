#pragma once
// The studio's parametric EQ editor: a header (bypass chip, saved shapes, "Flat", a hint), a
// 616 × 240 graph whose eight band points are dragged, and a detail row for the selected band. It
// edits a shape and an on switch through the functions it is given and writes them on every change
// that alters them; it knows nothing about where they live.
#include "OxbaneStudio/Views/EQ/ShapesMenu.h"
#include "RuruvavOzed/Boards/EQShape.h"

#include <QPointF>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace OxbaneStudio {

class EQBandSlider;
class StudioButton;
class StudioSlider;
class StudioText;
class ToggleChip;

// Where an edited shape and its on switch live.
struct EQBinding {
    std::function<RuruvavOzed::EQShape()> shape;
    std::function<void(const RuruvavOzed::EQShape&)> setShape;
    std::function<bool()> on;
    std::function<void(bool)> setOn;
};

class EQEditor : public QWidget {
public:
    static constexpr double graphWidth = 616;
    static constexpr double graphHeight = 240;

    EQEditor(EQBinding binding, double sampleRate, QWidget* parent = nullptr);

    void setPresets(std::vector<RuruvavOzed::PedalPreset> presets);
    void setActions(EQShapeActions actions);
    // Re-reads the bound values (the owner changed them).
    void refresh();

    const EQBinding& binding() const { return binding_; }
    int selected() const { return selected_; }
    std::optional<int> dragging() const { return dragging_; }
    QWidget* graph() const { return graph_; }
    ToggleChip* bypassChip() const { return bypass_; }
    ShapesMenu* shapesMenu() const { return menu_; }
    StudioButton* flatButton() const { return flat_; }
    StudioButton* resetButton() const { return reset_; }
    ToggleChip* cutChip() const { return cutChip_; }
    StudioSlider* widthSlider() const { return width_; }
    QString detailText() const;

    // A band's point in the graph's fixed geometry (cuts on the 0 dB line).
    static QPointF point(const RuruvavOzed::EQBand& band);
    // The band whose point is nearest, the lower index on a tie.
    static int nearest(const RuruvavOzed::EQShape& shape, QPointF at);
    // The gain a pointer at y sets: steps of 0.1 dB, halves away from zero.
    static double gainAt(double y);
    // The readout shown beside a dragged band.
    static QString readout(const RuruvavOzed::EQBand& band);
    // One arrow key's move of a slider: a sixtieth of the three decades for a frequency, a half decibel
    // for a gain, a tenth of an octave for a bell's width.
    static constexpr double frequencyStep = 1.0 / 60;
    static constexpr double gainStep = 0.5;
    static constexpr double widthStep = 0.1;
    // The keyboard's stops for the eight points (their frequencies), low to high.
    std::vector<QWidget*> points() const;
    // The gain slider of band `index`; none for a cut.
    QWidget* gainSlider(size_t index) const;

protected:
    // Tab and Shift+Tab walk the header, then band by band its frequency, its gain and, for a bell, the
    // detail row's width of that bell, then the rest of the detail row.
    bool focusNextPrevChild(bool next) override;

private:
    friend class EQGraphView;
    friend class EQBandSlider;

    // A stop of the keyboard's walk: a control, and the band it belongs to (the width slider is every
    // bell's in turn).
    struct Stop {
        QWidget* control;
        int band = -1;
    };
    std::vector<Stop> stops() const;

    void set(int index, const RuruvavOzed::EQBand& band);
    void select(int index);
    // Selects band `index` as the keyboard arrives on one of its sliders.
    void selectArriving(int index);
    // The width slider reads the selected bell's width, named after it.
    void followWidth();
    // Moves band `index`'s frequency (or its gain) as the arrow `key` does; false for a key that moves
    // nothing.
    bool step(int index, bool gain, int key, Qt::KeyboardModifiers modifiers);
    void resetBand(int index);
    void press(QPointF at);
    void drag(QPointF at, bool widthOnly);
    void release();
    void doubleClick(QPointF at);
    void follow();

    EQBinding binding_;
    double sampleRate_;
    int selected_ = 3;
    bool widthNameLater_ = false;
    std::optional<int> dragging_;
    double widthAtStart_ = 1;
    QPointF start_;

    ToggleChip* bypass_;
    ShapesMenu* menu_;
    StudioButton* flat_;
    QWidget* graph_;
    StudioText* bandName_;
    StudioText* frequency_;
    ToggleChip* cutChip_;
    StudioText* cutNote_;
    StudioText* gain_;
    StudioText* widthLabel_;
    StudioSlider* width_;
    StudioText* widthText_;
    StudioButton* reset_;
    QWidget* detailRow_;
    std::vector<EQBandSlider*> points_;
    std::vector<EQBandSlider*> gains_;  // none for a cut
};

} // namespace OxbaneStudio
