#include "OxbaneStudio/App/OxbaneStudioApp.h"

#include "OxbaneStudio/App/LetGoAtEnd.h"
#include "OxbaneStudio/App/QuitPastDialogs.h"
#include "OxbaneStudio/App/StudioMenuBar.h"
#include "OxbaneStudio/App/StudioWindows.h"
#include "OxbaneStudio/App/ToolkitFiles.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Model/Controller/StudioCommands.h"
#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Views/Shell/ControlKeys.h"
#include "OxbaneStudio/Views/Shell/LaunchFrame.h"
#include "OxbaneStudio/Views/Theme/AppearanceSetting.h"
#include "OxbaneStudio/Views/Theme/DesktopMotion.h"
#include "PedalKit/Views/SceneView.h"
#include "Platform/ViewKit/AccessiblePopups.h"
#include "Platform/ViewKit/ColorScheme.h"
#include "Platform/ViewKit/MenuOpening.h"
#include "Platform/ViewKit/SessionBus.h"
#include "Platform/Units/LV2Plugins.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QWindow>

#include <utility>

namespace OxbaneStudio {

OxbaneStudioApp::OxbaneStudioApp() = default;
OxbaneStudioApp::~OxbaneStudioApp()
{
    delete main_;
    delete about_;
    delete settings_;
    delete createPedal_;
}

void OxbaneStudioApp::start()
{
    // The quit's first handler, before the controller's, which waits for a take, a long job, the audio
    // server and the song's last write, each within its bound: the windows leave the screen first.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &takeWindowsDown);
    model_ = new AppModel(AppModel::Launch::fromProcess(), this);
    rack_ = new EffectsRack(RuruvavOzed::EffectsRegistry::storeURL(), this);
    // The registry is whole once the installed effects were looked for (on a thread of their own):
    // the assistant's tools read it before any screen of pedals has been shown. A song opened
    // meanwhile hears its boards' plug-ins once they are listed.
    model_->followEffectScans(*rack_);
    rack_->startScan();
    // The chat archive is stored state like the song and the settings: what a kill during its write
    // left goes, and a damaged one is kept aside, at start, not when the assistant is first shown
    // (the assistant tells the user when it is).
    VornChatStore::shared();
    // Reduce motion follows the desktop's animations setting from the start.
    DesktopMotion::follow();
    // Plug-ins keep the files they make (and the paths they remember) beside the open song.
    connect(model_, &AppModel::changed, this, [this] {
        if (model_->doc) Platform::Units::LV2Plugins::setFilesFolder(model_->doc->url / "Plug-in files");
    });
    main_ = StudioWindows::makeMain(*this);
    main_->setMenuBar(new StudioMenuBar(main_));
    buildMenus(main_->menuBar());
    connectWindow();
    ToolkitFiles::readBeforeShow();
    main_->show();
    // FX's first show wants the graphics driver: it loads meanwhile, away from the window. Its load
    // holds the libraries' lock for as long as it takes, which every thread the window starts needs
    // (Qt's painting splits a large fill over threads it starts then): after the first frame.
    afterFirstFrame(&PedalKitViews::preloadGraphics);
    LaunchFrame::attach(main_);
    // The windows beside the main one go with the studio, as their own close would end what runs in
    // them (the Create-pedal window's capture stops and lets its engine go); the process's end does
    // not tear down the rest (see main).
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        delete about_;
        delete settings_;
        delete createPedal_;
    });
}

void OxbaneStudioApp::startOnceTheDesktopAnswers(std::function<void()> started)
{
    using Platform::ViewKit::ColorScheme;
    struct Gate {
        bool bus = false, scheme = false, started = false;
    };
    auto gate = std::make_shared<Gate>();
    auto* waiting = new QObject(this);
    const auto go = [this, gate, waiting, started = std::move(started)] {
        if (gate->started || !gate->bus || !gate->scheme)
            return;
        gate->started = true;
        waiting->deleteLater();
        start();
        started();
    };
    ColorScheme& scheme = ColorScheme::shared();
    // An appearance of the studio's own draws the same whatever the desktop says.
    gate->scheme = scheme.answered() || Appearance::stored() != AppearanceSetting::system;
    connect(&scheme, &ColorScheme::portalAnswered, waiting, [gate, go] {
        gate->scheme = true;
        go();
    });
    QTimer::singleShot(schemeBoundMs, waiting, [gate, go] {
        gate->scheme = true;
        go();
    });
    Platform::ViewKit::SessionBus::whenSettled(waiting, [gate, go] {
        gate->bus = true;
        go();
    });
}

namespace {

// Runs its work once, in the turn after its window's first expose (whose handling draws the frame),
// or after its bound, whichever comes first.
class FirstFrameWatch : public QObject {
public:
    static constexpr int boundMs = 3000;

    FirstFrameWatch(QWindow* window, std::function<void()> then) : QObject(window), then_(std::move(then))
    {
        window->installEventFilter(this);
        QTimer::singleShot(boundMs, this, [this] { run(); });
        if (window->isExposed())
            QTimer::singleShot(0, this, [this] { run(); });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            QTimer::singleShot(0, this, [this] { run(); });
        return false;
    }

private:
    void run()
    {
        if (!then_)
            return;
        std::exchange(then_, {})();
        deleteLater();
    }

    std::function<void()> then_;
};

} // namespace

