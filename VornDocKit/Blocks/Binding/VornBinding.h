#pragma once
// The binding card: the source wired to the target in the head, one row per event and the action it
// names, or "No events". Every row is state, nothing is a control. The card is a container labelled
// "Binding <source> to <target> — <count>", each row an element of its own ("change: refresh"). The
// card draws its head and rows itself.
#include "VornDocKit/Blocks/Binding/VornBindingStyle.h"
#include "VornDocKit/Primitives/VornDocKeptLabel.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"

#include <vector>

namespace VornDocKit {

class VornBinding : public VornDocPaintedView {
    Q_OBJECT
public:
    struct Props {
        QString source;
        QString target;
        QList<VornBindingEvent> events;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornBinding(Props props = {}, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornBindingStyle style() const { return style_; }

    // The parts the card draws, and where they lie at its width.
    enum Part { glyph, source, arrow, target, event, action, empty };
    // The box of the `occurrence`-th part of kind `part` (rows count from 0), empty when there is none.
    QRect partRect(Part part, int occurrence = 0) const;

    QString accessibleViewName() const override { return style_.accessibilityLabel; }

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintGround(QPainter& painter, const VornDocPaintedLayout& layout, const QRect& exposed) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    int preferredWidth() const override;
    // The width the contents ask for, measured once per contents (layouts ask the size hint often).
    int naturalWidth() const;

private:
    void refresh();

    // The texts drawn, shaped once per contents.
    struct Texts {
        VornDocKeptLabel source, target, empty;
        std::vector<VornDocKeptLabel> events, actions;
    };

    Props props_;
    VornBindingStyle style_;
    Texts texts_;
    mutable int preferredWidth_ = -1;
};

} // namespace VornDocKit
