#pragma once
// A compact single-select row of segments in which exactly one is lit. The markup names the lit segment
// (`active`), a size and an action; a choice switches the lit segment at once, here, and reports the
// chosen id to `onSelect` when one is given. The host's new `active` moves the lit segment without an
// echo when it names a segment; one that names none lights the first segment and reports it.
#include "Platform/ViewKit/AccessibleControl.h"

#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QButtonGroup;

namespace VornDocKit {

class VornPointingHand;

struct VornSegment {
    QString id;
    QString label;
    // Carried from the document, not drawn.
    std::optional<QString> icon;
    std::optional<QString> tint;
    friend bool operator==(const VornSegment&, const VornSegment&) = default;
};

enum class VornSegmentedControlSize { compact, regular };
inline constexpr std::array allVornSegmentedControlSizes{VornSegmentedControlSize::compact, VornSegmentedControlSize::regular};
QString rawValue(VornSegmentedControlSize size);
// Only "compact" and "regular".
std::optional<VornSegmentedControlSize> vornSegmentedControlSize(const QString& rawValue);

namespace VornSegmentedControlMetrics {
inline constexpr qreal compactMinHeight = 20;
inline constexpr qreal regularMinHeight = 24;
} // namespace VornSegmentedControlMetrics

namespace VornSegmentedControlSizes {
// Absent: compact; trimmed of spaces and line breaks and lower-cased, "regular" is regular, all else compact.
VornSegmentedControlSize from(const std::optional<QString>& word);
qreal minHeight(VornSegmentedControlSize size);
} // namespace VornSegmentedControlSizes

struct VornSegmentedControlStyle {
    struct Segment {
        QString id;
        QString label;
        bool isActive = false;
        friend bool operator==(const Segment&, const Segment&) = default;
    };

    std::vector<Segment> segments;
    std::optional<QString> activeID;
    std::optional<int> activeIndex;
    bool activeIsFallback = true;
    VornSegmentedControlSize size = VornSegmentedControlSize::compact;
    qreal minHeight = VornSegmentedControlMetrics::compactMinHeight;
    std::optional<QString> actionRaw;
    bool isWired = false;
    bool isEmpty = true;
    QString accessibilityLabel = defaultAccessibilityLabel;

    static inline const QString defaultAccessibilityLabel = QStringLiteral("Segmented control");

    static VornSegmentedControlStyle resolve(const std::vector<VornSegment>& segments, const std::optional<QString>& active,
                                             VornSegmentedControlSize size, const std::optional<QString>& action,
                                             bool isWired);
    // The lit segment's id for that list and active text, or "" without segments.
    static QString initialSelection(const std::vector<VornSegment>& segments, const std::optional<QString>& active);
    // Trimmed of spaces and line breaks; none when nothing is left.
    static std::optional<QString> named(const std::optional<QString>& text);
    friend bool operator==(const VornSegmentedControlStyle&, const VornSegmentedControlStyle&) = default;
};

class VornSegmentedControl : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        std::vector<VornSegment> segments;
        std::optional<QString> active;
        VornSegmentedControlSize size = VornSegmentedControlSize::compact;
        std::optional<QString> actionRaw;
        std::function<void(const QString&)> onSelect;
    };

    explicit VornSegmentedControl(Props props, QWidget* parent = nullptr);
    // A new `active` moves the lit segment as the class comment says; the rest is taken as it comes.
    void setProps(Props props);
    const Props& props() const { return props_; }
    VornSegmentedControlStyle style() const;

    // The id of the lit segment, "" without segments.
    const QString& selection() const { return selection_; }
    // What a click on a segment does.
    void choose(int index);
    // The segment at a position, named "segmented.segment.<position>".
    QAbstractButton* segment(int index) const;
    bool hovering() const { return hovering_; }
    // The whole control's name for accessibility when a caller names it otherwise.
    void setAccessibilityLabel(std::optional<QString> label);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    QAccessible::Role accessibleRole() const override { return QAccessible::PageTabList; }
    QString accessibleLabel() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void rebuild();
    void setSelection(const QString& id);
    void light();
    bool names(const QString& id) const;

    Props props_;
    QString selection_;
    // The lit segment is the user's choice, not the document's.
    bool chosen_ = false;
    bool hovering_ = false;
    std::optional<QString> accessibilityLabel_;
    std::vector<QAbstractButton*> buttons_;
    VornPointingHand* hand_;
};

} // namespace VornDocKit
