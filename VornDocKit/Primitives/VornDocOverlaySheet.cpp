/*
 * Builds a sheet on the first present(), keeps it for later ones and tracks whether it is up. An
 * event filter on the sheet notices hiding, closing and Escape, so isPresented() stays right when
 * the sheet goes away without dismiss().
 */
#include "VornDocKit/Primitives/VornDocOverlaySheet.h"

#include "VornDocKit/Primitives/VornDocInk.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace VornDocKit {

VornDocOverlaySheet::VornDocOverlaySheet(QWidget* owner) : QObject(owner), owner_(owner) {}

VornDocOverlaySheet::~VornDocOverlaySheet()
{
    // Null when the sheet has already been destroyed elsewhere, and then this does nothing.
    delete window_;
}

void VornDocOverlaySheet::present(const std::function<QWidget*(QWidget* parent)>& makeContent)
{
    // The pointer clears itself when the sheet is destroyed, so the next call builds a new sheet
    // and new content.
    if (!window_) {
        window_ = new Platform::ViewKit::Sheet(owner_->window());
        auto* layout = new QVBoxLayout(window_);
        layout->setContentsMargins(0, 0, 0, 0);
        // A window of its own: its blocks see the launcher's surroundings.
        const VornDocEnvironment environment = VornDocEnvironment::of(owner_);
        // Set before makeContent runs, so blocks that read their environment while being built
        // find the launcher's.
        VornDocEnvironment::set(window_, environment);
        window_->setPalette(SystemChrome::palette(environment.scheme()));
        window_->setAutoFillBackground(true);
        content_ = makeContent(window_);
        layout->addWidget(content_);
        followScheme(window_);
        window_->installEventFilter(this);
        filtered_ = window_.get();
    }
    presented_ = true;
    window_->present();
    window_->activateWindow();
    content_->setFocus();
}

void VornDocOverlaySheet::dismiss()
{
    presented_ = false;
    if (window_) window_->dismiss();
}

bool VornDocOverlaySheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == filtered_) {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close) presented_ = false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            dismiss();
            // Escape stops here and is not handled a second time by the sheet.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace VornDocKit
