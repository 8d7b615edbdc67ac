#include "Platform/ViewKit/FileDialog.h"

#include "Platform/ViewKit/FolderModel.h"
#include "Platform/ViewKit/LocalPath.h"
#include "Platform/ViewKit/Presenter.h"
#include "Platform/ViewKit/Symbols.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QLocale>
#include <QDateTime>
#include <QStyle>
#include <QFontMetrics>
#include <QListWidget>
#include <QTreeView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace Platform::ViewKit {

namespace {

// A filter as "Audio files (*.wav *.aif)" gives it: its name, which the Show box shows as the desktop's
// chooser does (some thirty patterns would be cut at the box's width), and its patterns, none for
// "*" alone. A filter of patterns alone is named by them.
struct NameFilter {
    QString name;
    QStringList patterns;
};

NameFilter nameFilterOf(const QString& filter) {
    const NameFilterText text = nameFilterText(filter);
    const QStringList patterns = text.bracketed ? text.patterns : filter.split(u' ', Qt::SkipEmptyParts);
    NameFilter result{text.name.isEmpty() ? patterns.join(u' ') : text.name, patterns};
    if (result.patterns.contains(QStringLiteral("*")))
        result.patterns.clear();
    return result;
}

QString quoted(const QString& name) {
    return QStringLiteral("\u201C%1\u201D").arg(LocalPath::shown(name));
}

QString enclosing(const QString& folder) {
    if (folder.isEmpty() || folder == QLatin1String("/"))
        return {};
    return QDir::cleanPath(folder + QStringLiteral("/.."));
}

} // namespace

