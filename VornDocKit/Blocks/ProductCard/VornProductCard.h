#pragma once
// One priced offer on the document card, painted as one view: a head with the title, an optional subtitle
// and a badge tinted by its own colour word; the price with its currency code; prose; checked features;
// and one full-width action. It takes plain values and an action, never a link: the adapter decides what
// a press does. A screen reader meets its parts one by one: the texts, the price as one element
// ("$12/seat USD"), a link inside the prose, and the action as a button.
#include "VornDocKit/Blocks/ProductCard/VornProductCardStyle.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"
#include "VornDocKit/Primitives/VornDocTextLine.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace VornDocKit {

class VornProductCard : public VornDocPaintedView {
    Q_OBJECT
public:
    struct Props {
        QString title;
        std::optional<QString> subtitle;
        std::optional<QString> badge;
        std::optional<QString> badgeColor;
        std::optional<QString> price;
        std::optional<QString> currency;
        QString prose;
        QStringList features;
        std::optional<QString> ctaLabel;
        std::function<void()> ctaAction = [] {};
    };
    // The parts it draws, each once at most but the features.
    enum class Part { title, subtitle, badge, price, prose, proseLink, featureMark, feature, cta };

    explicit VornProductCard(Props props, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }

    // Evaluated afresh from the props on every build.
    VornProductCardStyle style() const;
    // Prose and feature lines: hard-wrapped lines joined, then inline Markdown (plain when it will not read).
    static VornDocAttributedText attributed(const QString& text);
    // The tint's colour in `scheme`: a colour word's system colour (gray the secondary ink), or the accent.
    static QColor tint(const VornProductCardStyle::BadgeTint& tint, const QColor& accent, Platform::ViewKit::Scheme scheme);

    // Where each drawn part of `part` lies at the present width, in order, and the text it reads as.
    QList<QRectF> partRects(Part part) const;
    QStringList partTexts(Part part) const;
    // The colours the frame is drawn in now.
    QColor fillColor() const;
    QColor strokeColor() const;

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintGround(QPainter& painter, const VornDocPaintedLayout& layout, const QRect& exposed) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    void pressItem(const VornDocPaintedLayout& layout, qsizetype index) override;
    int preferredWidth() const override;

private:
    Props props_;
    VornProductCardStyle style_;
    VornDocAttributedText prose_;
    QList<VornDocAttributedText> features_;
    // The one-line texts shaped once per contents: measured and drawn from these at every width.
    VornDocTextLine badge_;
    VornDocTextLine price_;
    VornDocTextLine currency_;
    VornDocTextLine cta_;
    double titleAdvance_ = 0;
};

} // namespace VornDocKit
