#include "Platform/ViewKit/Presenter.h"
#include "Platform/Settings/PathSetting.h"
#include "Platform/ViewKit/ScriptedPresenter.h"
#include "Platform/Process/UserEnvironment.h"
#include "Platform/ViewKit/SettingValue.h"
#include "Platform/ViewKit/DesktopChooser.h"
#include "Platform/ViewKit/FileDialog.h"
#include "Platform/ViewKit/FolderModel.h"
#include "Platform/ViewKit/LocalPath.h"
#include "Platform/ViewKit/SessionBus.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <functional>

namespace Platform::ViewKit {

NameFilterText nameFilterText(const QString& filter) {
    static const QRegularExpression bracketed(QStringLiteral("^(.*?)\\s*\\(([^)]*)\\)\\s*$"));
    const auto match = bracketed.match(filter);
    if (!match.hasMatch()) return {};
    return {true, match.captured(1), match.captured(2).split(u' ', Qt::SkipEmptyParts)};
}

namespace {
std::shared_ptr<Presenter>& installedPresenter() {
    static std::shared_ptr<Presenter> presenter;
    return presenter;
}

// A dialog is a window of its own, and a window takes the application's palette rather than its
// parent's: it is given the palette of the window it comes from, so it wears that window's appearance.
void appearOver(QWidget& dialog, QWidget* parent) {
    if (parent) dialog.setPalette(parent->palette());
}

// The folder the last file dialog was left in, where the next starts unless its caller names one,
// and the last folders a file was chosen in, newest first, the places the studio's own dialog offers.
// Kept by their bytes (see PathSetting), so that a folder whose name is not UTF-8 is found again.
const QString dialogFolderKey = QStringLiteral("fileDialogFolder");
const QString recentFoldersKey = QStringLiteral("fileDialogRecentFolders");
constexpr int recentFolders = 5;

QString lastFolder() {
    return LocalPath::fromBytes(Settings::PathSetting::path(SettingValue::read(dialogFolderKey)));
}

void rememberLastFolder(const QString& folder) {
    SettingValue::write(dialogFolderKey, Settings::PathSetting::of(LocalPath::bytes(folder)));
}

QStringList recentFoldersUsed() {
    QStringList folders;
    for (const QByteArray& folder : Settings::PathSetting::paths(SettingValue::read(recentFoldersKey)))
        folders << LocalPath::fromBytes(folder);
    return folders;
}

QString startIn(const QString& directory) {
    const QString last = lastFolder();
    return !directory.isEmpty() ? directory : !last.isEmpty() ? last : QDir::homePath();
}

// Where the files chosen lie (the folder itself, for a folder chosen), kept as the last folders used.
void rememberFolderOf(const QStringList& chosen) {
    if (chosen.isEmpty()) return;
    const QString folder = QFileInfo(chosen.front()).path();
    QStringList recent = recentFoldersUsed();
    recent.removeAll(folder);
    recent.prepend(folder);
    while (recent.size() > recentFolders) recent.removeLast();
    QList<QByteArray> kept;
    for (const QString& each : recent) kept << LocalPath::bytes(each);
    SettingValue::write(recentFoldersKey, Settings::PathSetting::ofList(kept));
}

// The user's music folder, as XDG names it: for the listing thread, as Qt reads the user's folders
// file again at every ask.
QString musicFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
}

// Home, the music folder the studio keeps its songs in, then the last folders used; made on the
// listing thread.
std::function<QList<std::pair<QString, QString>>()> places() {
    return [home = QDir::homePath(), recent = recentFoldersUsed()] {
        QList<std::pair<QString, QString>> list{{QStringLiteral("Home"), home}};
        const QString music = musicFolder();
        if (!music.isEmpty() && music != home) list.push_back({QFileInfo(music).fileName(), music});
        for (const QString& folder : recent)
            if (std::none_of(list.begin(), list.end(), [&](const auto& place) { return place.second == folder; }))
                list.push_back({LocalPath::shown(QFileInfo(folder).fileName()), folder});
        return list;
    };
}

// Runs a file dialog over `parent` and gives what was chosen (nothing when cancelled). It starts in
// the folder `findStart` gives on the listing thread, when set; else in `directory`, else where the
// last one was left, else the home folder, the one it falls back to when that folder has gone. It is
// taken apart in a turn of the loop after its own: a quit that closed it ends before that turn,
// without taking it apart.
QStringList chooseIn(FileDialog::Mode mode, const QString& title, const QString& directory, QWidget* parent,
                     const std::function<void(FileDialog&)>& setUp, std::function<QString()> findStart = {}) {
    QPointer<FileDialog> dialog = new FileDialog(mode, title, parent);
    appearOver(*dialog, parent);
    setUp(*dialog);
    dialog->setPlaces(places());
    if (findStart)
        lookUpPlaces([findStart] { return Places{{QString(), findStart()}}; }, dialog,
                     [dialog](const Places& found) {
                         dialog->start(found.isEmpty() ? QDir::homePath() : found.front().second, QDir::homePath());
                     });
    else
        dialog->start(startIn(directory), QDir::homePath());
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog) return {};
    const QStringList chosen = accepted ? dialog->chosen() : QStringList{};
    // A file's path typed from elsewhere leaves the dialog where it was: the next one opens where the file is.
    const QString leftIn =
        !chosen.isEmpty() && mode != FileDialog::Mode::openFolder ? QFileInfo(chosen.front()).path() : dialog->folder();
    if (!leftIn.isEmpty()) rememberLastFolder(leftIn);
    rememberFolderOf(chosen);
    // Not through the application object: the quit's own handlers deliver what is posted to it.
    static QObject* const reaper = new QObject;
    QTimer::singleShot(0, reaper, [dialog] { delete dialog.data(); });
    return chosen;
}