FileDialog::FileDialog(Mode mode, const QString& title, QWidget* parent)
    : QDialog(parent), mode_(mode), model_(new FolderModel(this)) {
    setWindowTitle(title);
    model_->setFoldersOnly(mode == Mode::openFolder);

    message_ = new QLabel;
    message_->setWordWrap(true);
    message_->hide();

    upButton_ = new QToolButton;
    upButton_->setAccessibleName(QStringLiteral("Enclosing Folder"));
    upButton_->setToolTip(QStringLiteral("Enclosing Folder (Alt+Up)"));
    upButton_->setFocusPolicy(Qt::TabFocus);
    upButton_->setEnabled(false);
    folderField_ = new QLineEdit;
    folderField_->setAccessibleName(QStringLiteral("Folder"));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(upButton_);
    folderRow->addWidget(folderField_, 1);

    places_ = new QListWidget;
    places_->setAccessibleName(QStringLiteral("Places"));
    places_->setFixedWidth(150);
    places_->hide(); // until its places are known to be folders

    list_ = new QTreeView;
    list_->setModel(model_);
    list_->setAccessibleName(mode == Mode::openFolder ? QStringLiteral("Folders") : QStringLiteral("Files"));
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Widths of their own, not measured from the rows: measuring reads every row, 20,000 of them in a
    // big folder, on the window's thread.
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(FolderModel::nameColumn, QHeaderView::Stretch);
    list_->header()->setSectionResizeMode(FolderModel::sizeColumn, QHeaderView::Fixed);
    list_->header()->setSectionResizeMode(FolderModel::modifiedColumn, QHeaderView::Fixed);
    list_->header()->resizeSection(FolderModel::sizeColumn, 80);
    fitModifiedColumn();
    list_->header()->setSectionsClickable(false);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setSelectionMode(mode == Mode::openFiles ? QAbstractItemView::ExtendedSelection
                                                    : QAbstractItemView::SingleSelection);
    list_->installEventFilter(this);

    status_ = new QLabel;
    status_->setWordWrap(true);
    status_->hide();

    nameLabel_ = new QLabel(QStringLiteral("Save As:"));
    nameField_ = new QLineEdit;
    nameField_->setAccessibleName(QStringLiteral("Save As"));
    nameLabel_->setBuddy(nameField_);
    filterLabel_ = new QLabel(QStringLiteral("Show:"));
    filterBox_ = new QComboBox;
    filterBox_->setAccessibleName(QStringLiteral("Show"));
    // As wide as the dialog lets it be, not as its longest filter's name: a caller's may be long.
    filterBox_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    filterBox_->setMinimumContentsLength(24);
    filterLabel_->setBuddy(filterBox_);
    auto* fields = new QGridLayout;
    fields->addWidget(nameLabel_, 0, 0, Qt::AlignRight);
    fields->addWidget(nameField_, 0, 1);
    fields->addWidget(filterLabel_, 1, 0, Qt::AlignRight);
    fields->addWidget(filterBox_, 1, 1);
    fields->setColumnStretch(1, 1);
    const bool saving = mode == Mode::save;
    nameLabel_->setVisible(saving);
    nameField_->setVisible(saving);
    filterLabel_->hide();
    filterBox_->hide();

    buttons_ = new QDialogButtonBox;
    // Buttons of words, not the box's standard ones: each of those asks the icon theme for its icon
    // (a dozen looks at the disk on the window's thread) though the style draws none.
    auto* cancel = buttons_->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    acceptButton_ = buttons_->addButton(saving ? QStringLiteral("Save") : QStringLiteral("Open"),
                                        QDialogButtonBox::AcceptRole);
    acceptButton_->setDefault(true);
    acceptButton_->setAutoDefault(false);
    cancel->setAutoDefault(false);

    auto* listing = new QVBoxLayout;
    listing->addLayout(folderRow);
    listing->addWidget(list_, 1);
    auto* sides = new QHBoxLayout;
    sides->addWidget(places_);
    sides->addLayout(listing, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(message_);
    layout->addLayout(sides, 1);
    layout->addWidget(status_);
    layout->addLayout(fields);
    layout->addWidget(buttons_);

    setTabOrder(places_, upButton_);
    setTabOrder(upButton_, folderField_);
    setTabOrder(folderField_, list_);
    setTabOrder(list_, nameField_);
    setTabOrder(nameField_, filterBox_);
    setTabOrder(filterBox_, buttons_->buttons().constFirst());

    connect(upButton_, &QToolButton::clicked, this, &FileDialog::goUp);
    connect(new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Up), this), &QShortcut::activated, this,
            &FileDialog::goUp);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down), this), &QShortcut::activated, this,
            &FileDialog::enterPicked);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this), &QShortcut::activated, this, [this] {
        folderField_->setFocus(Qt::ShortcutFocusReason);
        folderField_->selectAll();
    });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), this), &QShortcut::activated, this,
            [this] { model_->setShowHidden(!model_->showsHidden()); });
    connect(places_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { goTo(item->data(Qt::UserRole).toString()); });
    connect(places_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { goTo(item->data(Qt::UserRole).toString()); });
    folderField_->installEventFilter(this);
    connect(folderField_, &QLineEdit::textEdited, this, &FileDialog::typeAhead);
    connect(folderField_, &QLineEdit::textChanged, this, &FileDialog::updateAcceptButton);
    connect(list_, &QListView::doubleClicked, this, &FileDialog::activated);
    // A row clicked is what Open and Return open from then on, as is a row picked by the keys in the
    // list (the arrows, Home, End, Space): the location typed before it is let go.
    connect(list_, &QAbstractItemView::pressed, this, &FileDialog::letGoOfTheTypedLocation);
    connect(list_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (list_->hasFocus())
            letGoOfTheTypedLocation();
    });
    connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // While the list has the keyboard its rows change by the person's keys alone: the location's
        // type-ahead and its arrows pick rows from the field.
        if (list_->hasFocus())
            letGoOfTheTypedLocation();
        const QModelIndexList picked = list_->selectionModel()->selectedRows();
        if (mode_ == Mode::save && picked.size() == 1 && !model_->isFolder(picked.front()))
            nameField_->setText(QFileInfo(model_->path(picked.front())).fileName());
        updateAcceptButton();
    });
    connect(model_, &QAbstractItemModel::modelReset, this, &FileDialog::updateAcceptButton);
    connect(nameField_, &QLineEdit::textChanged, this, &FileDialog::updateAcceptButton);
    connect(filterBox_, &QComboBox::currentIndexChanged, this,
            [this](int index) { model_->setPatterns(nameFilterOf(filterBox_->itemData(index).toString()).patterns); });
    connect(buttons_, &QDialogButtonBox::accepted, this, &FileDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &FileDialog::reject);
    connect(model_, &FolderModel::shown, this, &FileDialog::shown);
    connect(model_, &FolderModel::refused, this, [this](const QString& folder) {
        say(QStringLiteral("The folder %1 cannot be opened.").arg(quoted(folder)));
    });

    (saving ? static_cast<QWidget*>(nameField_) : list_)->setFocus();
    changeEvent(nullptr);
    updateAcceptButton();
    resize(640, 440);
}

