/*
 * Makes empty, named widgets of fixed size, so a strip's layout keeps the same room for both
 * pieces.
 */
#include "OxbaneStudio/Views/Mix/StripSlots.h"


namespace OxbaneStudio {

namespace {

// The widget has no parent yet; the caller must place it in a layout.
QWidget* slot(const char* name, QSize size) {
    auto* widget = new QWidget;
    widget->setObjectName(QString::fromLatin1(name));
    widget->setFixedSize(size);
    return widget;
}

}  // namespace

namespace StripSlots {

QWidget* boardChip(AppModel&, std::int64_t) { return slot("TrackBoardChipSlot", {40, 18}); }
QWidget* eqButton(AppModel&, std::int64_t) { return slot("TrackEQButtonSlot", {24, 18}); }

}  // namespace StripSlots

}  // namespace OxbaneStudio
