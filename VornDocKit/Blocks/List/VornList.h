#pragma once
// The `::list` preview drawn from plain values: one card with the display mode and the source in its head,
// a chip per declared filter, a skeleton in the mode's shape and the sort, stream and row-template
// footnotes. The rows belong to a host; the card shows what list the host would draw, never data, and
// nothing on it fires. It reads as one element.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/List/VornListStyle.h"

#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace VornDocKit {

class VornDocBindingHead;
class VornDocFootnote;
class VornDocLineLimitedText;

class VornList : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        QString source;
        std::optional<QString> display;
        QStringList filters = {};
        std::optional<QString> sortField = std::nullopt;
        bool sortDescending = false;
        bool preload = false;
        std::optional<QString> stream = std::nullopt;
        std::optional<QString> onSelect = std::nullopt;
        QString itemTemplate = {};
        friend bool operator==(const Props&, const Props&) = default;
    };

    explicit VornList(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornListStyle style() const;

    // The parts as drawn; hidden parts stay in place.
    QLabel* headLabel() const;
    VornDocLineLimitedText* sourceName() const;
    QScrollArea* chips() const { return chips_; }
    QWidget* skeleton() const { return skeleton_; }
    VornDocFootnote* sortFootnote() const { return sort_; }
    VornDocFootnote* streamFootnote() const { return stream_; }
    VornDocFootnote* templateFootnote() const { return template_; }
    // The chip rectangles in the strip's own coordinates, in the filters' order.
    QList<QRectF> chipRects() const;
    // The skeleton bars as drawn, in the skeleton's coordinates, top to bottom.
    QList<QRectF> skeletonBars() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::StaticText; }
    QString accessibleLabel() const override { return style().accessibilityLabel; }
    bool accessibleChildrenHidden() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    Props props_;
    QVBoxLayout* layout_;
    VornDocBindingHead* head_;
    QScrollArea* chips_;
    QWidget* skeleton_;
    VornDocFootnote* sort_;
    VornDocFootnote* stream_;
    VornDocFootnote* template_;
};

} // namespace VornDocKit
