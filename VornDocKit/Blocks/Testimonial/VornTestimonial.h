#pragma once
// One quotation as a card: an opening quote mark in the document's accent, the quote in italics, and one
// attribution line of the author, the role and the company. No avatar, rating or link. The card paints
// its ground, mark and attribution itself and holds the quote as the one real widget, so the words stay
// selectable; a reader meets the whole card as one element.
#include "VornDocKit/Blocks/Testimonial/VornTestimonialStyle.h"
#include "VornDocKit/Primitives/VornDocKeptLabel.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"

namespace VornDocKit {

class VornDocProseText;
struct VornDocAttributedText;

class VornTestimonial : public VornDocPaintedView {
    Q_OBJECT
public:
    struct Props {
        QString text;
        std::optional<QString> author;
        std::optional<QString> role;
        std::optional<QString> company;
        friend bool operator==(const Props&, const Props&) = default;
    };
    enum class Part { mark, quote, attribution };
    static inline const QString markSymbol = QStringLiteral("quote.opening");

    explicit VornTestimonial(Props props, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }

    VornTestimonialStyle style() const { return VornTestimonialStyle::resolve(props_.author, props_.role, props_.company); }
    // Hard-wrapped lines joined, then inline Markdown (plain when it will not read).
    static VornDocAttributedText attributed(const QString& text);

    VornDocProseText* quoteText() const { return quote_; }
    // Where the mark and the attribution are drawn at the present width (empty when there is none), and
    // the attribution's words.
    QRectF markRect() const;
    QRectF attributionRect() const;
    QString attributionText() const { return style_.showsAttribution ? style_.attribution : QString(); }

    // One element of the mark, the quote and the attribution.
    QAccessible::Role accessibleViewRole() const override { return QAccessible::StaticText; }
    QString accessibleViewName() const override;

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintGround(QPainter& painter, const VornDocPaintedLayout& layout, const QRect& exposed) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    void placeWidgets(const VornDocPaintedLayout& layout) override;
    int preferredWidth() const override;

private:
    void rebuild();

    Props props_;
    VornTestimonialStyle style_;
    VornDocProseText* quote_ = nullptr;
    // The attribution, shaped once per contents.
    VornDocKeptLabel attribution_;
    mutable int preferredWidth_ = -1;
};

} // namespace VornDocKit