void FileDialog::setMessage(const QString& message) {
    message_->setText(message);
    message_->setVisible(!message.isEmpty());
}

void FileDialog::setAcceptLabel(const QString& label) {
    if (!label.isEmpty())
        acceptButton_->setText(label);
}

void FileDialog::setNameLabel(const QString& label) {
    if (label.isEmpty())
        return;
    nameLabel_->setText(label);
    QString name = label;
    name.remove(QRegularExpression(QStringLiteral(":\\s*$")));
    nameField_->setAccessibleName(name);
}

void FileDialog::setSuggestedName(const QString& name) {
    nameField_->setText(name);
    nameField_->selectAll();
}

void FileDialog::setNameFilters(const QStringList& filters) {
    filterBox_->clear();
    for (const QString& filter : filters)
        filterBox_->addItem(nameFilterOf(filter).name, filter);
    filterLabel_->setVisible(!filters.isEmpty());
    filterBox_->setVisible(!filters.isEmpty());
    model_->setPatterns(filters.isEmpty() ? QStringList{} : nameFilterOf(filters.front()).patterns);
    // Files of given kinds are chosen to be read as such (Import's): a Mac's fork beside a file bears
    // its name and ending but is none of them, whichever of the types is shown.
    model_->setForksLeftOut(!filters.isEmpty() && mode_ != Mode::save);
}

void FileDialog::setPlaces(std::function<QList<std::pair<QString, QString>>()> make) {
    lookUpPlaces(std::move(make), this, [this](const Places& places) {
        places_->clear();
        for (const auto& [name, path] : places) {
            auto* item = new QListWidgetItem(name, places_);
            item->setData(Qt::UserRole, path);
            item->setToolTip(LocalPath::shown(path));
        }
        places_->setVisible(places_->count() > 0);
    });
}

void FileDialog::start(const QString& folder, const QString& fallback) {
    model_->go(QDir::cleanPath(folder), fallback);
}

QString FileDialog::folder() const {
    return model_->folder();
}

