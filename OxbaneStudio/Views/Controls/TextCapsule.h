#pragma once
// A line of text on a capsule: the page's chips and the hint over its hero, the 3D board's readout,
// a shelf pedal's badge. The capsule is as large as its text plus the padding, ends fully round, and
// takes its colours from the appearance it stands in, or from the dark one in either appearance.
// Readers hear what its owner names it: a readout that follows the pointer stays silent.
#include "OxbaneStudio/Views/Theme/StudioPalette.h"

#include <QFont>
#include <QWidget>

namespace OxbaneStudio {

struct CapsuleLook {
    using Role = QColor StudioPalette::*;
    Role fill = &StudioPalette::surface;
    double fillOpacity = 1;
    Role ink = &StudioPalette::text;
    // A one-point line along the edge; none without.
    Role border = nullptr;
    // Between the text and the capsule's edge, each side.
    double padX = 8;
    double padY = 4;
    // The dark appearance's colours whatever the window's: a capsule over a 3D room reads the same
    // in both.
    bool alwaysDark = false;
    // Clicks go through to what lies under it.
    bool passClicks = false;
};

class TextCapsule : public QWidget {
public:
    TextCapsule(QString text, const QFont& font, CapsuleLook look, QWidget* parent = nullptr);

    const QString& text() const { return text_; }
    // Takes the new text's size; the empty text hides the capsule.
    void setText(const QString& text);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    CapsuleLook look_;
};

}  // namespace OxbaneStudio
