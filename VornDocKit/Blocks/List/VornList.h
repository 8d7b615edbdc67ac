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

class VornDocLineLimitedText;
class VornDocSymbolMark;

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

    // The parts as drawn, by their object names: "list.head.label", "list.source", "list.chips",
    // "list.skeleton", "list.sort", "list.stream", "list.template". Hidden parts stay in place.
    QLabel* headLabel() const { return headLabel_; }
    VornDocLineLimitedText* sourceName() const { return source_; }
    QScrollArea* chips() const { return chips_; }
    QWidget* skeleton() const { return skeleton_; }
    QWidget* sortFootnote() const { return sort_; }
    QWidget* streamFootnote() const { return stream_; }
    QWidget* templateFootnote() const { return template_; }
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
    VornDocSymbolMark* headMark_;
    QLabel* headLabel_;
    VornDocLineLimitedText* source_;
    QScrollArea* chips_;
    QWidget* skeleton_;
    QWidget* sort_;
    VornDocSymbolMark* sortMark_;
    QLabel* sortText_;
    QWidget* stream_;
    QLabel* streamText_;
    QWidget* template_;
    VornDocLineLimitedText* templateText_;
};

} // namespace VornDocKit
