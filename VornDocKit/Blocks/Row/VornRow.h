#pragma once
// The kit's universal list row: a leading mark, a title, an optional subtitle, five state flags, a look, an
// indent, an identifier, a click and optional trailing content. It takes plain values only and draws
// what VornRowStyle::resolve says; adapters turn parsed blocks and host data into these values.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Row/VornRowStyle.h"
#include "VornDocKit/VornIcon.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

namespace VornDocKit {

class VornPointingHand;

// What the leading cell shows. Host views come from a factory called when the cell is built; the cell
// owns what it gets.
struct VornRowLeading {
    enum class Kind : quint8 { icon, glyph, avatar, custom, tile, person, group, spinner, none };
    using HostView = std::function<QWidget*(QWidget* parent)>;

    Kind kind = Kind::none;
    VornIcon icon = VornIcon(0);  // icon
    QString text;                 // glyph: the icon word; avatar: the initials
    HostView view;                // custom, tile, person
    QColor tint;                  // tile

    static VornRowLeading ofIcon(VornIcon icon) { return {Kind::icon, icon, {}, {}, {}}; }
    static VornRowLeading glyph(QString word) { return {Kind::glyph, VornIcon(0), std::move(word), {}, {}}; }
    static VornRowLeading avatar(QString initials) { return {Kind::avatar, VornIcon(0), std::move(initials), {}, {}}; }
    static VornRowLeading custom(HostView view) { return {Kind::custom, VornIcon(0), {}, std::move(view), {}}; }
    static VornRowLeading tile(HostView view, QColor tint) { return {Kind::tile, VornIcon(0), {}, std::move(view), tint}; }
    static VornRowLeading person(HostView view) { return {Kind::person, VornIcon(0), {}, std::move(view), {}}; }
    static VornRowLeading group() { return {Kind::group, VornIcon(0), {}, {}, {}}; }
    static VornRowLeading spinner() { return {Kind::spinner, VornIcon(0), {}, {}, {}}; }
    static VornRowLeading none() { return {}; }

    // Host views compare by presence only: a new factory for the same kind keeps the built cell.
    friend bool operator==(const VornRowLeading& a, const VornRowLeading& b)
    {
        return a.kind == b.kind && a.icon == b.icon && a.text == b.text && bool(a.view) == bool(b.view) && a.tint == b.tint;
    }
};

class VornRow : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        VornRowLeading leading;
        QString title;
        std::optional<QString> subtitle;
        bool isOpen = false;
        bool isDisabled = false;
        bool isDone = false;
        bool isAction = false;
        bool isUnread = false;
        VornRowStyle::Variant variant = VornRowStyle::Variant::standard;
        qreal indent = 0;
        std::optional<QString> identifier;
        std::function<void()> action;
        // Builds the trailing content; the row owns what it returns. Absent: no trailing content.
        std::function<QWidget*(QWidget* parent)> trailing;
    };

    explicit VornRow(Props props, QWidget* parent = nullptr);
    ~VornRow() override;

    // Every value but the title can change; the leading cell and the trailing content are rebuilt only
    // when their own values change, so hover and the host's widgets survive a new flag or subtitle.
    void setProps(Props props);
    const Props& props() const { return props_; }
    const QString& title() const { return props_.title; }
    VornRowStyle style() const;
    // The trailing content changed its size: lays the row out again.
    void trailingResized();
    bool hovering() const { return hovering_; }

    QWidget* leadingCell() const { return leading_; }
    QWidget* trailingContent() const { return trailing_; }
    // Where the title and subtitle are drawn, in the row's coordinates.
    QRectF titleRect() const { return titleRect_; }
    QRectF subtitleRect() const { return subtitleRect_; }
    // The title as drawn, one entry per line (elided where it is shortened).
    QStringList titleLines() const;
    bool showsSubtitleLine() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    QAccessible::Role accessibleRole() const override;
    QString accessibleLabel() const override { return props_.title; }
    QString accessibleValueText() const override;

signals:
    void hoveringChanged(bool hovering);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuildLeading();
    void rebuildTrailing();
    void applyInteraction();
    void setHovering(bool hovering);
    void layoutContent();
    void activate();
    qreal textWidthFor(qreal rowWidth) const;
    qreal textHeight(qreal textWidth) const;
    // The title's lines at `textWidth`, measured once per width and look.
    const QStringList& titleLinesAt(qreal textWidth) const;
    QSize trailingSize() const;
    qreal leadingSide() const;

    Props props_;
    QWidget* leading_ = nullptr;
    QWidget* trailing_ = nullptr;
    VornPointingHand* hand_ = nullptr;
    bool hovering_ = false;
    bool pressed_ = false;
    QRectF titleRect_;
    QRectF subtitleRect_;
    // Shaping text is most of a row's layout, and a layout asks again and again for the same two widths
    // (the row's own and its natural one).
    struct MeasuredTitle {
        qreal width = -1;
        QStringList lines;
    };
    mutable std::array<MeasuredTitle, 2> measured_;
};

} // namespace VornDocKit
