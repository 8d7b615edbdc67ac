#pragma once
// A pull quote: the quoted words verbatim in italics, selectable and wrapped, with the attribution under
// them after an em dash. No accent bar and no inset: the quote sits at the column's leading edge. It
// follows the document's reading style. The quoted words are the one real widget (they stay
// selectable); the attribution is painted, and a reader meets both in order.
#include "VornDocKit/Blocks/Quote/VornQuoteStyle.h"
#include "VornDocKit/Primitives/VornDocKeptLabel.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"

#include <optional>

namespace VornDocKit {

class VornDocProseText;

class VornQuote : public VornDocPaintedView {
    Q_OBJECT
public:
    struct Props {
        QString content;
        std::optional<QString> attribution;
        friend bool operator==(const Props&, const Props&) = default;
    };
    enum class Part { content, attribution };

    explicit VornQuote(Props props, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }

    // Evaluated afresh from the props and the reading style in force.
    VornQuoteStyle style() const;
    VornDocProseText* contentText() const { return content_; }
    // The attribution's words and where they are drawn at the present width (none without one).
    QString attributionText() const { return resolved_.showsAttribution ? resolved_.attributionText : QString(); }
    QRectF attributionRect() const { return rectsOfPart(static_cast<int>(Part::attribution)).value(0); }

    QAccessible::Role accessibleViewRole() const override { return QAccessible::Client; }

protected:
    bool event(QEvent* event) override;
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    int preferredWidth() const override;

private:
    void rebuild();

    Props props_;
    VornDocReadingStyle reading_ = VornDocReadingStyle::standard;
    VornQuoteStyle resolved_;
    VornDocProseText* content_ = nullptr;
    // The attribution, shaped once per contents.
    VornDocKeptLabel attribution_;
    mutable int preferredWidth_ = -1;
};

} // namespace VornDocKit
