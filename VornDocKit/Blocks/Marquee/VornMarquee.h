#pragma once
// A site's ticker band: its short items in one static upper-case row, accent dots between them, a
// hairline above and below. It never animates: a row longer than its place is scrolled by hand. The row
// is painted as one strip (a band may hold thousands of items), only the part in view drawn.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Marquee/VornMarqueeStyle.h"
#include "VornDocKit/Primitives/VornDocCard.h"

#include <vector>

namespace VornDocKit {

class VornDocScrollStrip;

// The row of upper-case items and their separators, as wide as its words need.
class VornMarqueeRow final : public QWidget {
public:
    VornMarqueeRow(const QList<VornMarqueeItem>& items, QWidget* parent = nullptr);
    // Where each item's words begin, and the row's natural width.
    const std::vector<double>& starts() const { return starts_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList words_;
    std::vector<double> starts_;
    std::vector<double> widths_;
    QFont font_;
    double width_ = 0;
};

class VornMarquee : public VornDocCard {
    Q_OBJECT
public:
    struct Props {
        QStringList items;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornMarquee(Props props = {}, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }

    VornMarqueeStyle style() const { return VornMarqueeStyle::resolve(props_.items); }
    VornDocScrollStrip* strip() const { return strip_; }
    VornMarqueeRow* row() const { return row_; }

    QAccessible::Role accessibleRole() const override;
    QString accessibleLabel() const override;
    bool accessibleChildrenHidden() const override { return strip_ != nullptr; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    Props props_;
    QString label_;
    VornDocScrollStrip* strip_ = nullptr;
    VornMarqueeRow* row_ = nullptr;
};

} // namespace VornDocKit
