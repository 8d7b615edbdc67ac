#pragma once
// The call to action: one pill centred in its row, filled with the accent or outlined, its words and a
// small trailing mark, drawn by one painted view. Without an action it draws the same pill, inert and
// without the pointing hand.
#include "VornDocKit/Blocks/Cta/VornCtaStyle.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"

#include <QFont>

#include <functional>
#include <optional>

namespace VornDocKit {

class VornCta : public VornDocPaintedView {
    Q_OBJECT
public:
    static inline const QString defaultIcon = QStringLiteral("arrow.up.right");

    struct Props {
        QString label;
        bool isPrimary = false;
        std::optional<QString> icon = defaultIcon;
        QString hint;
        // None: an inert pill that wears no hand.
        std::function<void()> action;
    };
    // The one painted item: the pill, read as a button with the label as its name and the hint as its
    // description.
    enum class Part : int { pill };

    explicit VornCta(Props props, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornCtaStyle style() const;
    // The pill's box at the present width.
    QRectF pillRect() const { return rectsOfPart(static_cast<int>(Part::pill)).value(0); }
    // The pill's size: its words and mark in their padding, never narrower than the least pill.
    QSize pillSize() const;

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    void pressItem(const VornDocPaintedLayout& layout, qsizetype index) override;
    int preferredWidth() const override { return pillSize().width(); }
    int leastWidth() const override { return pillSize().width(); }
    bool event(QEvent* event) override;

private:
    Props props_;
    QFont labelFont_;
    QFont iconFont_;
};

} // namespace VornDocKit
