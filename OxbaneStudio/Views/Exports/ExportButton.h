#pragma once
// "Export": stops the transport and opens the export sheet; off while no song is open or the song has
// no takes.
#include "OxbaneStudio/Views/Controls/StudioButton.h"

namespace OxbaneStudio {

class AppModel;

class ExportButton : public StudioButton {
    Q_OBJECT
public:
    explicit ExportButton(AppModel& model, QWidget* parent = nullptr);

private:
    void follow();
    AppModel& model_;
};

}  // namespace OxbaneStudio
