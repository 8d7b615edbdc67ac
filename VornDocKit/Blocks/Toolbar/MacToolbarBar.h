#pragma once
// A toolbar in the two Mac looks: the top bar (a 52-point window bar on the chrome surface with a
// hairline under it) and the content bar (the same row laid into the content, no bar chrome). An
// optional head (the title, else the title source) comes first, then each item drawn by its role, in
// the fixed chrome palette rather than the document theme. Every button role is a MacChromeButton.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Toolbar/MacToolbarItemRole.h"
#include "VorndocRender/generated/NativeRecords.h"

#include <QPainter>
#include <QWidget>

#include <functional>
#include <optional>

namespace VornDocKit {

class VornPointingHand;

using VornToolbarActivate = std::function<void(const std::optional<QString>& action)>;

// The pressable frame of a button role: a press hands `activate` the item's action text (none without
// an action), the item's label is its tooltip, and with `hoverFill` hovering fills it.
class MacChromeButton : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    // A label drawn by the button itself: its size and how it paints into the button's rectangle.
    struct PaintedLabel {
        QSize size;
        std::function<void(QPainter& painter, const QRectF& box, const QWidget* button)> paint;
    };

    MacChromeButton(VorndocRender::NativeToolbarItem item, VornToolbarActivate activate, bool hoverFill, QWidget* label,
                    QWidget* parent = nullptr);
    // The bar's own roles draw their labels this way: one widget per button instead of two.
    MacChromeButton(VorndocRender::NativeToolbarItem item, VornToolbarActivate activate, bool hoverFill, PaintedLabel label,
                    QWidget* parent = nullptr);
    QSize sizeHint() const override;
    const VorndocRender::NativeToolbarItem& item() const { return item_; }
    bool hovering() const { return hovering_; }
    bool hoverFill() const { return hoverFill_; }
    QWidget* label() const { return label_; }

    static constexpr qreal hoverCornerRadius = 10;

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QString accessibleLabel() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setUp();
    void press();
    VorndocRender::NativeToolbarItem item_;
    VornToolbarActivate activate_;
    bool hoverFill_;
    QWidget* label_ = nullptr;
    PaintedLabel painted_;
    VornPointingHand* hand_ = nullptr;
    bool hovering_ = false;
};

namespace MacToolbarMetrics {
inline constexpr qreal rowSpacing = 6;
inline constexpr qreal topBarHeight = 52;
inline constexpr qreal topBarPaddingHorizontal = 14;
inline constexpr qreal hairline = 1;
inline constexpr qreal sourceHeadSize = 13.5;
inline constexpr qreal titleSize = 27;
inline constexpr qreal monogramSide = 24;
inline constexpr qreal circledSide = 28;
inline constexpr qreal circleMutedSide = 32;
inline constexpr qreal iconButtonSide = 34;
inline constexpr qreal separatorWidth = 1;
inline constexpr qreal separatorHeight = 20;
inline constexpr qreal separatorPadding = 4;
} // namespace MacToolbarMetrics

class MacToolbarBar : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Head {
        QString text;
        bool isSource = false;
        friend bool operator==(const Head&, const Head&) = default;
    };
    struct Props {
        std::optional<QString> title;
        std::optional<QString> titleSource;
        std::vector<VorndocRender::NativeToolbarItem> items;
        bool topBar = true;
        VornToolbarActivate activate;
        VornDocReadingStyle readingStyle = VornDocReadingStyle::standard;
    };

    // The success button's green.
    static QColor successGreen() { return QColor(48, 164, 108); }

    explicit MacToolbarBar(Props props, QWidget* parent = nullptr);
    const Props& props() const { return props_; }
    const std::vector<MacToolbarItemRole>& roles() const { return roles_; }

    // The title when not empty, else the source when not empty, else none; nothing is trimmed.
    static std::optional<Head> head(const std::optional<QString>& title, const std::optional<QString>& titleSource);
    // Padding below and above the row for these roles.
    static qreal bottomPadding(const std::vector<MacToolbarItemRole>& roles);
    static qreal topPadding(const std::vector<MacToolbarItemRole>& roles);

    QWidget* headView() const { return head_; }
    // The view of an item, by position ("toolbar.item.<position>").
    QWidget* itemView(int index) const;
    // The row inside the paddings.
    QWidget* row() const { return row_; }

    QAccessible::Role accessibleRole() const override { return QAccessible::ToolBar; }
    QString accessibleLabel() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeItem(int index);
    Props props_;
    std::vector<MacToolbarItemRole> roles_;
    QWidget* row_ = nullptr;
    QWidget* head_ = nullptr;
    std::vector<QWidget*> items_;
};

} // namespace VornDocKit
