#pragma once
// One turn of a conversation as a card: the speaker's avatar letter, name, time and model chip over the
// turn's Markdown body, in the look of its role (a person's card, the assistant's inset card, the
// system's dashed outline). Read-only: it takes no callback and does nothing on a click.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Turn/VornTurnStyle.h"

#include <QWidget>

class QVBoxLayout;

namespace VornDocKit {

class MarkdownBlockView;
class VornDocChromeEmptyState;

// The head row: avatar, name, time and model chip painted as one element that speaks the turn's summary.
class VornTurnHead : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    explicit VornTurnHead(QWidget* parent = nullptr);
    void setStyle(VornTurnStyle style);

    // The pieces as drawn; empty rectangles for those the turn does not show.
    QRectF avatarRect() const;
    QRectF nameRect() const;
    QRectF timeRect() const;
    QRectF chipRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return style_.accessibilityLabel; }
    bool accessibleChildrenHidden() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Pieces {
        QRectF avatar, name, time, chip;
    };
    Pieces pieces() const;

    VornTurnStyle style_;
};

class VornTurn : public QWidget {
    Q_OBJECT
public:
    struct Props {
        QString participant;
        std::optional<QString> time;
        QString role = QStringLiteral("human");
        std::optional<QString> model;
        QString content;
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornTurn(Props props, QWidget* parent = nullptr);
    // The empty turn: the placard.
    VornTurn();

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornTurnStyle style() const;

    VornTurnHead* head() const { return head_; }
    MarkdownBlockView* body() const { return body_; }
    VornDocChromeEmptyState* placard() const { return placard_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();

    Props props_;
    QVBoxLayout* layout_;
    VornTurnHead* head_ = nullptr;
    MarkdownBlockView* body_ = nullptr;
    VornDocChromeEmptyState* placard_ = nullptr;
};

} // namespace VornDocKit
