#pragma once
// The summary card: an accent-tinted card with a "Summary" head over an inline-Markdown body, the short
// opening of a plan document. A blank text draws nothing and takes no space. Links in the body go
// through the kit's one link rule; anything else stays text. Read as one element (head and body).
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Summary/VornSummaryStyle.h"
#include "VornDocKit/Primitives/VornDocCollapsingView.h"
#include "VornDocKit/Renderer/VornDocReadingStyle.h"
#include "VornDocKit/VornDocEnvironment.h"

namespace VornDocKit {

class VornDocProseText;

class VornSummary : public VornDocCollapsingView, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        QString text;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornSummary(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const QString& text() const { return text_; }
    VornSummaryStyle style() const { return VornSummaryStyle::resolve(VornDocEnvironment::of(this).readingStyle); }
    // The body as laid out: reflowed, read as inline Markdown and, under the dorIdu look, through its passes.
    static VornDocAttributedText attributed(const QString& text, const VornSummaryStyle& style, const VornDocEnvironment& environment);

    static QString title() { return QStringLiteral("Summary"); }
    static QString symbol() { return QStringLiteral("text.book.closed.fill"); }
    // The head's symbol and title, drawn by the card itself, in its coordinates.
    QRect symbolRect() const;
    QRect titleRect() const;
    QFont titleFont() const { return VornSummaryStyle::resolve(drawnWith_.readingStyle).titleFont(); }
    VornDocProseText* body() const { return body_; }

    // The card places its body under the head itself: as tall as the body's lines at the width left.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override;
    bool accessibleChildrenHidden() const override { return true; }

protected:
    bool drawsNothing() const override { return text_.trimmed().isEmpty(); }
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    // The head's height in the title font drawn now: the taller of the symbol and the title line.
    int headHeight() const;
    // Where the body starts below the card's top: the padding, the head and the gap under it.
    int bodyTop() const;
    void placeBody();

    QString text_;
    VornDocEnvironment drawnWith_;
    VornDocProseText* body_ = nullptr;
};

} // namespace VornDocKit
