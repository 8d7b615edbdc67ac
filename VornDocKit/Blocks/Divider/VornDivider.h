#pragma once
// A horizontal rule between parts of a document: the plain separator, or the label in small capitals
// between two hairlines that share the width beside it. Draws only; it reads the chrome's colours.
#include "VornDocKit/Blocks/Divider/VornDividerStyle.h"

#include <QWidget>

class QLabel;

namespace VornDocKit {

class VornDivider : public QWidget {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> label;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornDivider(Props props = {}, QWidget* parent = nullptr);

    void setLabel(std::optional<QString> label);
    const std::optional<QString>& label() const { return label_; }
    VornDividerStyle style() const { return VornDividerStyle::resolve(label_); }
    QLabel* textLabel() const { return text_; }
    // The rules as drawn, in widget coordinates: one for the plain shape, two beside the label.
    QList<QRectF> ruleRects() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void place();

    std::optional<QString> label_;
    QLabel* text_;
};

} // namespace VornDocKit
