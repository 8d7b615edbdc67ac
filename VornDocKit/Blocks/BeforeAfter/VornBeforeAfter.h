#pragma once
// The before-and-after pair: a red card of what was and a green card of what is, each a header and a
// bullet per item with an optional inline-Markdown detail, and the author's transition between them when
// both sides have items. Side by side on a tablet or desktop column, stacked on a phone's (and where no
// column was measured). Nothing authored draws nothing.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/BeforeAfter/VornBeforeAfterStyle.h"
#include "VornDocKit/Primitives/VornDocCollapsingView.h"
#include "VornDocKit/Renderer/SizeClass.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"

#include <QColor>

class QLabel;

namespace VornDocKit {

class VornDocProseText;

// One side's card, read as one element: its title, then every label and detail.
class VornBeforeAfterCard final : public QWidget, public Platform::ViewKit::AccessibleControl {
public:
    enum class Side : quint8 { before, after };
    VornBeforeAfterCard(Side side, const QList<VornBeforeAfterItem>& items, QWidget* parent = nullptr);
    Side side() const { return side_; }
    // The side's system colour in the scheme in force here.
    QColor tint() const;
    QList<QLabel*> labels() const { return labels_; }
    QList<VornDocProseText*> details() const { return details_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return spoken_; }
    bool accessibleChildrenHidden() const override { return true; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Side side_;
    QString spoken_;
    QList<QLabel*> labels_;
    QList<VornDocProseText*> details_;
};

class VornBeforeAfter : public VornDocCollapsingView {
    Q_OBJECT
public:
    struct Props {
        QList<VornBeforeAfterItem> before;
        QList<VornBeforeAfterItem> after;
        std::optional<QString> transition;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornBeforeAfter(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    // Resolved with the size class in force: any class but mobile is regular width.
    VornBeforeAfterStyle style() const;
    static VornDocAttributedText attributed(const QString& text);

    VornBeforeAfterCard* beforeCard() const { return before_; }
    VornBeforeAfterCard* afterCard() const { return after_; }
    QLabel* caption() const { return caption_; }

protected:
    bool drawsNothing() const override { return props_.before.isEmpty() && props_.after.isEmpty(); }
    bool event(QEvent* event) override;

private:
    void rebuild();

    Props props_;
    VornDocSizeClass drawnFor_ = VornDocSizeClass::mobile;
    VornBeforeAfterCard* before_ = nullptr;
    VornBeforeAfterCard* after_ = nullptr;
    QLabel* caption_ = nullptr;
};

} // namespace VornDocKit
