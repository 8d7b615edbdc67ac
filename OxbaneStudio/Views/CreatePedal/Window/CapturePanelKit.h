#pragma once
// The blocks every step of the Create-pedal window is built from: a titled panel, a labelled row, a
// note, one option of a choice, a measured check with its mark and a thin progress bar. None of them
// knows the capture session; each takes plain values and reads its colours from the palette above it.
#include "OxbaneStudio/Views/Controls/StudioButton.h"

#include <QWidget>
#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QVBoxLayout;

namespace OxbaneStudio {

class StudioText;
class WrappedText;

// A platform symbol drawn in a palette role, `size` points square.
class CaptureSymbol : public QWidget {
public:
    using Role = QColor StudioPalette::*;
    CaptureSymbol(const QString& symbol, Role role, int size = 14, QWidget* parent = nullptr);
    void set(const QString& symbol, Role role);
    QString symbol() const { return symbol_; }
    Role role() const { return role_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString symbol_;
    Role role_;
};

// A captioned box grouping one subject of a step: the title in capitals above a rounded box.
class CapturePanel : public QWidget {
public:
    explicit CapturePanel(const QString& title, QWidget* parent = nullptr);
    // Where the content goes, stacked and kept at the left.
    QVBoxLayout* body() const { return body_; }
    QString title() const;
    void setTitle(const QString& title);

private:
    StudioText* title_;
    QVBoxLayout* body_;
};

// A line with a 150-point label column, then the content, kept at the left.
class CaptureRow : public QWidget {
public:
    CaptureRow(const QString& label, QWidget* content, QWidget* parent = nullptr);
    static constexpr int labelWidth = 150;
};

// A small explanatory paragraph, wrapped over as many lines as it needs.
class CaptureNote : public QWidget {
public:
    explicit CaptureNote(const QString& text, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const;

private:
    WrappedText* text_;
};

// One option of a choice, drawn as a radio mark with a title and a detail; a press calls `pick`, and
// the caller passes the new state back through setOn.
class CaptureChoice : public HoverButton {
public:
    CaptureChoice(const QString& title, const QString& detail, std::function<void()> pick, QWidget* parent = nullptr);
    void setOn(bool on);
    bool isOn() const { return on_; }
    QString detail() const { return detail_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString detail_;
    bool on_ = false;
};

// One measured quantity: its mark (not judged, passing or failing), a 110-point label and the value,
// or "not measured yet" when there is none.
class CaptureCheck : public QWidget {
public:
    CaptureCheck(const QString& label, QWidget* parent = nullptr);
    void set(const std::optional<QString>& value, std::optional<bool> ok);
    const CaptureSymbol& mark() const { return *mark_; }
    QLabel& value() const { return *value_; }
    static constexpr int labelWidth = 110;

protected:
    bool event(QEvent* event) override;

private:
    void recolour();
    QString label_;
    CaptureSymbol* mark_;
    QLabel* value_;
    bool measured_ = false;
};

// Empties a list of rows before it is built again; the rows go once the event loop turns.
void clearCaptureRows(QBoxLayout* rows);

// The fraction a progress value stands for: 0…1, anything negative or not a number is 0.
double clampedProgress(double value);
// What a screen reader says of it: "50 percent".
QString progressWords(double value);

// A 4-point bar of a fraction: the track in `border`, the fill in `accent`.
class CaptureProgressBar : public QWidget {
public:
    explicit CaptureProgressBar(QWidget* parent = nullptr);
    void setValue(double value);
    double value() const { return value_; }
    QSize sizeHint() const override { return {160, 4}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double value_ = 0;
};

}  // namespace OxbaneStudio