// Asks the desktop's chooser; nothing when no portal answered.
std::optional<QStringList> chooseOnDesktop(const QString& portalBus, DesktopChooser::Question question) {
    // Until the session bus is settled (SessionBus) asking for it would wait on it: as if no portal.
    const std::optional<QDBusConnection> session = portalBus.isEmpty() ? SessionBus::connection() : std::nullopt;
    if (portalBus.isEmpty() && !session) return std::nullopt;
    const QDBusConnection bus =
        session ? *session : QDBusConnection::connectToBus(portalBus, QStringLiteral("oxb-portal-") + portalBus);
    question.folder = startIn(question.folder);
    auto chosen = DesktopChooser::ask(question, bus);
    if (chosen && !chosen->isEmpty()) {
        const bool folders = question.kind == DesktopChooser::Question::Kind::openFolder;
        rememberLastFolder(folders ? chosen->front() : QFileInfo(chosen->front()).path());
        rememberFolderOf(*chosen);
    }
    return chosen;
}

template <class T>
T takeFront(std::deque<T>& queue, T fallback) {
    if (!queue.empty()) {
        fallback = std::move(queue.front());
        queue.pop_front();
    }
    return fallback;
}
}  // namespace

Presenter& Presenter::current() {
    if (auto& p = installedPresenter()) return *p;
    static WidgetPresenter builtIn;
    return builtIn;
}

std::shared_ptr<Presenter> Presenter::install(std::shared_ptr<Presenter> presenter) {
    auto previous = std::move(installedPresenter());
    installedPresenter() = std::move(presenter);
    return previous;
}

AlertAnswer WidgetPresenter::alert(const AlertRequest& request) {
    QMessageBox box(request.parent);
    appearOver(box, request.parent);
    box.setIcon(QMessageBox::Warning);
    box.setText(request.title);
    box.setInformativeText(request.text);
    auto* first = box.addButton(request.firstButton, QMessageBox::AcceptRole);
    auto* second = box.addButton(request.secondButton, QMessageBox::RejectRole);
    box.setDefaultButton(first);
    box.setEscapeButton(second);
    box.exec();
    return box.clickedButton() == first ? AlertAnswer::first : AlertAnswer::second;
}

WidgetPresenter::WidgetPresenter(Choosers choosers, QString portalBus)
    : choosers_(choosers), portalBus_(std::move(portalBus)) {}

