#pragma once
// An anchored menu: a head showing the chosen option's label (or the authored label, or "Options"), a
// leading glyph and a down chevron; opening it lists one row per option, the selected row checked,
// each row's description as its tooltip, gated rows disabled. The view keeps no selection of its own:
// the head and the check move only when the host draws it again with a new `selected`. A choice goes
// to `onSelect` with the stored option, after the menu has closed.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/VornDocIconResolver.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QMenu;

namespace VornDocKit {

class VornPointingHand;

struct VornDropdownOption {
    QString value;
    QString label;
    std::optional<QString> description;
    std::optional<QString> icon;
    std::optional<QString> actionRaw;
    bool disabled = false;
    const QString& id() const { return value; }
    friend bool operator==(const VornDropdownOption&, const VornDropdownOption&) = default;
};

enum class VornDropdownAlign { leading, trailing };
inline constexpr std::array allVornDropdownAligns{VornDropdownAlign::leading, VornDropdownAlign::trailing};
QString rawValue(VornDropdownAlign align);
// Only "leading" and "trailing".
std::optional<VornDropdownAlign> vornDropdownAlign(const QString& rawValue);

namespace VornDropdownAligns {
// Absent: leading. Trimmed and lower-cased, "right", "end" and "trailing" anchor trailing; every other
// word leading.
VornDropdownAlign from(const std::optional<QString>& word);
Qt::Alignment frameAlignment(VornDropdownAlign align);
} // namespace VornDropdownAligns

namespace VornDropdownSelectMetrics {
inline constexpr qreal headSpacing = 4;
inline constexpr qreal iconSize = 14;
} // namespace VornDropdownSelectMetrics

struct VornDropdownSelectStyle {
    struct Option {
        QString id;
        QString value;
        QString label;
        std::optional<QString> description;
        std::optional<QString> icon;
        std::optional<QString> actionRaw;
        bool isDisabled = false;
        bool isSelected = false;
        friend bool operator==(const Option&, const Option&) = default;
    };

    std::vector<Option> options;
    std::optional<QString> label;
    std::optional<QString> icon;
    VornDropdownAlign align = VornDropdownAlign::leading;
    std::optional<QString> selectedLabel;
    std::optional<int> selectedIndex;
    QString headText;
    bool headIsPlaceholder = false;
    int actionCount = 0;
    bool isWired = false;
    bool isEmpty = true;
    QString accessibilityLabel;

    static inline const QString placeholderHead = QStringLiteral("Options");
    static inline const QString defaultAccessibilityLabel = QStringLiteral("Dropdown");

    // Trimmed of white space and line breaks; none when nothing is left.
    static std::optional<QString> named(const std::optional<QString>& text);
    static VornDropdownSelectStyle resolve(const std::vector<VornDropdownOption>& options,
                                           const std::optional<QString>& label, const std::optional<QString>& icon,
                                           const std::optional<QString>& selected, VornDropdownAlign align,
                                           bool isWired);
    friend bool operator==(const VornDropdownSelectStyle&, const VornDropdownSelectStyle&) = default;
};

class VornDropdownSelect : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        std::vector<VornDropdownOption> options;
        std::optional<QString> label;
        std::optional<QString> icon;
        std::optional<QString> selected;
        VornDropdownAlign align = VornDropdownAlign::leading;
        std::function<void(const VornDropdownOption&)> onSelect;
    };

    explicit VornDropdownSelect(Props props, QWidget* parent = nullptr);
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornDropdownSelectStyle style() const;

    // Where the menu's face is drawn: its measured size at the leading or trailing edge, centred
    // vertically. Only the face opens the menu.
    QRect headRect() const;
    // The menu it opens, built afresh at each opening.
    QMenu* menu() const;
    // Opens the menu under the head (what a click on the head does); returns it.
    // Opened from the keyboard, the keyboard lands on the selected row (else the first that is on).
    QMenu* openMenu(bool fromKeyboard = false);
    bool hovering() const { return hovering_; }
    // What the whole control is called for accessibility when its caller names it otherwise than the
    // style does (a control spec's label as stored).
    void setAccessibilityLabel(std::optional<QString> label);

    QSize sizeHint() const override;
    // The head's own width: what a dropdown in a toolbar is fixed at.
    int idealWidth() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::ButtonMenu; }
    QString accessibleLabel() const override { return drawn_.accessibilityLabel; }
    QString accessibleValueText() const override { return drawn_.headText; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void choose(int index);
    void refresh();
    void setHovering(bool hovering);

    Props props_;
    VornPointingHand* hand_;
    // What the head draws: the resolved style, its glyph and its measured size.
    VornDropdownSelectStyle drawn_;
    std::optional<ResolvedGlyph> glyph_;
    QSize headSize_;
    QPointer<QMenu> menu_;
    std::optional<QString> accessibilityLabel_;
    bool hovering_ = false;
};

} // namespace VornDocKit
