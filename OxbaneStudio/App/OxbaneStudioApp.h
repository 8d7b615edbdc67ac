#pragma once
// The application description: the controller and the effects host, made once for the process,
// the main window with its menus, and the about, create-pedal and settings windows, opened when
// asked (one of each).

#include <QObject>
#include <QPointer>

#include <memory>

class QMainWindow;
class QMenu;
class QMenuBar;
class QWidget;

namespace OxbaneStudio {

class AppModel;
class EffectsRack;

class OxbaneStudioApp : public QObject {
    Q_OBJECT
public:
    OxbaneStudioApp();
    ~OxbaneStudioApp() override;

    // Builds the controller (the studio's start-up) and the effects host, and shows the main window.
    void start();

    AppModel& model() const { return *model_; }
    EffectsRack& rack() const { return *rack_; }
    QMainWindow* mainWindow() const { return main_; }

    void openAbout();
    void openSettings();
    void openCreatePedal();

private:
    void buildMenus(QMenuBar* bar);
    void addFind(QMenu* edit);
    void connectWindow();

    AppModel* model_ = nullptr;
    EffectsRack* rack_ = nullptr;
    QMainWindow* main_ = nullptr;
    QPointer<QWidget> about_, settings_, createPedal_;
};

} // namespace OxbaneStudio
