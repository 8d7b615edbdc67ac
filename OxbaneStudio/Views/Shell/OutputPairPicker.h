#pragma once
// Chooses a pair of the open device's outputs: the value is the pair's first output, 0-based (0 for
// outputs 1–2, 2 for 3–4). A lone last output of an odd count is never offered; a value beyond the
// device's pairs stays as it is and the face shows "—".
#include "OxbaneStudio/Views/Controls/StudioMenu.h"

namespace OxbaneStudio {

class AppModel;

class OutputPairPicker : public StudioPicker {
public:
    static constexpr double faceWidth = 92;
    explicit OutputPairPicker(AppModel& model, qint64 selection = 0, QWidget* parent = nullptr);
    // The pairs offered for a device with that many outputs (no device: pass 0).
    static QList<StudioPicker::Option> options(qint64 outputs);
    // Offers the open device's pairs again.
    void refresh();

private:
    AppModel& model_;
    qint64 outputs_ = -1;
};

}  // namespace OxbaneStudio
