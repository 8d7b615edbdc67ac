#pragma once
// One key-and-value line of the settings cards (a site's configuration, a document's style overrides):
// the key in a fixed column so the values line up, a small colour swatch when the value is a colour,
// then the value monospaced, all on one first baseline. The swatch is never read; the row is read as
// one "key: value" element or as its two texts (with no name of its own), as the card asks.
#include "VornDocKit/Primitives/VornDocAccessibleGroup.h"

#include <QColor>
#include <QFont>

#include <optional>

class QLabel;

namespace VornDocKit {

struct VornDocSwatchRowLook {
    QFont keyFont;
    QFont valueFont;
    double keyWidth = 96;
    double spacing = 8;
    double swatchSide = 14;
    double swatchRadius = 3;
};

// A filled rounded square of one colour.
class VornDocSwatch final : public QWidget {
public:
    VornDocSwatch(QColor color, double side, double radius, QWidget* parent = nullptr);
    const QColor& color() const { return color_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
    double radius_;
};

class VornDocSwatchRow final : public VornDocAccessibleGroup {
public:
    VornDocSwatchRow(const QString& key, const QString& value, const std::optional<QColor>& swatch, const VornDocSwatchRowLook& look,
                     Reading reading, QWidget* parent = nullptr);
    QLabel* key() const { return key_; }
    QLabel* value() const { return value_; }
    VornDocSwatch* swatch() const { return swatch_; }

private:
    QLabel* key_;
    QLabel* value_;
    VornDocSwatch* swatch_ = nullptr;
};

} // namespace VornDocKit
