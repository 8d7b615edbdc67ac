/*
 * Shows a launcher pill whose click opens a sheet through overlay_. Props and children are kept
 * here, so a sheet can be built from them on opening, and later changes are passed on to sheet_
 * once it exists.
 */
#include "VornDocKit/Blocks/Modal/VornModal.h"


namespace VornDocKit {

VornModal::VornModal(Props props, std::vector<VornOverlayChild> children, QWidget* parent)
    : VornDocLauncherPill(parent), props_(std::move(props)), children_(std::move(children)),
      overlay_(new VornDocOverlaySheet(this))
{
    connect(this, &QAbstractButton::clicked, this, &VornModal::present);
    refresh();
}

void VornModal::setProps(Props props)
{
    if (props == props_) return;
    props_ = std::move(props);
    refresh();
}

void VornModal::setChildren(std::vector<VornOverlayChild> children)
{
    children_ = std::move(children);
    if (sheet_) sheet_->setChildren(children_);
}

VornModalStyle VornModal::style() const
{
    return VornModalStyle::resolve(props_.name, props_.title, int(children_.size()));
}

void VornModal::refresh()
{
    const VornModalStyle resolved = style();
    setLook(VornModalStyle::glyph(), resolved.label, resolved.launcherLabel);
    if (sheet_) sheet_->setTitle(resolved.label);
}

void VornModal::present()
{
    overlay_->present([this](QWidget* parent) {
        // Runs when the overlay asks for its content. Keeping the pointer is what lets setChildren
        // and refresh reach the sheet.
        sheet_ = new VornModalSheet(style().label, children_, [this] { dismiss(); }, parent);
        return sheet_;
    });
}

void VornModal::dismiss()
{
    overlay_->dismiss();
}

} // namespace VornDocKit
