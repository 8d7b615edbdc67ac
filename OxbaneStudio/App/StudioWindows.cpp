// The capture session comes before any Qt header (see its header).
#include "OxbaneStudio/Views/CreatePedal/Window/CreatePedalView.h"

#include "OxbaneStudio/App/StudioWindows.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/App/WindowFit.h"

#include "OxbaneStudio/Views/Settings/SettingsView.h"
#include "OxbaneStudio/Views/Shell/ReadingOrder.h"
#include "OxbaneStudio/Views/Shell/AboutView.h"
#include "OxbaneStudio/Views/Shell/ContentView.h"
#include "OxbaneStudio/Views/Shell/TextFocus.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Model/Zorlo/ZorloConnection.h"
#include "Platform/ViewKit/LocalPath.h"
#include "RuruvavOzed/Import/Importer.h"
#include "Platform/ViewKit/Presenter.h"

#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QMainWindow>
#include <QScrollArea>
#include <QVBoxLayout>

namespace OxbaneStudio::StudioWindows {

namespace {

// Escape and Ctrl+W close the window, as a desktop's windows do; `mayClose`, when given, holds them
// back while it says no.
void closesOnKeys(QWidget* window, std::function<bool()> mayClose = {})
{
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window, [window, mayClose] {
            if (!mayClose || mayClose())
                window->close();
        });
    }
}

// A window beside the main one: it keeps the studio running no more than the main window does (the
// main window's close quits the studio with this one open), and when it closes the keyboard goes
// back to the main window, to where it was there: the text field the user was typing in, the button
// that opened this window. The window manager would hand the focus to whichever window it picks, or
// to none; the song area, where the keyboard rests when no control holds it, is nothing a screen
// reader names. (A control gone meanwhile hands it home: see TextFocus::keepHome.)
class Beside : public QObject {
public:
    Beside(QWidget* window, QMainWindow* main) : QObject(window), main_(main)
    {
        window->setAttribute(Qt::WA_QuitOnClose, false);
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A window that closes is hidden first; one that merely lost the focus is not.
        if (event->type() == QEvent::Hide && watched == parent() && main_ && main_->isVisible() && !main_->isMinimized())
            main_->activateWindow();
        return false;
    }

private:
    QPointer<QMainWindow> main_;
};

void besideMain(QWidget* window, OxbaneStudioApp& app) { new Beside(window, app.mainWindow()); }

// A path the panels chose, with the bytes of a name that is not UTF-8 as the disk has them.
std::filesystem::path localPath(const QString& chosen)
{
    return std::filesystem::path(Platform::ViewKit::LocalPath::bytes(chosen).toStdString());
}

} // namespace

QMainWindow* makeMain(OxbaneStudioApp& app)
{
    auto* window = new QMainWindow;
    window->setWindowTitle(AppModel::mainWindowTitle);
    window->setObjectName("main");
    window->setMinimumSize(minimumWidth, minimumHeight);
    auto* content = new ContentView(app.model(), app.rack(), window);
    QObject::connect(content, &ContentView::settingsRequested, window, [&app] { app.openSettings(); });
    QObject::connect(content, &ContentView::createPedalRequested, window, [&app] { app.openCreatePedal(); });
    window->setCentralWidget(content);
    themed(window);
    TextFocus::keepHome(window);
    WindowFit::open(window, WindowFit::remembered(mainSizeKey, QSize(defaultWidth, defaultHeight)));
    WindowFit::remember(window, mainSizeKey);
    return window;
}

QWidget* makeAbout(OxbaneStudioApp& app)
{
    auto* window = new QWidget;
    window->setWindowTitle("About Oxbane Studio");
    window->setObjectName("about");
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(new AboutView(window));
    themed(window);
    TextFocus::keepHome(window);
    closesOnKeys(window);
    besideMain(window, app);
    return window;
}

