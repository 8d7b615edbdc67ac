#pragma once
// One message of a conversation a messages host shows as rows: a chat bubble at the right for the user's
// own messages and at the left for others', with the sender, the text, the time and reaction pills.
// Display only. It fills the width it is given and measures it: the bubble is at most three quarters of
// that width and never wider than 640 points.
#include "VornDocKit/Renderer/HostValues.h"

#include <QWidget>

namespace VornDocKit {

class ThreadBubbleView : public QWidget {
public:
    static constexpr qreal maxWidth = 640;
    static constexpr qreal paneShare = 0.75;
    static constexpr qreal radius = 16;
    static constexpr qreal tailRadius = 6;
    static constexpr qreal paddingVertical = 9;
    static constexpr qreal paddingHorizontal = 13;

    explicit ThreadBubbleView(VornDocThreadBubble bubble, QWidget* parent = nullptr);

    void setBubble(VornDocThreadBubble bubble);
    const VornDocThreadBubble& bubble() const { return bubble_; }
    qreal paneWidth() const { return paneWidth_; }
    // The widest the bubble column may be now: 640 until the pane is measured.
    qreal widthLimit() const;
    // The bubble box and each reaction pill, in the view's coordinates.
    QRectF bubbleRect() const;
    QList<QRectF> reactionRects() const;
    static QString reactionLabel(const VornDocReactionPill& pill);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Layout;
    Layout layoutFor(qreal width) const;

    VornDocThreadBubble bubble_;
    qreal paneWidth_ = 0;
};

} // namespace VornDocKit
