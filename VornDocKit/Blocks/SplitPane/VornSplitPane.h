#pragma once
// Two planes side by side: a rail of a fixed width and a right plane taking the rest. Flowing, both are
// plain columns riding the page's scroll; filling (a host's choice), each plane scrolls by itself, the
// right one keeps its head above and its footer below a transcript anchored at its bottom.
#include "VornDocKit/Blocks/Modal/VornOverlayChild.h"
#include "VornDocKit/Blocks/SplitPane/VornSplitPaneStyle.h"
#include "VornDocKit/Renderer/HostValues.h"

#include <QAbstractButton>

#include <functional>

class QScrollArea;
class QVBoxLayout;

namespace VornDocKit {

class VornPointingHand;

struct VornSplitRightPlane {
    std::vector<VornOverlayChild> head;
    std::vector<VornOverlayChild> transcript;
    std::vector<VornOverlayChild> footer;

    VornSplitRightPlane() = default;
    VornSplitRightPlane(std::vector<VornOverlayChild> h, std::vector<VornOverlayChild> t, std::vector<VornOverlayChild> f)
        : head(std::move(h)), transcript(std::move(t)), footer(std::move(f))
    {
    }
    // A flat list is all transcript.
    explicit VornSplitRightPlane(std::vector<VornOverlayChild> all) : transcript(std::move(all)) {}
    // In the author's order.
    std::vector<VornOverlayChild> all() const;
    std::size_t count() const { return head.size() + transcript.size() + footer.size(); }
};

struct VornSplitPlanes {
    std::vector<VornOverlayChild> left;
    VornSplitRightPlane right;
};

// The back pill: the chevron and the label in the accent colour. A button only with an action.
class VornSplitBackPill : public QAbstractButton {
    Q_OBJECT
public:
    VornSplitBackPill(const VornSplitPaneStyle& style, std::function<void()> onBack, QWidget* parent = nullptr);
    bool isPressable() const { return static_cast<bool>(onBack_); }
    bool isHovering() const { return hovering_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::function<void()> onBack_;
    bool hovering_ = false;
    VornPointingHand* hand_;
};

class VornSplitPane : public QWidget {
    Q_OBJECT
public:
    struct Props {
        QString ratio;
        std::optional<QString> backLabel;
        std::optional<QString> backAction;
        bool showsBackControl = false;
        VornSplitPaneArm arm = VornSplitPaneArm::flowing;
        HostViewFactory rightHeader;
        // Identity: a new action always counts as a change.
        HostCallback<> onBack;
        friend bool operator==(const Props&, const Props&) = default;
    };

    VornSplitPane(Props props, VornSplitPlanes planes, QWidget* parent = nullptr);

    void setProps(Props props);
    void setPlanes(VornSplitPlanes planes);
    const Props& props() const { return props_; }
    VornSplitPaneStyle style() const;

    QWidget* leftPlaneView() const { return leftPlane_; }
    QWidget* rightPlaneView() const { return rightPlane_; }
    VornOverlayColumn* leftColumn() const { return left_; }
    // Flowing: every right child; filling: the transcript.
    VornOverlayColumn* rightColumn() const { return transcript_; }
    VornOverlayColumn* headColumn() const { return head_; }
    VornOverlayColumn* footerColumn() const { return footer_; }
    QScrollArea* transcriptScroll() const { return transcriptScroll_; }
    QScrollArea* leftScroll() const { return leftScroll_; }
    VornSplitBackPill* backPill() const { return pill_; }
    QWidget* hostHeader() const { return header_; }

private:
    void rebuild();
    void fill();

    Props props_;
    VornSplitPlanes planes_;
    VornSplitPaneArm builtArm_ = VornSplitPaneArm::flowing;
    bool built_ = false;
    QWidget* leftPlane_ = nullptr;
    QWidget* rightPlane_ = nullptr;
    QScrollArea* leftScroll_ = nullptr;
    QScrollArea* transcriptScroll_ = nullptr;
    VornOverlayColumn* left_ = nullptr;
    VornOverlayColumn* head_ = nullptr;
    VornOverlayColumn* transcript_ = nullptr;
    VornOverlayColumn* footer_ = nullptr;
    VornSplitBackPill* pill_ = nullptr;
    QWidget* header_ = nullptr;
    QVBoxLayout* rightLayout_ = nullptr;
    bool anchorAtBottom_ = true;
};

} // namespace VornDocKit
