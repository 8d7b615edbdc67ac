#pragma once
// The modal: a small launcher in the document whose press presents the children in a sheet over the
// window, headed by the title (or the name when none was written) with the close control. Closing,
// Escape or the platform dismissing the sheet leave it closed; a new modal on screen starts closed.
#include "VornDocKit/Blocks/Modal/VornModalSheet.h"
#include "VornDocKit/Primitives/VornDocLauncherPill.h"
#include "VornDocKit/Primitives/VornDocOverlaySheet.h"


namespace VornDocKit {

class VornModal : public VornDocLauncherPill {
    Q_OBJECT
public:
    struct Props {
        QString name;
        std::optional<QString> title;
        friend bool operator==(const Props&, const Props&) = default;
    };

    VornModal(Props props, std::vector<VornOverlayChild> children, QWidget* parent = nullptr);

    void setProps(Props props);
    const Props& props() const { return props_; }
    void setChildren(std::vector<VornOverlayChild> children);
    VornModalStyle style() const;

    bool isPresented() const { return overlay_->isPresented(); }
    void present();
    void dismiss();
    // The sheet while presented (and after, until this view goes); null before the first press.
    VornModalSheet* sheet() const { return sheet_; }
    Platform::ViewKit::Sheet* sheetWindow() const { return overlay_->window(); }

private:
    void refresh();

    Props props_;
    std::vector<VornOverlayChild> children_;
    VornDocOverlaySheet* overlay_;
    VornModalSheet* sheet_ = nullptr;
};

} // namespace VornDocKit
