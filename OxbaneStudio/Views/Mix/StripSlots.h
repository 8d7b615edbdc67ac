#pragma once
// The tracks screen's pieces that a track strip places: the board chip and the EQ button. Until the
// tracks screen provides them, they keep their room empty.
#include <QWidget>

#include <cstdint>

namespace OxbaneStudio {

class AppModel;

namespace StripSlots {
QWidget* boardChip(AppModel& model, std::int64_t track);
QWidget* eqButton(AppModel& model, std::int64_t track);
}  // namespace StripSlots

}  // namespace OxbaneStudio
