#pragma once
// The kanban band. A document draws the binding skeleton: the declared columns with two empty dashed
// wells each, under a head naming the source and over the card template. A host with rows draws the live
// band: its lanes with their counts and cards, scrolling across the window or stacked down it; cards drag
// to another lane when the host binds `onMove` and select when it binds `onSelect`. The board never
// moves a card itself, and never opens a card's link.
#include "Platform/ViewKit/AccessibleControl.h"
#include "VornDocKit/Blocks/Board/VornBoardStyle.h"

#include <QWidget>

#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace VornDocKit {

class VornDocBindingHead;
class VornDocFootnote;

// What a card drag carries besides plain text; wells take only this, so text dragged in from another
// application moves nothing.
inline constexpr const char* vornBoardMoveMimeType = "application/x-vorndoc-board-move";

class VornBoard : public QWidget, public Platform::ViewKit::AccessibleControl {
    Q_OBJECT
public:
    struct Props {
        QList<VornBoardLane> lanes;
        QString source = {};
        std::optional<QString> cardTemplate = std::nullopt;
        bool preload = false;
        bool stacked = false;
        bool skeleton = false;
        std::function<void(const VornBoardMove&)> onMove = {};
        std::function<void(const VornBoardCard&)> onSelect = {};
    };

    explicit VornBoard(Props props, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    VornBoardStyle style() const;

    // The lane a drag is over, by title (lanes that share a title light up together).
    const std::optional<QString>& overLane() const { return overLane_; }
    void setOverLane(std::optional<QString> title);
    // A drop of `payload` on the lane titled `laneTitle`: whether it was taken (onMove called once).
    bool drop(const QString& payload, const QString& laneTitle);

    // The skeleton's parts, present in that drawing.
    VornDocBindingHead* head() const { return head_; }
    VornDocFootnote* templateFootnote() const { return template_; }
    // Skeleton columns or live lanes, in order: "board.column.<i>" / "board.lane.<i>".
    QList<QWidget*> laneViews() const { return laneViews_; }
    // The scrolling band's scroll area ("mac.tasks.board"), present in that drawing.
    QScrollArea* band() const { return band_; }

    QAccessible::Role accessibleRole() const override;
    QString accessibleLabel() const override;
    bool accessibleChildrenHidden() const override { return style().mode == VornBoardMode::skeleton; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void buildSkeleton(const VornBoardStyle& style);
    void buildLanes(const VornBoardStyle& style);
    void layoutScrollingLanes();

    Props props_;
    std::optional<QString> overLane_;
    QVBoxLayout* layout_;
    QWidget* content_ = nullptr;
    VornDocBindingHead* head_ = nullptr;
    VornDocFootnote* template_ = nullptr;
    QScrollArea* band_ = nullptr;
    QWidget* bandRow_ = nullptr;
    QList<QWidget*> laneViews_;
};

} // namespace VornDocKit
