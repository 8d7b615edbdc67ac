#pragma once
// The strip under the track lanes: the controller's last report (or the microphone warning), the
// timeline's length, the song's notes and "Delete last take".
#include <QWidget>

class QLineEdit;

namespace OxbaneStudio {

class AppModel;
class StudioButton;
class StudioText;

class StatusBar : public QWidget {
public:
    explicit StatusBar(AppModel& model, QWidget* parent = nullptr);

    static const QString micWarning;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    AppModel& model_;
    StudioText* report_;
    StudioText* span_;
    QLineEdit* notes_;
    StudioButton* deleteLast_;
};

}  // namespace OxbaneStudio
