#include "Platform/ViewKit/Presenter.h"
#include "Platform/ViewKit/ScriptedPresenter.h"
#include "Platform/Process/UserEnvironment.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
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

// A file dialog that goes in a turn of the loop after its own. Qt writes the dialog's state (its
// last folder, its history) to its own settings file as the dialog is destroyed, under a lock file,
// syncing both to the disk: a quit that closed the dialog leaves the loop before that turn, so the
// quit never waits on the disk for them (the state of a dialog the quit closed is not kept).
class FileDialog {
public:
    FileDialog(QWidget* parent, const QString& title, const QString& directory)
        : dialog_(new QFileDialog(parent, title, directory)) {}
    ~FileDialog() {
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
    // The file manager's own interface selects the item; without it, open the folder that holds it.
    auto message = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    message << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    auto reply = QDBusConnection::sessionBus().call(message, QDBus::Block, 2000);
    if (reply.type() == QDBusMessage::ReplyMessage) return;
    QFileInfo info(path);
    Process::openWithDesktop(QUrl::fromLocalFile(info.isDir() ? path : info.absolutePath()));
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