QStringList WidgetPresenter::openPanel(const OpenPanelRequest& request) {
    const auto mode = request.directories ? FileDialog::Mode::openFolder
                      : request.multiple  ? FileDialog::Mode::openFiles
                                          : FileDialog::Mode::openFile;
    const std::function<QString()> findStart = request.inMusicFolder ? musicFolder : std::function<QString()>{};
    if (choosers_ == Choosers::desktopFirst) {
        using Kind = DesktopChooser::Question::Kind;
        const Kind kind = request.directories ? Kind::openFolder : request.multiple ? Kind::openFiles : Kind::openFile;
        if (auto chosen = chooseOnDesktop(portalBus_, {.kind = kind,
                                                       .title = request.title,
                                                       .nameFilters = request.directories ? QStringList{} : request.nameFilters,
                                                       .folder = request.inMusicFolder ? QDir::homePath() : request.directory,
                                                       .parent = request.parent,
                                                       .findFolder = findStart}))
            return *chosen;
    }
    return chooseIn(mode, request.title, request.directory, request.parent, [&](FileDialog& dialog) {
        dialog.setMessage(request.message);
        if (!request.directories) dialog.setNameFilters(request.nameFilters);
    }, findStart);
}

std::optional<QString> WidgetPresenter::savePanel(const SavePanelRequest& request) {
    const std::function<QString()> findStart = request.inMusicFolder ? musicFolder : std::function<QString()>{};
    if (choosers_ == Choosers::desktopFirst) {
        if (auto chosen = chooseOnDesktop(portalBus_, {.kind = DesktopChooser::Question::Kind::save,
                                                       .title = request.title,
                                                       .acceptLabel = request.prompt,
                                                       .nameFilters = request.nameFilters,
                                                       .folder = request.inMusicFolder ? QDir::homePath() : request.directory,
                                                       .suggestedName = request.suggestedName,
                                                       .parent = request.parent,
                                                       .findFolder = findStart})) {
            if (chosen->isEmpty()) return std::nullopt;
            return chosen->constFirst();
        }
    }
    const QStringList chosen =
        chooseIn(FileDialog::Mode::save, request.title, request.directory, request.parent, [&](FileDialog& dialog) {
            dialog.setAcceptLabel(request.prompt);
            dialog.setNameLabel(request.nameFieldLabel);
            dialog.setNameFilters(request.nameFilters);
            dialog.setSuggestedName(request.suggestedName);
        }, findStart);
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.constFirst();
}

std::optional<QString> WidgetPresenter::prompt(const PromptRequest& request) {
    QInputDialog dialog(request.parent);
    appearOver(dialog, request.parent);
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.detail);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setTextValue(request.initialText);
    // The dialog offers no placeholder of its own; its one line edit is there once it is in text mode.
    if (auto* field = dialog.findChild<QLineEdit*>()) field->setPlaceholderText(request.placeholder);
    dialog.setOkButtonText(request.okButton);
    dialog.setCancelButtonText(request.cancelButton);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

void WidgetPresenter::reveal(const QString& path) {
    // The file manager's own interface selects the item; without a session bus, when the file manager
    // says no, or nothing within two seconds, the folder that holds the item is opened instead. The
    // window goes on meanwhile.
    const auto openTheFolder = [path] {
        QFileInfo info(path);
        Process::openWithDesktop(QUrl::fromLocalFile(info.isDir() ? path : info.absolutePath()));
    };
    const std::optional<QDBusConnection> settled = SessionBus::connection();
    if (!settled || !settled->isConnected()) return openTheFolder();
    QDBusConnection bus = *settled;
    auto message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    message << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    auto* answer = new QDBusPendingCallWatcher(bus.asyncCall(message, 2000), QCoreApplication::instance());
    QObject::connect(answer, &QDBusPendingCallWatcher::finished, answer, [openTheFolder](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        if (done->isError()) openTheFolder();
    });
}

void WidgetPresenter::open(const QString& path) {
    Process::openWithDesktop(QUrl::fromLocalFile(path));
}

AlertAnswer ScriptedPresenter::alert(const AlertRequest& request) {
    alerts << request;
    return takeFront(alertAnswers, AlertAnswer::second);
}

QStringList ScriptedPresenter::openPanel(const OpenPanelRequest& request) {
    openPanels << request;
    return takeFront(openAnswers, QStringList{});
}

std::optional<QString> ScriptedPresenter::savePanel(const SavePanelRequest& request) {
    savePanels << request;
    return takeFront(saveAnswers, std::optional<QString>{});
}

std::optional<QString> ScriptedPresenter::prompt(const PromptRequest& request) {
    prompts << request;
    return takeFront(promptAnswers, std::optional<QString>{});
}

}  // namespace Platform::ViewKit
