#pragma once
// One line of text in a font and a palette role, drawn by hand: a change of appearance recolours it,
// and setting the same text again repaints nothing (the 30 Hz tick relies on that). An optional symbol
// stands before the text. Text wider than the room it gets is cut short with "…".
#include "OxbaneStudio/Views/Controls/Ground.h"
#include "OxbaneStudio/Views/Theme/StudioPalette.h"

namespace OxbaneStudio {

class StudioText : public GroundedWidget {
public:
    // A role of the palette; null draws in the palette's `text` colour.
    using Role = QColor StudioPalette::*;

    StudioText(const QString& text, const QFont& font, Role role = nullptr, QWidget* parent = nullptr);
    QString text() const { return text_; }
    void setText(const QString& text);
    Role role() const { return role_; }
    void setRole(Role role);
    void setSymbol(const QString& symbol);
    QString symbol() const { return symbol_; }
    // The colour the text is drawn in now.
    QColor color() const;
    // Left (the default) or centred within the width it gets.
    void setCentered(bool centered);
    // Text too wide first shrinks down to this share of its size, then is cut short (1: never shrinks).
    void setMinimumScale(double scale);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The text's width in the widget's font, measured once per text and font: a readout that changes
    // at every tick is shaped for its width once, not at each size question and paint.
    double advance() const;

    QString text_;
    mutable double advance_ = -1;
    QString symbol_;
    Role role_;
    bool centered_ = false;
    double minimumScale_ = 1;
};

}  // namespace OxbaneStudio
