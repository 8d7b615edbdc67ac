#pragma once
// The three Mac looks of the row block: a sidebar's navigation row (wide, with its title, or the icon-only
// rail) and the card row of a list pane with its mark, texts, time, unread marks, host pill and accessory.
// The row block works out every fact from its block and its host's maps; this view only draws them.
#include "Platform/ViewKit/AccessibleControl.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace VornDocKit {

class VornPointingHand;

class RowMacLook : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    enum class Look : quint8 { navWide, navRail, list };
    enum class Leading : quint8 { avatar, group, tile, none };
    enum class Accessory : quint8 { check, chevron, none };

    struct Facts {
        Look look = Look::list;
        QString title;
        QString description;
        QString iconKey;  // already canonical
        bool loading = false;
        bool active = false;
        bool unread = false;
        std::optional<qint64> count;  // the list row's badge count (1 or more shows a badge)
        std::optional<QString> time;
        Leading leading = Leading::none;
        QString letters;
        bool conversation = false;
        std::optional<QString> pill;
        Accessory accessory = Accessory::none;
        friend bool operator==(const Facts&, const Facts&) = default;
    };

    explicit RowMacLook(QWidget* parent = nullptr);

    void setFacts(Facts facts);
    const Facts& facts() const { return facts_; }
    // The tap; absent: the look is drawn without one.
    void setTap(std::function<void()> tap);
    bool hovering() const { return hovering_; }

    // The list row's marks, for tests and assistive technologies: named "row.mac.dot", "row.mac.badge",
    // "row.mac.pill", "row.mac.check", "row.mac.chevron".
    QWidget* mark(const char* name) const;
    QRectF leadingRect() const { return leadingRect_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

    QAccessible::Role accessibleRole() const override { return tap_ ? QAccessible::Button : QAccessible::ListItem; }
    QString accessibleLabel() const override { return facts_.title; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void rebuildMarks();
    void layoutMarks();
    qreal trailingWidth() const;

    Facts facts_;
    std::function<void()> tap_;
    bool hovering_ = false;
    VornPointingHand* hand_ = nullptr;
    QWidget* spinner_ = nullptr;
    QList<QWidget*> marks_;
    QRectF leadingRect_;
};

} // namespace VornDocKit
