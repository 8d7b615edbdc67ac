#pragma once
// The drawer: a launcher pill in the document whose press presents the drawer's blocks in a scrolling
// panel as a sheet over the window; the platform's dismissal (or Escape) closes it. The panel is at least
// the authored width, held within the screen, and at least 280 points tall.
#include "VornDocKit/Blocks/Drawer/VornDrawerStyle.h"
#include "VornDocKit/Blocks/Modal/VornOverlayChild.h"
#include "VornDocKit/Primitives/VornDocLauncherPill.h"
#include "VornDocKit/Primitives/VornDocOverlaySheet.h"

class QScrollArea;

namespace VornDocKit {

class VornDrawer : public VornDocLauncherPill {
    Q_OBJECT
public:
    struct Props {
        QString name;
        std::optional<QString> position;
        std::optional<double> width;
        std::optional<QString> trigger;
        friend bool operator==(const Props&, const Props&) = default;
    };

    VornDrawer(Props props, std::vector<VornOverlayChild> children, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    void setChildren(std::vector<VornOverlayChild> children);
    VornDrawerStyle style() const;

    bool isPresented() const { return overlay_->isPresented(); }
    void present();
    void dismiss() { overlay_->dismiss(); }
    // The panel's scroll view and column, once presented.
    QScrollArea* panel() const { return panel_; }
    VornOverlayColumn* column() const { return column_; }
    Platform::ViewKit::Sheet* sheetWindow() const { return overlay_->window(); }
    // The panel's least width: the style's, within `available` (the screen's room).
    static int panelMinimumWidth(double width, int available);

private:
    void refresh();

    Props props_;
    std::vector<VornOverlayChild> children_;
    VornDocOverlaySheet* overlay_;
    QScrollArea* panel_ = nullptr;
    VornOverlayColumn* column_ = nullptr;
};

} // namespace VornDocKit