bool FileDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_ && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Tab into the list is the person's choice of its rows over what they typed: Open and Return
        // then open what the list shows picked (in a dialog of folders, the folder shown when none is).
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)
            letGoOfTheTypedLocation();
        pickAsTheListTakesTheKeyboard(reason);
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == folderField_ && enter && key->modifiers() == Qt::NoModifier) {
        // A path typed is gone to; a name's first letters that picked a row, or the location as the
        // folder's listing left it (nothing typed there), leave Return to the rows, as in the list.
        if (locationTyped())
            goToTyped();
        else
            openPicked();
        return true;
    }
    // The rows go on being picked from the location while a name is being typed there: the arrows
    // and Page keys (with Shift, to pick more) are the list's.
    const bool moving = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down || key->key() == Qt::Key_PageUp ||
                        key->key() == Qt::Key_PageDown;
    if (watched == folderField_ && moving && typingAName()) {
        QKeyEvent moved(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(list_, &moved);
        typeAheadPicked_ = !list_->selectionModel()->selectedRows().isEmpty();
        updateAcceptButton();
        return true;
    }
    if (watched == list_ && key->modifiers() == Qt::NoModifier) {
        if (enter) {
            openPicked();
            return true;
        }
        if (key->key() == Qt::Key_Backspace) {
            goUp();
            return true;
        }
    }
    // Text typed in the list starts the location, as GTK's does: a whole path can be typed from
    // there, and a name still picks its row as it is typed.
    const bool typing = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
                        !key->text().isEmpty() && key->text().front().isPrint() && key->text() != QLatin1String(" ");
    if (watched == list_ && typing) {
        folderField_->setFocus(Qt::OtherFocusReason);
        folderField_->setText(key->text());
        folderField_->setModified(true);
        typeAhead(folderField_->text());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FileDialog::changeEvent(QEvent* event) {
    if (event)
        QDialog::changeEvent(event);
    if (event && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        fitModifiedColumn();
    if (event && event->type() != QEvent::PaletteChange)
        return;
    const QColor ink = palette().color(QPalette::Text);
    model_->setSymbolColor(ink);
    upButton_->setIcon(QIcon(Symbols::pixmap(QStringLiteral("arrow.up"), 16, ink, 2.0)));
}

// The Modified column as wide as the widest date and time a row can show in the list's font, as the
// listing writes them (this locale's short form), the cell's margins beside: a width of its own cut the
// seconds off in the studio's font. Measured from twelve dates, not from the rows, of which there may
// be 20,000.
void FileDialog::fitModifiedColumn() {
    const QFontMetrics metrics(list_->font());
    const QLocale locale;
    int widest = metrics.horizontalAdvance(QStringLiteral("Modified"));
    for (int month = 1; month <= 12; ++month)
        widest = std::max(widest, metrics.horizontalAdvance(locale.toString(
                                      QDateTime(QDate(2026, month, 28), QTime(23, 58, 58)), QLocale::ShortFormat)));
    const int margins = 2 * (list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1);
    list_->header()->resizeSection(FolderModel::modifiedColumn, widest + margins + metrics.averageCharWidth());
}

void FileDialog::goTo(const QString& folder) {
    folderField_->setModified(false);
    model_->go(folder);
}

// A location counts only while typing it is the last thing the person did: a row picked after it (by
// a click, by the keys in the list, by Tab into the list) is what Open and Return open, as a pick in
// Qt's and GTK's dialogs replaces what was typed, and the field says the folder shown again.
void FileDialog::letGoOfTheTypedLocation() {
    if (!folderField_->isModified())
        return;
    typeAheadPicked_ = false;
    folderField_->setText(LocalPath::shown(folder())); // no longer modified
    updateAcceptButton();
}

void FileDialog::goUp() {
    const QString up = enclosing(folder());
    if (up.isEmpty())
        return;
    cameFrom_ = QFileInfo(folder()).fileName();
    goTo(up);
}

void FileDialog::typeAhead(const QString& typed) {
    typeAheadPicked_ = false;
    const QModelIndexList found =
        typingAName() ? model_->match(model_->index(0, FolderModel::nameColumn), Qt::DisplayRole, typed.trimmed(), 1,
                                      Qt::MatchStartsWith)
                      : QModelIndexList{};
    if (!found.isEmpty()) {
        list_->setCurrentIndex(found.front());
        list_->scrollTo(found.front());
        typeAheadPicked_ = true;
    }
    updateAcceptButton();
}

// A name's first letters typed into the location (from the list, or after Ctrl+L), not a path.
bool FileDialog::typingAName() const {
    const QString typed = folderField_->text().trimmed();
    return folderField_->isModified() && !typed.isEmpty() && !typed.contains(u'/') && !typed.startsWith(u'~');
}

// A row the location's type-ahead picked, and still picked (the arrows may have picked more).
bool FileDialog::typedRowPicked() const {
    return typeAheadPicked_ && typingAName() && !list_->selectionModel()->selectedRows().isEmpty();
}

// Tab into the list picks the row it stands on, the first when none: Return then opens what shows as
// picked. A click picks its own row; the keyboard coming back with the window leaves the rows be. In
// a dialog of folders Return with nothing picked chooses the folder shown: Tab leaves it so.
void FileDialog::pickAsTheListTakesTheKeyboard(Qt::FocusReason reason) {
    if (mode_ == Mode::save || mode_ == Mode::openFolder || (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) ||
        model_->rowCount() == 0 || !list_->selectionModel()->selectedRows().isEmpty())
        return;
    const QModelIndex current = list_->currentIndex();
    list_->selectionModel()->setCurrentIndex(current.isValid() ? current : model_->index(0, FolderModel::nameColumn),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Return on the rows: the files picked are opened, a folder picked is gone into (in a dialog of files
// a folder cannot be chosen), and in a dialog of folders the folder picked is chosen.
void FileDialog::openPicked() {
    const QModelIndex current = list_->currentIndex();
    if (mode_ != Mode::openFolder && model_->isFolder(current) && list_->selectionModel()->isSelected(current))
        enterPicked();
    else
        accept();
}

// The location typed, as a path: the folder shown when it still says that folder (whose name may
// hold a byte shown as the replacement mark), and a name as its row has it.
QString FileDialog::typedPath() const {
    const QString typed = folderField_->text().trimmed();
    if (typed.isEmpty())
        return {};
    if (typed == LocalPath::shown(folder()))
        return folder();
    const QModelIndex row = model_->find(typed);
    if (row.isValid())
        return model_->path(row);
    return absolute(typed);
}

void FileDialog::goToTyped() {
    const QString typed = folderField_->text().trimmed();
    if (typed.isEmpty())
        return;
    const QString path = typedPath();
    const unsigned asked = ++lookUp_;
    lookUpPath(path, this, [this, asked, path, typed](PathKind kind) {
        if (asked != lookUp_ || !isVisible())
            return;
        switch (kind) {
        case PathKind::folder:
            // A folder typed in a dialog of folders is the one chosen, as in Qt's: a second Return
            // typed at once would meet a listing still to come.
            if (mode_ == Mode::openFolder)
                return finishWith({path});
            folderField_->setModified(false); // the folder's own path, once it is listed
            model_->go(path);
            break;
        case PathKind::file:
            if (mode_ == Mode::openFolder)
                say(QStringLiteral("%1 is not a folder.").arg(quoted(typed)));
            else if (mode_ == Mode::save) {
                goTo(QFileInfo(path).path());
                nameField_->setText(QFileInfo(path).fileName());
                nameField_->setFocus();
            } else
                finishWith({path});
            break;
        case PathKind::missing:
            // A new file's whole path, in a dialog that saves: saved there, its folder being there. A
            // bare name no row has is a place mistyped, not a file to make.
            if (mode_ == Mode::save && (typed.contains(u'/') || typed.startsWith(u'~')))
                acceptSave(path);
            else
                say(QStringLiteral("%1 cannot be found.").arg(quoted(typed)));
            break;
        }
    });
}

void FileDialog::shown(const QString& folder) {
    // A location being typed as the listing comes (a quick typist, a path pasted at once) stays, even
    // while the window has lost the keyboard for a moment (the window manager handing it to the main
    // window and back); one not typed in yet (Ctrl+L pressed) stays selected, so that what is typed
    // next replaces it.
    if (!folderField_->isModified()) {
        folderField_->setText(LocalPath::shown(folder));
        if (folderField_->hasFocus())
            folderField_->selectAll();
    }
    upButton_->setEnabled(!enclosing(folder).isEmpty());
    status_->hide();
    // Up from a folder, the folder left is the one picked, as the way back down.
    const QModelIndex left = model_->find(cameFrom_);
    cameFrom_.clear();
    if (left.isValid())
        list_->setCurrentIndex(left);
    updateAcceptButton();
}

void FileDialog::activated(const QModelIndex& index) {
    if (!index.isValid())
        return;
    if (model_->isFolder(index))
        goTo(model_->path(index));
    else if (mode_ == Mode::save)
        accept();
    else
        finishWith({model_->path(index)});
}

void FileDialog::enterPicked() {
    const QModelIndex current = list_->currentIndex();
    if (model_->isFolder(current))
        goTo(model_->path(current));
}

// A location typed and not gone to yet: what Open means then, as Return in the field does.
// The folder shown typed is a location too: Return stays in it (or, in a dialog of folders, chooses
// it), where the rows' Return went into the first of its sub-folders.
bool FileDialog::locationTyped() const {
    return folderField_->isModified() && !folderField_->text().trimmed().isEmpty() && !typedRowPicked();
}

void FileDialog::accept() {
    if (locationTyped())
        return goToTyped();
    if (folder().isEmpty())
        return; // nothing listed yet: nothing to choose from
    switch (mode_) {
    case Mode::openFile:
    case Mode::openFiles: {
        const QStringList files = pickedFiles();
        if (!files.isEmpty())
            finishWith(files);
        else
            enterPicked();
        return;
    }
    case Mode::openFolder: {
        const QModelIndexList picked = list_->selectionModel()->selectedRows();
        finishWith({picked.isEmpty() ? folder() : model_->path(picked.front())});
        return;
    }
    case Mode::save:
        if (!nameField_->text().isEmpty())
            acceptSave(absolute(nameField_->text()));
        return;
    }
}

void FileDialog::acceptSave(const QString& path) {
    const unsigned asked = ++lookUp_;
    lookUpPath(path, this, [this, asked, path](PathKind kind) {
        if (asked != lookUp_ || !isVisible())
            return;
        const QString name = QFileInfo(path).fileName();
        if (kind == PathKind::folder) {
            goTo(path);
            nameField_->clear();
            return;
        }
        if (kind == PathKind::file) {
            QMessageBox box(QMessageBox::Warning, windowTitle(),
                            QStringLiteral("%1 already exists. Do you want to replace it?").arg(quoted(name)),
                            QMessageBox::NoButton, this);
            box.setPalette(palette());
            auto* replace = box.addButton(QStringLiteral("Replace"), QMessageBox::AcceptRole);
            box.setDefaultButton(box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole));
            box.exec();
            if (box.clickedButton() == replace)
                return finishWith({path});
            // Back to the name, to change it: the keyboard goes back to the dialog whatever window
            // the window system hands it to as the question goes.
            activateWindow();
            nameField_->setFocus();
            return;
        }
        // A name in a folder that is not there (a typed "Takes/New" without Takes) is said, not saved.
        const QString inFolder = QFileInfo(path).path();
        lookUpPath(inFolder, this, [this, asked, path, inFolder](PathKind folderKind) {
            if (asked != lookUp_ || !isVisible())
                return;
            if (folderKind == PathKind::folder)
                finishWith({path});
            else
                say(QStringLiteral("The folder %1 does not exist.").arg(quoted(inFolder)));
        });
    });
}

void FileDialog::finishWith(QStringList chosen) {
    chosen_ = std::move(chosen);
    QDialog::accept();
}

void FileDialog::say(const QString& text) {
    status_->setText(text);
    status_->show();
}

QString FileDialog::absolute(const QString& typed) const {
    if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
        return QDir::cleanPath(QDir::homePath() + typed.mid(1));
    if (typed.startsWith(u'/'))
        return QDir::cleanPath(typed);
    return QDir::cleanPath(folder() + u'/' + typed);
}

QStringList FileDialog::pickedFiles() const {
    QModelIndexList picked = list_->selectionModel()->selectedRows();
    std::sort(picked.begin(), picked.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList files;
    for (const QModelIndex& index : picked)
        if (!model_->isFolder(index))
            files << model_->path(index);
    return files;
}

void FileDialog::updateAcceptButton() {
    if (locationTyped())
        return acceptButton_->setEnabled(true);
    switch (mode_) {
    case Mode::openFile:
    case Mode::openFiles:
        acceptButton_->setEnabled(!list_->selectionModel()->selectedRows().isEmpty());
        break;
    case Mode::openFolder:
        acceptButton_->setEnabled(!folder().isEmpty());
        break;
    case Mode::save:
        acceptButton_->setEnabled(!folder().isEmpty() && !nameField_->text().isEmpty());
        break;
    }
}

} // namespace Platform::ViewKit
