#pragma once
// The application description: the controller and the effects host, made once for the process,
// the main window with its menus, and the about, create-pedal and settings windows, opened when
// asked (one of each).

#include <QObject>
#include <QPointer>

#include <functional>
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
    // start() once the desktop has answered, the event loop turning meanwhile, then `started`: the
    // session bus settled (nothing of Qt's may ask for it before, see SessionBus) and the desktop's
    // colour scheme read, so that the first window is drawn in the desktop's appearance; the scheme is
    // waited for no longer than schemeBound, a later answer changing the window as the desktop's own
    // change does.
    void startOnceTheDesktopAnswers(std::function<void()> started);
    static constexpr int schemeBoundMs = 250;
    // Runs `then` once, in a turn of its own after the main window's first frame was drawn (or, should
    // it never be shown, a few seconds after the start): work of other threads that shares the process's
    // memory map or its libraries' lock with the window (the graphics driver's load, the code read in)
    // then never holds up that frame, the window's heaviest.
    void afterFirstFrame(std::function<void()> then);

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
