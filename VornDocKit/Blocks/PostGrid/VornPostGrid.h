#pragma once
// Posts as a single column of cards under an optional head: a cover band, an upper-case kicker, the
// title with an arrow for a post that lives elsewhere, and an excerpt of at most three lines. A card
// whose link leads somewhere is one button; any other card is plain. It takes plain values and actions.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/PostGrid/VornPostGridStyle.h"
#include "VornDocKit/Primitives/VornDocCollapsingView.h"

#include <QList>
#include <QUrl>
#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace VornDocKit {

class ThumbnailImage;
class VornDocLineLimitedText;
class VornDocProseText;

class VornPostGridCard final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    VornPostGridCard(const VornPostItem& item, const std::optional<QUrl>& siteBase, QWidget* parent = nullptr);
    const VornPostItem& item() const { return item_; }
    ThumbnailImage* cover() const { return cover_; }
    QLabel* kicker() const { return kicker_; }
    QLabel* titleLabel() const { return title_; }
    QWidget* externalMark() const { return mark_; }
    VornDocLineLimitedText* excerpt() const { return excerpt_; }

    // As tall as its wrapped texts need at the width it has.
    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return item_.isLink ? QAccessible::Button : QAccessible::StaticText; }
    // The kicker, the title and the excerpt as read.
    QString accessibleLabel() const override;
    bool accessibleChildrenHidden() const override { return true; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    VornPostItem item_;
    ThumbnailImage* cover_ = nullptr;
    QLabel* kicker_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* mark_ = nullptr;
    VornDocLineLimitedText* excerpt_ = nullptr;
};

class VornPostGrid : public VornDocCollapsingView {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> title;
        std::optional<QString> subtitle;
        std::vector<VornPostItem> items;
    };

    explicit VornPostGrid(Props props, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }

    VornPostGridStyle style() const
    {
        return VornPostGridStyle::resolve(props_.title, props_.subtitle, static_cast<int>(props_.items.size()));
    }
    VornDocProseText* heading() const { return heading_; }
    VornDocProseText* subtitleText() const { return subtitle_; }
    QList<VornPostGridCard*> cards() const { return cards_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    bool drawsNothing() const override { return style().isEmpty; }

private:
    void rebuild();

    Props props_;
    std::optional<QUrl> siteBase_;
    QVBoxLayout* column_;
    VornDocProseText* heading_ = nullptr;
    VornDocProseText* subtitle_ = nullptr;
    QList<VornPostGridCard*> cards_;
};

} // namespace VornDocKit
