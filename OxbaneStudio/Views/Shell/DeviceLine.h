#pragma once
// The line under the status bar: the open interface with its rate, buffer, round trip and drop-outs,
// the device problem and "Retry", or what the interface's open is waiting for; and a server that
// stopped answering.
#include <QWidget>

namespace OxbaneStudio {

class AppModel;
class StudioButton;
class StudioText;

class DeviceLine : public QWidget {
public:
    explicit DeviceLine(AppModel& model, QWidget* parent = nullptr);

    // The texts as shown, in order, hidden ones left out (for tests and screen readers).
    QStringList shownTexts() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    AppModel& model_;
    StudioText* problem_;
    StudioText* waiting_;
    StudioText* silent_;
    StudioButton* retry_;
    StudioText* name_;
    QList<StudioText*> separators_;
    StudioText* rate_;
    StudioText* buffer_;
    StudioText* roundTrip_;
    StudioText* dropouts_;
};

}  // namespace OxbaneStudio