QWidget* makeSettings(OxbaneStudioApp& app)
{
    auto* window = new ReadingOrder::Window;
    window->setWindowTitle("Settings");
    window->setObjectName("settings");
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The column scrolls in a window as tall as the screen lets it be.
    auto* scroll = new QScrollArea(window);
    scroll->setObjectName("settingsScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(new SettingsView(app.model(), ZorloConnection::shared(), scroll));
    layout->addWidget(scroll);
    themed(window);
    TextFocus::keepHome(window);
    closesOnKeys(window);
    WindowFit::openColumn(window, scroll);
    besideMain(window, app);
    return window;
}

QWidget* makeCreatePedal(OxbaneStudioApp& app)
{
    auto* window = new ReadingOrder::Window;
    window->setWindowTitle("Create pedal");
    window->setObjectName("create-pedal");
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new CreatePedalView(app.model(), app.rack(), window);
    layout->addWidget(view);
    themed(window);
    TextFocus::keepHome(window);
    // A key never throws a running job away: its Stop control or the window's own close button does.
    closesOnKeys(window, [view] { return !view->session().activity.isBusy(); });
    WindowFit::open(window, QSize(createPedalWidth, createPedalHeight));
    besideMain(window, app);
    return window;
}

void bringForward(QPointer<QWidget>& slot, const std::function<QWidget*()>& make)
{
    if (!slot)
        slot = make();
    slot->show();
    slot->raise();
    slot->activateWindow();
}

std::optional<std::filesystem::path> savePanel(QWidget* parent, const AppModel::SavePanel& panel)
{
    Platform::ViewKit::SavePanelRequest request;
    // The user's music folder (home when there is none), not the folder the program happened to be
    // started from; the presenter finds it away from the window's thread.
    request.inMusicFolder = true;
    request.title = panel.title;
    request.prompt = panel.prompt;
    request.nameFieldLabel = panel.nameLabel;
    request.suggestedName = panel.suggestedName;
    request.parent = parent;
    const auto chosen = Platform::ViewKit::Presenter::current().savePanel(request);
    if (!chosen)
        return std::nullopt;
    return localPath(*chosen);
}

std::optional<std::filesystem::path> openPanel(QWidget* parent, const AppModel::OpenPanel& panel)
{
    Platform::ViewKit::OpenPanelRequest request;
    request.title = panel.title;
    request.message = panel.message;
    request.directories = true;
    // Among the songs: where the model says (the last song's folder), else where New Song makes them;
    // never the folder a take was last imported from. A folder gone since falls back to the home.
    if (panel.startIn.empty())
        request.inMusicFolder = true;
    else
        request.directory = Platform::ViewKit::LocalPath::fromBytes(QByteArray::fromStdString(panel.startIn.string()));
    request.parent = parent;
    const QStringList chosen = Platform::ViewKit::Presenter::current().openPanel(request);
    if (chosen.isEmpty())
        return std::nullopt;
    return localPath(chosen.front());
}

std::vector<std::filesystem::path> openFilesPanel(QWidget* parent, const AppModel::OpenPanel& panel)
{
    Platform::ViewKit::OpenPanelRequest request;
    request.title = panel.title;
    request.message = panel.message;
    request.multiple = true;
    // Every kind of audio file the importer reads, as the reader itself names them: FLAC, Ogg and
    // the rest beside WAV and AIFF.
    QStringList patterns;
    for (const std::string& ending : RuruvavOzed::Importer::readableEndings())
        patterns << QStringLiteral("*.") + QString::fromStdString(ending);
    request.nameFilters = {QStringLiteral("Audio files (%1)").arg(patterns.join(u' ')), QStringLiteral("All files (*)")};
    request.parent = parent;
    std::vector<std::filesystem::path> files;
    for (const QString& path : Platform::ViewKit::Presenter::current().openPanel(request))
        files.push_back(localPath(path));
    return files;
}

bool alert(QWidget* parent, const AppModel::Alert& question)
{
    Platform::ViewKit::AlertRequest request;
    request.title = question.title;
    request.text = question.text;
    request.firstButton = question.firstButton;
    request.secondButton = question.secondButton;
    request.parent = parent;
    return Platform::ViewKit::Presenter::current().alert(request) == Platform::ViewKit::AlertAnswer::first;
}

bool typing() { return TextFocus::typing(); }
void releaseTextFocus() { TextFocus::release(); }

} // namespace OxbaneStudio::StudioWindows
