#pragma once
// The passage to play: its sections as a strip of boxes as wide as their bars, and under it either
// what to play now (while the passage runs) or the whole running order.
#include "RuruvavOzed/Capture/CapturePassage.h"

#include <QRectF>
#include <QWidget>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace OxbaneStudio {

class StudioText;
class WrappedText;

// The width of one bar on a strip `width` wide: the boxes and their 2-point gaps fill it exactly.
double passageBarWidth(double width, const RuruvavOzed::CapturePassage& passage);
// Each section's box on the strip, in order.
std::vector<QRectF> passageBoxes(double width, const RuruvavOzed::CapturePassage& passage);
// The hover help of a section: "Silence — 2 bars: …".
QString passageSectionHelp(const RuruvavOzed::CapturePassage::Section& section);

class CapturePassageStrip : public QWidget {
public:
    explicit CapturePassageStrip(QWidget* parent = nullptr);
    void set(const RuruvavOzed::CapturePassage& passage, std::optional<int> current);
    // The index of the section drawn as current, or none.
    std::optional<int> current() const { return current_; }
    QSize sizeHint() const override { return {450, 26}; }
    QSize minimumSizeHint() const override { return {40, 26}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    RuruvavOzed::CapturePassage passage_;
    std::optional<int> current_;
};

class CapturePassageChart : public QWidget {
public:
    explicit CapturePassageChart(QWidget* parent = nullptr);
    void set(const RuruvavOzed::CapturePassage& passage, std::optional<int> bar);
    CapturePassageStrip* strip() const { return strip_; }
    // "Bar 1 of 23" and "Silence — bar 1 of 2" while a section is current.
    QString barText() const;
    QString placeText() const;

private:
    void rebuildOrder();
    RuruvavOzed::CapturePassage passage_;
    std::optional<int> bar_;
    bool built_ = false;
    CapturePassageStrip* strip_;
    QWidget* now_;
    StudioText* barText_;
    StudioText* placeText_;
    WrappedText* playText_;
    QWidget* order_;
    QVBoxLayout* orderRows_;
};

} // namespace OxbaneStudio
