#pragma once
// The band a whole app is drawn in, from pieces already drawn: a sidebar, a main column, a trailing
// drawer (the panel) and, for narrow hosts, every child in compact order. The style picks the
// arrangement: the Mac band (sidebar, main column, a drawer that slides open over 0.2 s, as a column
// of its own or, railed, over the main column's trailing edge), the system split view (sidebar column
// beside the detail column, with the panel as a 360-point inspector), or one compact stack. The resolved
// layout word is published to everything inside as the environment's shell layout.
#include "VornDocKit/Blocks/AppShell/VornAppShellStyle.h"
#include "VornDocKit/Blocks/Modal/VornOverlayChild.h"

#include <QPointer>
#include <QWidget>

#include <vector>

class QSplitter;
class QTimer;

namespace VornDocKit {

class VornOverlayColumn;

// The trailing drawer: its content keeps its leading edge and is revealed from the trailing side as the
// width grows; closed it is 0 wide and takes no input.
class VornAppShellDrawer : public QWidget {
    Q_OBJECT
public:
    VornAppShellDrawer(QWidget* content, bool shadowed, QWidget* parent = nullptr);

    // Animated (0.2 s, ease in and out) when `animated` and the state changes.
    void setPresented(bool presented, bool animated);
    void setOpenWidth(double width);
    void setShadowed(bool shadowed);
    bool isPresented() const { return presented_; }
    double openWidth() const { return openWidth_; }
    // The width drawn now, between 0 and the open width while it moves.
    double currentWidth() const;
    bool isAnimating() const;
    // The shadow's opacity now: 0.25 when shadowed and presented, else 0.
    double shadowOpacity() const;
    QWidget* content() const { return content_; }
    // Brings the drawn width in line with the clock (the animation's timer does this on its own).
    void advance();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void widthChanged(double width);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyWidth();

    QPointer<QWidget> content_;
    // Over the content while the drawer closes: no pointer input reaches it.
    QWidget* shield_ = nullptr;
    bool shadowed_;
    bool presented_ = true;
    double openWidth_ = VornAppShellMetrics::inspectorWidth;
    double from_ = 0;
    double to_ = 0;
    double start_ = -1;
    QTimer* tick_;
};

class VornAppShell : public QWidget {
    Q_OBJECT
public:
    struct Props {
        // The shell takes these views over.
        QWidget* sidebar = nullptr;
        QWidget* main = nullptr;
        QWidget* panel = nullptr;
        std::vector<VornOverlayChild> compactChildren;
        VornAppShellStyle style;
        bool panelPresented = true;
        double drawerWidth = VornAppShellMetrics::inspectorWidth;
        double titleBarInset = 0;
    };

    explicit VornAppShell(Props props, QWidget* parent = nullptr);
    ~VornAppShell() override;

    const VornAppShellStyle& style() const { return style_; }
    // A style of the same arrangement (another published word, another panel state); another
    // arrangement needs a new shell.
    void restyle(const VornAppShellStyle& style);
    // The band animates the drawer; the split view drops or restores the inspector at once.
    void setPanelPresented(bool presented);
    bool panelPresented() const { return panelPresented_; }
    // At once, without animation (a drag of the drawer's edge).
    void setDrawerWidth(double width);
    double drawerWidth() const { return drawerWidth_; }
    void setTitleBarInset(double inset);
    // Only the compact arm builds them; the other arms ignore them.
    void setCompactChildren(const std::vector<VornOverlayChild>& children);

    QWidget* sidebar() const { return sidebar_; }
    QWidget* main() const { return main_; }
    QWidget* panel() const { return panel_; }
    // The band's drawer (absent without a panel, and in the other arms).
    VornAppShellDrawer* drawer() const { return drawer_; }
    // The split view, its sidebar column and its inspector (split arm only).
    QSplitter* splitter() const { return splitter_; }
    QWidget* sidebarColumn() const { return sidebarColumn_; }
    QWidget* inspector() const { return inspector_; }
    VornOverlayColumn* compactStack() const { return compact_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void publishLayout();
    void buildBand();
    void buildSplit();
    void buildCompact(const std::vector<VornOverlayChild>& children);
    void placeBand();
    void placeOverlay();
    void placeInspector();

    VornAppShellStyle style_;
    bool panelPresented_;
    double drawerWidth_;
    double titleBarInset_;
    QPointer<QWidget> sidebar_;
    QPointer<QWidget> main_;
    QPointer<QWidget> panel_;
    QWidget* band_ = nullptr;
    VornAppShellDrawer* drawer_ = nullptr;
    QSplitter* splitter_ = nullptr;
    QWidget* sidebarColumn_ = nullptr;
    QWidget* inspector_ = nullptr;
    QWidget* inspectorRule_ = nullptr;
    VornOverlayColumn* compact_ = nullptr;
};

} // namespace VornDocKit
