#pragma once
// The studio's pull-down menu button and the value picker built on it, the thin slider, the integer
// stepper, the text-field look and the environment's page width.
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "Platform/ViewKit/AccessibleControl.h"

#include <QAbstractButton>
#include <QList>
#include <QVariant>
#include <functional>
#include <optional>

class QLineEdit;
class QMenu;

namespace OxbaneStudio {

// Shows `value` and a chevron in the shared frame look; pressing it opens a menu that `content` fills.
class StudioMenu : public QAbstractButton {
public:
    explicit StudioMenu(const QString& value = {}, std::optional<double> width = std::nullopt, QWidget* parent = nullptr);
    void setValue(const QString& value);
    QString value() const { return text(); }
    // What the menu chooses, read before the value it shows ("Beats per bar, 4"): a face that shows
    // only a value ("4", "Out 1") says nothing of what it is for.
    void setAccessibleLabel(const QString& label);
    void setFixedFaceWidth(std::optional<double> width);
    void setContent(std::function<void(QMenu&)> content);
    // The value as drawn: shortened in the middle to the room the face has.
    QString shownValue() const;
    // The menu that the next press shows, filled by `content` (for tests and keyboard users).
    void buildMenu(QMenu& menu) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void open();
    void nameForReaders();
    std::optional<double> width_;
    QString accessibleLabel_;
    std::function<void(QMenu&)> content_;
};

// A menu that chooses one value from a list: the face shows the first matching option's title, or "—".
class StudioPicker : public StudioMenu {
    Q_OBJECT
public:
    struct Option {
        QVariant value;
        QString title;
    };
    StudioPicker(QList<Option> options, QVariant selection, std::optional<double> width = std::nullopt,
                 QWidget* parent = nullptr);
    QVariant selection() const { return selection_; }
    void setSelection(const QVariant& selection);
    void setOptions(QList<Option> options);
    static QString titleFor(const QList<Option>& options, const QVariant& selection);

signals:
    void selectionEdited(const QVariant& selection);

private:
    QList<Option> options_;
    QVariant selection_;
};

// A horizontal slider 16 points high: a 3-point track, the accent fill and an 11-point thumb. A press
// jumps the thumb's centre to the pointer; values are written as computed, never rounded.
class StudioSlider : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    explicit StudioSlider(QWidget* parent = nullptr);
    double value() const { return value_; }
    void setValue(double value);
    void setRange(double lower, double upper);
    void setName(const QString& name) { name_ = name; }
    // The value a pointer at x writes.
    double valueAt(double x) const;
    QRectF thumbRect() const;
    QSize sizeHint() const override { return {120, 16}; }

    QString accessibleLabel() const override { return name_; }
    QString accessibleValueText() const override;
    double accessibleMinimum() const override { return lower_; }
    double accessibleMaximum() const override { return upper_; }
    double accessibleCurrent() const override { return value_; }
    void setAccessibleCurrent(double value) override { write(value); }
    double accessibleNumberAt(double position) const override;

signals:
    void valueEdited(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void write(double value);
    double value_ = 0, lower_ = 0, upper_ = 1;
    QString name_;
};

// A label (written by the caller) with quiet minus and plus buttons over a 64-bit integer.
class StudioStepper : public QWidget {
    Q_OBJECT
public:
    StudioStepper(const QString& label, qint64 value, qint64 lower, qint64 upper, qint64 step, QWidget* parent = nullptr);
    qint64 value() const { return value_; }
    void setValue(qint64 value);
    void setLabel(const QString& label);
    // What the stepper sets, read before its label where the label shows only the value ("Count-in"
    // before "2 bars"), as a row's label tells what its controls set.
    void setAccessibleLabel(const QString& what);
    StudioButton* minusButton() const { return minus_; }
    StudioButton* plusButton() const { return plus_; }
    // One step down or up, stopping at the limit without overflowing.
    static qint64 less(qint64 value, qint64 lower, qint64 step);
    static qint64 more(qint64 value, qint64 upper, qint64 step);

signals:
    void valueEdited(qint64 value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void nameButtons();
    class StepperLabel* label_;
    QString what_;
    StudioButton* minus_;
    StudioButton* plus_;
    qint64 value_, lower_, upper_, step_;
};

// Gives a text field the studio look: plain field, inset 7 and 4, `surface` ground, an outline of
// 1.5 points in `accent` while focused and 1 point in `border` otherwise.
void studioField(QLineEdit* field, double size, QFont::Weight weight = QFont::Normal, bool mono = false);

// The width of the page a view sits in; 0 where no view above set it.
double pageWidth(const QWidget* view);
void setPageWidth(QWidget* view, double width);

}  // namespace OxbaneStudio
