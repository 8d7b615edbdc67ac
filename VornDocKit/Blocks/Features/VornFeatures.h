#pragma once
// The features grid: feature cards (a glyph on an accent-tinted square, a bold title, a short body of
// inline Markdown) in as many columns as the page's size class and the authored counts allow, drawn by
// one painted view. Cards are placed by position, so two of one title both show; no cards draw an empty
// grid.
#include "VornDocKit/Blocks/Features/VornFeaturesStyle.h"
#include "VornDocKit/Primitives/VornDocAdaptiveGrid.h"
#include "VornDocKit/Primitives/VornDocPaintedView.h"
#include "VornDocKit/VornDocIconResolver.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace VornDocKit {

struct VornDocAttributedText;

struct VornFeatureCard {
    std::optional<QString> icon;
    QString title;
    QString text;
    friend bool operator==(const VornFeatureCard&, const VornFeatureCard&) = default;
};

// Each card is an item read as one element (its title, then its body); a link in a body is an item of
// its own, pressed through the kit's one link rule with the pointing hand.
class VornFeatures : public VornDocPaintedView {
    Q_OBJECT
public:
    struct Props {
        QList<VornFeatureCard> cards;
        std::optional<VornPerClassColumns> columns;
        friend bool operator==(const Props&, const Props&) = default;
    };
    // What each painted item is: a link is one line's piece of a link in a card's body.
    enum class Part : int { card, link };

    explicit VornFeatures(Props props, QWidget* parent = nullptr);
    ~VornFeatures() override;

    void setProps(Props props);
    const Props& props() const { return props_; }
    // Evaluated afresh from the props and the size class in force.
    VornFeaturesStyle style() const;
    // A card body: hard-wrapped lines joined, then read as inline Markdown (plain text when it will not read).
    static VornDocAttributedText attributed(const QString& text);

    // How the cards flow into columns, and how many columns that gives at `width`.
    VornDocAdaptiveGrid::Look gridLook() const;
    int columnsAt(int width) const { return VornDocAdaptiveGrid::columnsAt(gridLook(), width); }
    int columnCount() const { return columnsAt(width()); }

    // Card `index` as drawn: its body as read, its glyph, and where its box, glyph square, title and body
    // lie at the present width (in the view).
    const VornDocAttributedText& cardBody(qsizetype index) const;
    const ResolvedGlyph& cardGlyph(qsizetype index) const;
    QList<QRectF> cardRects() const { return rectsOfPart(static_cast<int>(Part::card)); }
    QRectF glyphRect(qsizetype index) const;
    QRectF titleRect(qsizetype index) const;
    QRectF bodyRect(qsizetype index) const;
    // The href of the body link at `point`, empty where there is none.
    QString linkAt(QPointF point) const;

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    int preferredWidth() const override;
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Texts;
    void refresh();
    // Card `index`'s texts broken into lines at a card width of `width`.
    const Texts& textsAt(qsizetype index, double width) const;
    int cardHeight(qsizetype index, int width) const;

    Props props_;
    // One card's texts each, shaped once per props: a new width only breaks their lines again.
    std::vector<std::unique_ptr<Texts>> texts_;
    VornDocSizeClass drawnFor_ = VornDocSizeClass::mobile;
    // The size hint's width, measured once per props and flow.
    mutable int preferredWidth_ = -1;
};

} // namespace VornDocKit
