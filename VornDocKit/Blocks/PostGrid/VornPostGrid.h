#pragma once
// Posts as a single column of cards under an optional head: a cover band, an upper-case kicker, the
// title with an arrow for a post that lives elsewhere, and an excerpt of at most three lines. A card
// whose link leads somewhere is one button; any other card is plain. It takes plain values and actions.
#include "VornDocKit/Primitives/VornDocPaintedView.h"
#include "VornDocKit/Blocks/PostGrid/VornPostGridStyle.h"
#include "VornDocKit/Primitives/VornDocCollapsingView.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QList>
#include <QUrl>
#include <QWidget>

#include <vector>

namespace VornDocKit {

class ThumbnailImage;
class VornDocLineLimitedText;

// One post, painted: the cover band (a picture that loads, the one widget it holds), the kicker, the
// title with the external arrow after its last word, and the excerpt. Read as one element.
class VornPostGridCard final : public VornDocPaintedView {
public:
    VornPostGridCard(const VornPostItem& item, const std::optional<QUrl>& siteBase, QWidget* parent = nullptr);
    const VornPostItem& item() const { return item_; }
    ThumbnailImage* cover() const { return cover_; }
    // The kicker as drawn, empty without one.
    const QString& kickerText() const { return kicker_; }
    // Where the parts lie at the present width: none for a part the card does not draw.
    QRectF titleRect() const;
    QRectF externalMarkRect() const;
    // The excerpt's lines as drawn at the present width: at most three, the last one cut.
    QStringList excerptLines() const;
    // The excerpt as read, marks taken out; empty without one.
    const QString& excerptText() const { return excerpt_; }

    QAccessible::Role accessibleViewRole() const override { return item_.isLink ? QAccessible::Button : QAccessible::StaticText; }
    // The kicker, the title and the excerpt as read.
    QString accessibleViewName() const override;

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintGround(QPainter& painter, const VornDocPaintedLayout& layout, const QRect& exposed) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    void pressItem(const VornDocPaintedLayout& layout, qsizetype index) override;
    int preferredWidth() const override;
    void placeWidgets(const VornDocPaintedLayout& layout) override;

private:
    friend class VornPostGrid;
    enum Part { press, kickerPart, titlePart, markPart, excerptPart };
    class Laid;

    VornPostItem item_;
    VornPostGridStyle::Card look_;
    QString kicker_;
    QString excerpt_;
    // The title's one-line width, measured once.
    double titleAdvance_ = 0;
    ThumbnailImage* cover_ = nullptr;
};

// The head and the cards as one painted view: the title and the subtitle drawn as prose draws them (a
// link in them pressed on its own), each card a view of its own placed under them.
class VornPostGrid : public VornDocCollapsing<VornDocPaintedView> {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> title;
        std::optional<QString> subtitle;
        std::vector<VornPostItem> items;
    };

    explicit VornPostGrid(Props props, QWidget* parent = nullptr);
    ~VornPostGrid() override;
    void setProps(Props props);
    const Props& props() const { return props_; }

    VornPostGridStyle style() const
    {
        return VornPostGridStyle::resolve(props_.title, props_.subtitle, static_cast<int>(props_.items.size()));
    }
    // The title and the subtitle as read, marks taken out; null while not shown.
    QString headingText() const;
    QString subtitleText() const;
    // Where they lie at the present width: none while not shown.
    QRectF headingRect() const;
    QRectF subtitleRect() const;
    QList<VornPostGridCard*> cards() const { return cards_; }

protected:
    std::unique_ptr<VornDocPaintedLayout> layOut(int width) const override;
    void paintItem(QPainter& painter, const VornDocPaintedLayout& layout, qsizetype index, ItemState state) const override;
    int preferredWidth() const override;
    bool event(QEvent* event) override;
    bool drawsNothing() const override { return style().isEmpty; }

private:
    enum Part { titlePart, titleLink, subtitlePart, subtitleLink, cardPart };
    void rebuild();

    Props props_;
    std::optional<QUrl> siteBase_;
    VornDocAttributedText title_;
    VornDocAttributedText subtitle_;
    int headWidth_ = 0;
    QList<VornPostGridCard*> cards_;
};

} // namespace VornDocKit
