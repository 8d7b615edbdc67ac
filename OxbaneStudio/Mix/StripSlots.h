#pragma once
// The tracks screen's pieces that a track strip places: the source icon, the board chip and the EQ
// button. Until the tracks screen provides them, the icon is drawn from the track's symbol and the
// chip and button keep their room empty.
#include <QWidget>

#include <cstdint>

namespace OxbaneStudio {

class AppModel;

namespace StripSlots {
QWidget* sourceIcon(AppModel& model, std::int64_t track, double size);
QWidget* boardChip(AppModel& model, std::int64_t track);
QWidget* eqButton(AppModel& model, std::int64_t track);
}  // namespace StripSlots

}  // namespace OxbaneStudio
