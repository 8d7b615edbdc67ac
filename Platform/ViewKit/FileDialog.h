#pragma once
// The studio's file dialog: choose files, a folder, or where to save, from a list of one folder at a
// time. Every look at the disk it needs (the listing, whether a typed path is a file or a folder) is
// made on the listing thread (FolderModel), so that on a busy disk the window goes on while the
// dialog waits for its answer.
//
// Keys, as in Qt's and GTK's dialogs: Tab goes round the places, the folder field, the list, the name
// field, the file types and the buttons; Return opens (a file or folders picked, a path typed) or
// saves; Backspace in the list and Alt+Up anywhere go to the enclosing folder; Ctrl+Down goes into the
// folder picked; Ctrl+L goes to the folder field (the location) and Ctrl+H shows or hides the hidden
// names. A location typed counts while it is the last thing done: a row picked after it (clicked,
// picked by the keys in the list, Tab into the list) lets it go, and Open and Return then open the
// row. Text typed in the list goes on in the location, picking the first row it begins as it goes
// (the arrows pick on from there, Shift+Down more); Return then opens the row picked, wherever the
// keyboard is. A whole path (~ the home), or a name no row begins with, and Return go to a folder
// (choose it, in a dialog of folders), or open a file (save to it, when saving). Tab into the list
// picks the row it stands on. Paths are LocalPath's: what the dialog hands back keeps a name's bytes.
#include <QDialog>
#include <QString>
#include <QList>
#include <functional>
#include <QStringList>
#include <utility>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTreeView;
class QPushButton;
class QToolButton;

namespace Platform::ViewKit {

class FolderModel;

class FileDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { openFile, openFiles, openFolder, save };

    FileDialog(Mode mode, const QString& title, QWidget* parent = nullptr);

    // The sentence over the list ("Choose a .talvek song folder").
    void setMessage(const QString& message);
    // The confirming button's word; "Open" or "Save" unless set.
    void setAcceptLabel(const QString& label);
    // The name field's label ("Song name:") and its text, selected (save only).
    void setNameLabel(const QString& label);
    void setSuggestedName(const QString& name);
    // "Audio files (*.wav *.aif)", … : the first applies until another is picked. The Show box
    // names each ("Audio files").
    void setNameFilters(const QStringList& filters);
    // The places at the side, by name and folder, as `make` gives them on the listing thread; those
    // that are not folders are left out.
    void setPlaces(std::function<QList<std::pair<QString, QString>>()> make);
    // Starts listing `folder`, or `fallback` when it is not a folder that can be read.
    void start(const QString& folder, const QString& fallback);

    // What was chosen, once accepted: the files, the folder, or the path to save to.
    QStringList chosen() const { return chosen_; }
    // The folder shown; empty until the first listing came.
    QString folder() const;

    // The parts, by what they are (tests and the accessibility tree find them by name too).
    QLineEdit* folderField() const { return folderField_; }
    QTreeView* list() const { return list_; }
    QListWidget* places() const { return places_; }
    QLineEdit* nameField() const { return nameField_; }
    QPushButton* acceptButton() const { return acceptButton_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Lists `folder`, asked by anything but a location typed: what was typed into the location is
    // let go, so that the folder's own path shows there once it is listed.
    void goTo(const QString& folder);
    void goUp();
    void letGoOfTheTypedLocation();
    void goToTyped();
    void typeAhead(const QString& typed);
    bool typingAName() const;
    bool typedRowPicked() const;
    void pickAsTheListTakesTheKeyboard(Qt::FocusReason reason);
    void openPicked();
    QString typedPath() const;
    bool locationTyped() const;
    void shown(const QString& folder);
    void fitModifiedColumn();
    void activated(const QModelIndex& index);
    void enterPicked();
    void accept() override;
    void acceptSave(const QString& path);
    void finishWith(QStringList chosen);
    void say(const QString& text);
    QString absolute(const QString& typed) const;
    QStringList pickedFiles() const;
    void updateAcceptButton();

    const Mode mode_;
    FolderModel* model_;
    QLabel* message_;
    QToolButton* upButton_;
    QLineEdit* folderField_;
    QListWidget* places_;
    QTreeView* list_;
    QLabel* status_;
    QLabel* nameLabel_;
    QLineEdit* nameField_;
    QLabel* filterLabel_;
    QComboBox* filterBox_;
    QDialogButtonBox* buttons_;
    QPushButton* acceptButton_;
    QStringList chosen_;
    // The folder left by going up, picked once its enclosing folder is shown.
    QString cameFrom_;
    // Whether the name being typed into the location picked a row.
    bool typeAheadPicked_ = false;
    // The look at a typed path under way: an answer for an older one is dropped.
    unsigned lookUp_ = 0;
};

} // namespace Platform::ViewKit