void OxbaneStudioApp::afterFirstFrame(std::function<void()> then)
{
    main_->winId(); // its window, should it not be shown yet
    new FirstFrameWatch(main_->windowHandle(), std::move(then));
}

void OxbaneStudioApp::connectWindow()
{
    AppModel& model = *model_;
    model.window.savePanel = [this](const AppModel::SavePanel& panel) { return StudioWindows::savePanel(main_, panel); };
    model.window.openPanel = [this](const AppModel::OpenPanel& panel) { return StudioWindows::openPanel(main_, panel); };
    model.window.openFilesPanel = [this](const AppModel::OpenPanel& panel) {
        return StudioWindows::openFilesPanel(main_, panel);
    };
    model.window.alert = [this](const AppModel::Alert& question) { return StudioWindows::alert(main_, question); };
    model.window.textEditing = [] { return StudioWindows::typing(); };
    model.window.controlTakes = [](const KeyPress& key) { return ControlKeys::focusTakes(key.key); };
    ControlKeys::install();
    Platform::ViewKit::MenuOpening::openContextMenusOnShiftF10();
    Platform::ViewKit::MenuOpening::nameTextFieldMenus();
    Platform::ViewKit::AccessiblePopups::install();
    model.window.releaseFocus = [] { StudioWindows::releaseTextFocus(); };
}

void OxbaneStudioApp::buildMenus(QMenuBar* bar)
{
    // One QAction per command, refreshed from the controller's state whenever it changes.
    auto attach = [this](QMenu* menu, std::vector<StudioCommand> (*read)(const AppModel&)) {
        std::vector<QAction*> actions;
        for (const StudioCommand& command : read(*model_)) {
            if (command.id == StudioCommand::ID::separator) {
                actions.push_back(menu->addSeparator());
                continue;
            }
            QAction* action = menu->addAction(command.title);
            if (!command.shortcut.isEmpty())
                action->setShortcut(QKeySequence(command.shortcut, QKeySequence::PortableText));
            action->setShortcutContext(Qt::ApplicationShortcut);
            const StudioCommand::ID id = command.id;
            connect(action, &QAction::triggered, this, [this, id] { StudioCommands::run(*model_, id); });
            if (id == StudioCommand::ID::quit)
                QuitPastDialogs::install(main_, action);
            actions.push_back(action);
        }
        auto refresh = [this, actions, read] {
            const std::vector<StudioCommand> commands = read(*model_);
            for (size_t i = 0; i < commands.size() && i < actions.size(); ++i) {
                if (commands[i].id == StudioCommand::ID::separator)
                    continue;
                actions[i]->setText(commands[i].title);
                actions[i]->setEnabled(commands[i].enabled);
            }
        };
        refresh();
        connect(model_, &AppModel::changed, this, refresh);
    };

    QMenu* file = bar->addMenu("&File");
    attach(file, &StudioCommands::fileMenu);

    QMenu* edit = bar->addMenu("&Edit");
    attach(edit, &StudioCommands::editMenu);
    addFind(edit);
    edit->addSeparator();
    QAction* settings = edit->addAction("Settings…");
    settings->setShortcut(QKeySequence("Ctrl+,"));
    connect(settings, &QAction::triggered, this, &OxbaneStudioApp::openSettings);

    QMenu* help = bar->addMenu("&Help");
    connect(help->addAction("About Oxbane Studio"), &QAction::triggered, this, &OxbaneStudioApp::openAbout);

    for (QMenu* menu : {file, edit, help})
        Platform::ViewKit::MenuOpening::nameAfterTitle(*menu);
}

void OxbaneStudioApp::addFind(QMenu* edit)
{
    // The desktop's key for finding: on the assistant's screen it opens the open chat's find bar.
    // The item is there only while that screen shows a chat; its key works only then, so Ctrl+F
    // elsewhere stays free.
    VornChatStore& chats = VornChatStore::shared();
    QAction* separator = edit->addSeparator();
    QAction* find = edit->addAction("Find…");
    find->setObjectName("FindInChat");
    find->setShortcut(QKeySequence::Find);
    find->setShortcutContext(Qt::WindowShortcut);
    connect(find, &QAction::triggered, this, [this, &chats] {
        if (model_->shownSection() == StudioSection::zorlo && chats.leftFace() == VornChatStore::LeftFace::thread)
            chats.current()->requestFind();
    });
    auto refresh = [this, &chats, find, separator] {
        const bool shown = model_->shownSection() == StudioSection::zorlo && chats.leftFace() == VornChatStore::LeftFace::thread;
        find->setVisible(shown);
        find->setEnabled(shown);
        separator->setVisible(shown);
    };
    refresh();
    connect(model_, &AppModel::changed, find, refresh);
    connect(&chats, &VornChatStore::changed, find, [refresh](VornChatStore::Field field) {
        if (field == VornChatStore::Field::leftFace || field == VornChatStore::Field::current)
            refresh();
    });
}

void OxbaneStudioApp::openAbout() { StudioWindows::bringForward(about_, [this] { return StudioWindows::makeAbout(*this); }); }
void OxbaneStudioApp::openSettings()
{
    StudioWindows::bringForward(settings_, [this] { return StudioWindows::makeSettings(*this); });
}
void OxbaneStudioApp::openCreatePedal()
{
    StudioWindows::bringForward(createPedal_, [this] { return StudioWindows::makeCreatePedal(*this); });
}

} // namespace OxbaneStudio
