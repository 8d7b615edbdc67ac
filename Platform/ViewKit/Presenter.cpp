#include "Platform/ViewKit/Presenter.h"
#include "Platform/ViewKit/ScriptedPresenter.h"
#include "Platform/Process/UserEnvironment.h"
#include "Platform/Settings/SettingsStore.h"
#include "Platform/ViewKit/SettingValue.h"

#include <QAbstractFileIconProvider>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QUrl>

namespace Platform::ViewKit {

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

// The state of the studio's file dialogs (their last folder, history, sidebar, view), kept in the
// studio's own settings: their writer works away from the window. Qt keeps it in a settings file of
// its own, QtProject.conf, which it writes and syncs to the disk, under a lock file, as each dialog is
// destroyed: on a busy disk the window waited that long.
const QString dialogStateKey = QStringLiteral("fileDialogState");
const QString dialogFolderKey = QStringLiteral("fileDialogFolder");

// From the first dialog on, Qt looks for its own files of the user's (QtProject.conf, the dialogs'
// record, among them) under /dev/null, where no folder can be made: it reads none and writes none,
// and loses nothing, the dialogs' state being kept above. Not even the first dialog reads the record
// other Qt programs left: a dozen looks at the settings folder on the window's thread, seconds on a
// busy disk, for a history and a sidebar of other programs' choosing. The application's settings, which Qt keeps
// in the same folder, stay where they are: their file is named before, as the store is made.
void leaveQtRecordAlone() {
    static const bool moved = [] {
        Settings::SettingsStore::shared();
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null"));
        return true;
    }();
    (void)moved;
}

// The dialogs' icons and types, told from a file's name and kind alone. Qt's own provider asks the
// MIME database, which opens a file whose name does not say its type and reads its first bytes, and
// a folder's icon file: for every file of the folder shown, on the window's thread as the view
// paints, so that a folder of takes on a busy disk held the window for a second.
class IconsByName : public QAbstractFileIconProvider {
public:
    IconsByName() { setOptions(DontUseCustomDirectoryIcons); }
    // Each kind's icon looked up once: the icon theme's lookup looks through its folders again at
    // every call, a dozen looks for each row the view paints.
    QIcon icon(IconType type) const override {
        QIcon& kept = icons_[type];
        if (kept.isNull()) kept = QAbstractFileIconProvider::icon(type);
        return kept;
    }
    QIcon icon(const QFileInfo& info) const override { return icon(info.isDir() ? Folder : File); }
    QString type(const QFileInfo& info) const override {
        if (info.isDir()) return QCoreApplication::translate("QFileDialog", "Folder");
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QCoreApplication::translate("QFileDialog", "File")
                                : suffix.toUpper() + QLatin1Char(' ') + QCoreApplication::translate("QFileDialog", "File");
    }

private:
    mutable QHash<int, QIcon> icons_;
};

// A file dialog that starts as the last one was left and keeps its state when it goes. It goes in a
// turn of the loop after its own: a quit that closed it ends before that turn, without taking it apart.
class FileDialog {
public:
    // An empty `directory` starts the dialog in the folder the last one was left in.
    FileDialog(QWidget* parent, const QString& title, const QString& directory) {
        const QByteArray kept = SettingValue::read(dialogStateKey).toByteArray();
        leaveQtRecordAlone();
        dialog_ = new QFileDialog(parent, title, directory);
        static IconsByName* const icons = new IconsByName;
        dialog_->setIconProvider(icons);
        dialog_->setOption(QFileDialog::DontUseCustomDirectoryIcons);
        if (!kept.isEmpty()) dialog_->restoreState(kept);
        const QString last = SettingValue::read(dialogFolderKey).toString();
        if (directory.isEmpty() && !last.isEmpty() && QFileInfo(last).isDir()) dialog_->setDirectory(last);
    }
    ~FileDialog() {
        if (!dialog_) return;
        SettingValue::write(dialogStateKey, dialog_->saveState());
        SettingValue::write(dialogFolderKey, dialog_->directory().absolutePath());
        // Not through the application object: the quit's own handlers deliver what is posted to it.
        static QObject* const reaper = new QObject;
        QTimer::singleShot(0, reaper, [dialog = dialog_] { delete dialog.data(); });
    }
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;
    QFileDialog* operator->() const { return dialog_.data(); }
    QFileDialog& operator*() const { return *dialog_; }

private:
    QPointer<QFileDialog> dialog_;
};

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

QStringList WidgetPresenter::openPanel(const OpenPanelRequest& request) {
    FileDialog dialog(request.parent, request.title, request.directory);
    appearOver(*dialog, request.parent);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    if (request.directories) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    }
    if (!request.nameFilters.isEmpty()) dialog->setNameFilters(request.nameFilters);
    if (!request.message.isEmpty()) dialog->setLabelText(QFileDialog::LookIn, request.message);
    if (dialog->exec() != QDialog::Accepted) return {};
    return dialog->selectedFiles();
}

std::optional<QString> WidgetPresenter::savePanel(const SavePanelRequest& request) {
    FileDialog dialog(request.parent, request.title, request.directory);
    appearOver(*dialog, request.parent);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!request.nameFilters.isEmpty()) dialog->setNameFilters(request.nameFilters);
    if (!request.prompt.isEmpty()) dialog->setLabelText(QFileDialog::Accept, request.prompt);
    if (!request.nameFieldLabel.isEmpty()) dialog->setLabelText(QFileDialog::FileName, request.nameFieldLabel);
    dialog->selectFile(request.suggestedName);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return std::nullopt;
    return dialog->selectedFiles().constFirst();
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
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return openTheFolder();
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
