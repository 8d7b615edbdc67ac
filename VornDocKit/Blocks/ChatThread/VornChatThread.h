#pragma once
// An authored conversation drawn as bubbles: the viewer's own messages at the trailing side on the
// accent, the other side's at the leading side on the document card, each with its sender line,
// reaction pills and time. Display only: nothing in it reacts to a tap or a hover, and nothing is sent.
// With no messages it draws the shared placard naming the bound source.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/ChatThread/VornChatThreadStyle.h"

#include <QTextLayout>
#include <QWidget>

#include <memory>
#include <vector>

class QVBoxLayout;

namespace VornDocKit {

class VornDocChromeEmptyState;

// One message row. It paints itself from one layout per width, so a thread of thousands of messages is
// as many light widgets, not a tree of labels per message.
class VornChatBubble : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    explicit VornChatBubble(VornChatMessage message, QWidget* parent = nullptr);
    ~VornChatBubble() override;

    void setMessage(VornChatMessage message);
    const VornChatMessage& message() const { return message_; }
    VornChatBubbleStyle style() const { return VornChatBubbleStyle::resolve(message_); }

    // The parts as laid out at the current width, in the row's coordinates; empty rectangles for parts
    // the message does not draw.
    QRectF senderRect() const;
    QRectF bubbleRect() const;
    QList<QRectF> reactionRects() const;
    QRectF timeRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return style().accessibilityLabel; }
    bool accessibleChildrenHidden() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Layout;
    const Layout& layoutFor(qreal width) const;
    void readText();

    VornChatMessage message_;
    VornChatBubbleStyle style_;
    // The message's inline Markdown, read once per message: its plain text and the marks over it.
    QString plainText_;
    QList<QTextLayout::FormatRange> formats_;
    // The layouts of the last few widths asked, newest first: a layout measures at its parent's width,
    // at the width of its size hint and at the one it is drawn at, and each would undo the other.
    mutable std::vector<std::unique_ptr<Layout>> layouts_;
};

class VornChatThread : public QWidget {
    Q_OBJECT
public:
    struct Props {
        std::optional<QString> source;
        std::optional<QString> onAction;
        std::optional<QString> onReact;
        std::optional<QString> onDocOpen;
        QList<VornChatMessage> messages;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornChatThread(Props props = {}, QWidget* parent = nullptr);

    // Bubbles are kept by position: a changed message redraws its own row alone.
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornChatThreadStyle style() const;

    QList<VornChatBubble*> bubbles() const { return bubbles_; }
    VornDocChromeEmptyState* placard() const { return placard_; }

private:
    void rebuild();

    Props props_;
    QVBoxLayout* layout_;
    VornDocChromeEmptyState* placard_ = nullptr;
    QList<VornChatBubble*> bubbles_;
};

} // namespace VornDocKit
