#pragma once
// A word on a capsule: the status chips, language chips and badges of the text blocks. Its colours are
// read at paint time from the environment, so they follow the scheme and the theme without a rebuild;
// it reads as one static text with its own accessibility label.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Primitives/VornDocTextLine.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

class QPainter;

#include <functional>
#include <optional>

namespace VornDocKit {

struct VornDocEnvironment;

class VornDocChip final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    using Color = std::function<QColor(const VornDocEnvironment& environment)>;
    struct Look {
        QFont font;
        double paddingHorizontal = 0;
        double paddingVertical = 0;
        Color fill;
        Color ink;
        // None: a capsule.
        std::optional<double> cornerRadius;
    };

    VornDocChip(QString text, Look look, QWidget* parent = nullptr);

    // A chip's whole-pixel size for its shaped text, and the chip drawn in `box`: the one drawing every
    // chip shares, whether it is a widget of its own or an item of a view that paints several.
    static QSize size(const VornDocTextLine& text, const Look& look);
    static void paint(QPainter& painter, const QRectF& box, const VornDocTextLine& text, const Look& look,
                      const VornDocEnvironment& environment);

    void setText(QString text);
    void setLook(Look look);
    const QString& text() const { return text_.text(); }
    void setAccessibleLabel(QString label) { accessibleLabel_ = std::move(label); }
    QColor fillColor() const;
    QColor inkColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return accessibleLabel_.isNull() ? text_.text() : accessibleLabel_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VornDocTextLine text_;
    Look look_;
    QString accessibleLabel_;
};

} // namespace VornDocKit
