#pragma once
// The studio's buttons: the general button in three weights, the on/off chip and the round transport
// button that can pulse. Each is a QAbstractButton, so the action, label and enabled state stay the
// screen's; the look (ground, label and outline colours per state) is one pure function per style.
#include "OxbaneStudio/Views/Theme/StudioPalette.h"

#include <QAbstractButton>
#include <QSizeF>
#include <optional>

namespace OxbaneStudio {

struct ButtonLook {
    QColor ground;
    QColor label;
    QColor border;
    double opacity = 1;
};

struct StudioButtonStyle {
    enum class Weight { filled, bordered, quiet };
    Weight weight = Weight::bordered;

    ButtonLook look(const StudioPalette& palette, bool enabled, bool pressed, bool hovered) const;
};

struct ToggleChipStyle {
    static ButtonLook look(const StudioPalette& palette, bool on, const QColor& color, bool pressed, bool hovered);
};

struct TransportButtonStyle {
    std::optional<QColor> glyph;
    std::optional<QColor> fill;  // given: the button is active and pulses in it

    ButtonLook look(const StudioPalette& palette, bool pressed, bool hovered) const;
};

// The pulsing disc's opacity `seconds` after it was shown: it eases from 1 to 0.55 over 0.7 s and back.
double pulsingOpacity(double seconds);

// A button that follows the pointer in and out of it.
class HoverButton : public QAbstractButton {
public:
    bool hovered() const { return hover_; }

protected:
    explicit HoverButton(QWidget* parent);
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool hover_ = false;
};

// A text and/or symbol button in a weight: 12-point medium label, inset 11 points (6 for quiet) and 5.
class StudioButton : public HoverButton {
public:
    explicit StudioButton(const QString& text, StudioButtonStyle::Weight weight = StudioButtonStyle::Weight::bordered,
                          QWidget* parent = nullptr);
    void setSymbol(const QString& symbol);
    // The large control size: a 14-point label with more room around it (a screen's main actions).
    void setLarge(bool large);
    bool large() const { return large_; }
    StudioButtonStyle::Weight weight() const { return style_.weight; }
    void setWeight(StudioButtonStyle::Weight weight);
    QSize sizeHint() const override;
    ButtonLook currentLook() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    QFont labelFont() const;
    QSizeF insets() const;

private:
    StudioButtonStyle style_;
    QString symbol_;
    bool large_ = false;
};

// A small rounded chip that shows an on or off state in a colour the screen chooses. Screen readers
// find it as a two-state control, checked and selected while on (Platform::ViewKit::AccessibleToggle).
class ToggleChip : public HoverButton {
public:
    explicit ToggleChip(const QString& text, const QColor& color, QWidget* parent = nullptr);
    void setSymbol(const QString& symbol);
    void setColor(const QColor& color);
    void setOn(bool on);
    bool isOn() const { return on_; }
    // A chip whose press opens something (the EQ chip's popover) instead of switching what it shows
    // reads as a plain button, selected while lit: a reader told "checked" would expect Space to
    // switch it off.
    void setPressOpens(bool opens) { pressOpens_ = opens; }
    bool pressOpens() const { return pressOpens_; }
    // A label in its own font, centred in a frame of a fixed size (the small chips of the mixer).
    void setCompactLabel(const QFont& font, QSizeF frame);
    QSize sizeHint() const override;
    ButtonLook currentLook() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont labelFont() const;
    QColor color_;
    QString symbol_;
    bool on_ = false;
    bool pressOpens_ = false;
    std::optional<QFont> compactFont_;
    QSizeF compactFrame_;
};

// The round 36-point transport button showing a symbol; with a fill it pulses.
class TransportButton : public HoverButton {
public:
    explicit TransportButton(const QString& symbol, QWidget* parent = nullptr);
    void setSymbol(const QString& symbol);
    void setStyle(TransportButtonStyle style);
    QSize sizeHint() const override { return {36, 36}; }
    ButtonLook currentLook() const;
    // The pulsing disc's current opacity (1 without a fill).
    double discOpacity() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startPulse();
    QString symbol_;
    TransportButtonStyle style_;
    double pulseStart_ = 0;
    int timer_ = 0;
};

}  // namespace OxbaneStudio
