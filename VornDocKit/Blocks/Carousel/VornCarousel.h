#pragma once
// The carousel as a document draws it: its slides stacked as cards, top to bottom, each its picture in a
// 16:9 frame, its title as a heading and its Markdown body. Nothing scrolls, pages or snaps. The frame
// keeps its height whether the picture is loading, failed or has no address.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Carousel/VornCarouselStyle.h"

#include <QUrl>
#include <QWidget>

#include <optional>

namespace VornDocKit {

class HeadingBlockView;
class MarkdownBlockView;
class ThumbnailImage;
class VornDocChromeEmptyState;

// The 16:9 picture frame, read as the card's picture label.
class VornCarouselImageFrame final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    VornCarouselImageFrame(std::optional<QUrl> url, QString label, QWidget* parent = nullptr);
    ThumbnailImage* image() const { return image_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Graphic; }
    QString accessibleLabel() const override { return label_; }
    bool accessibleChildrenHidden() const override { return true; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString label_;
    ThumbnailImage* image_;
};

class VornCarouselCardView final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    VornCarouselCardView(const VornCarouselCard& card, const std::optional<QUrl>& siteBase, QWidget* parent = nullptr);
    const VornCarouselCard& card() const { return card_; }
    VornCarouselImageFrame* imageFrame() const { return frame_; }
    HeadingBlockView* heading() const { return heading_; }
    MarkdownBlockView* body() const { return body_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override { return {}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    VornCarouselCard card_;
    VornCarouselImageFrame* frame_ = nullptr;
    HeadingBlockView* heading_ = nullptr;
    MarkdownBlockView* body_ = nullptr;
};

class VornCarousel : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        QList<VornCarouselSlide> slides;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornCarousel(Props props = {}, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornCarouselStyle style() const { return VornCarouselStyle::resolve(props_.slides); }

    QList<VornCarouselCardView*> cards() const { return cards_; }
    VornDocChromeEmptyState* placard() const { return placard_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Grouping; }
    QString accessibleLabel() const override { return style().accessibilityLabel; }

protected:
    bool event(QEvent* event) override;

private:
    void rebuild();

    Props props_;
    std::optional<QUrl> siteBase_;
    QList<VornCarouselCardView*> cards_;
    VornDocChromeEmptyState* placard_ = nullptr;
};

} // namespace VornDocKit
