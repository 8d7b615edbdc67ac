#include "OxbaneStudio/App/StudioWindows.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>

namespace OxbaneStudio::StudioWindows {

namespace {

QWidget* placeholder(const QString& title, const QString& text)
{
    auto* window = new QWidget;
    window->setWindowTitle(title);
    auto* layout = new QVBoxLayout(window);
    auto* label = new QLabel(text, window);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    window->resize(420, 260);
    return window;
}

} // namespace

QMainWindow* makeMain(OxbaneStudioApp& app)
{
    auto* window = new QMainWindow;
    window->setWindowTitle(AppModel::mainWindowTitle);
    window->setObjectName("main");
    window->setMinimumSize(minimumWidth, minimumHeight);
    window->resize(defaultWidth, defaultHeight);
    window->setCentralWidget(new QLabel("Oxbane Studio"));
    (void)app;
    return window;
}

QWidget* makeAbout(OxbaneStudioApp&)
{
    QWidget* window = placeholder("About Oxbane Studio", "Oxbane Studio");
    window->setObjectName("about");
    return window;
}

QWidget* makeSettings(OxbaneStudioApp&)
{
    QWidget* window = placeholder("Settings", "Settings");
    window->setObjectName("settings");
    return window;
}

QWidget* makeCreatePedal(OxbaneStudioApp&)
{
    QWidget* window = placeholder("Create pedal", "Create pedal");
    window->setObjectName("create-pedal");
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
    QFileDialog dialog(parent, panel.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setLabelText(QFileDialog::Accept, panel.prompt);
    dialog.setLabelText(QFileDialog::FileName, panel.nameLabel);
    dialog.selectFile(panel.suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

std::optional<std::filesystem::path> openPanel(QWidget* parent, const AppModel::OpenPanel& panel)
{
    QFileDialog dialog(parent, panel.title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setLabelText(QFileDialog::LookIn, panel.message);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

void releaseTextFocus()
{
    QWidget* focus = QApplication::focusWidget();
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus))
        focus->clearFocus();
}

} // namespace OxbaneStudio::StudioWindows
