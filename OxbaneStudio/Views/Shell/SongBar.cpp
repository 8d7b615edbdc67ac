/*
 * Lays out the fields for the open song's settings and keeps them in step with the controller's
 * song in both directions. A user's edit runs from a widget's signal through a lambda, or
 * commitTempo() for the tempo, into songBinding().edit. Changes come back through
 * AppModel::changed to follow(), which compares most fields with the song before it writes to
 * them. The constructor calls follow() last, because that method touches widgets from every group
 * built before it.
 */
#include "OxbaneStudio/Views/Shell/SongBar.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Shell/KeyMenu.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "Platform/ViewKit/Layout.h"

#include <QLineEdit>
#include <QPainter>
#include <QLocale>
#include <QVBoxLayout>

namespace OxbaneStudio {

using namespace Platform::ViewKit;
using RuruvavOzed::Song;

namespace {


// The fixed policy holds the label at its size hint, so a wider row does not stretch it.
StudioText* mutedLabel(const QString& text) {
    auto* label = new StudioText(text, Fonts::system(12), &StudioPalette::muted);
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

// The controller's tap tempo, where this build of the controller has it.
template <class Model>
void tapTempo(Model& model) {
    // The test has to stand in a template: with a concrete type, a missing tap() would be a
    // compile error instead of a false condition.
    if constexpr (requires { model.tap(); }) model.tap();
}

}  // namespace

const QString SongBar::lockedHelp = QStringLiteral(
    "The tempo is fixed once audio is recorded: the takes were played to this click, and the export's click and "
    "tempo MIDI follow it. To redo the BPM, right-click the recorded track \u203A Remove Track (its takes go to the "
    "Trash), or Delete Takes to keep the track.");
const QString SongBar::unlockedHelp = QStringLiteral("40\u2013300 BPM, constant for the whole song");

SongBar::SongBar(AppModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("SongBar"));

    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("SongName"));
    name_->setPlaceholderText(QStringLiteral("Song name"));
    name_->setAccessibleName(QStringLiteral("Song name"));
    studioField(name_, 18, QFont::DemiBold);
    name_->setMinimumWidth(160);
    name_->setMaximumWidth(300);
    name_->setProperty("idealWidth", 300);

    tempo_ = new QLineEdit;
    tempo_->setObjectName(QStringLiteral("Tempo"));
    // Its label ("BPM") stands beside it as a picture of text: the field says it itself.
    tempo_->setAccessibleName(QStringLiteral("Tempo, BPM"));
    studioField(tempo_, 13, QFont::Normal, true);
    tempo_->setAlignment(Qt::AlignRight);
    tempo_->setFixedWidth(70);
    tap_ = new StudioButton(QStringLiteral("Tap"), StudioButtonStyle::Weight::bordered);
    tap_->setObjectName(QStringLiteral("Tap"));
    // Label, field and button form one group, so the row arrangements below move them together.
    tempoGroup_ = hgroup(6, {mutedLabel(QStringLiteral("BPM")), tempo_, tap_});
    tempoGroup_->setObjectName(QStringLiteral("TempoGroup"));

    // The option values are ints. They come back from selectionEdited as a QVariant, which the
    // handlers below read as a 64-bit number.
    QList<StudioPicker::Option> beats, units;
    for (int n = 1; n <= 12; ++n) beats << StudioPicker::Option{n, QString::number(n)};
    for (int n : {4, 8}) units << StudioPicker::Option{n, QString::number(n)};
    numerator_ = new StudioPicker(beats, 4, 50.0);
    numerator_->setObjectName(QStringLiteral("Numerator"));
    numerator_->setAccessibleLabel(QStringLiteral("Beats per bar"));
    denominator_ = new StudioPicker(units, 4, 46.0);
    denominator_->setObjectName(QStringLiteral("Denominator"));
    denominator_->setAccessibleLabel(QStringLiteral("Beat unit"));
    signatureGroup_ = hgroup(4, {numerator_, mutedLabel(QStringLiteral("/")), denominator_});
    signatureGroup_->setObjectName(QStringLiteral("SignatureGroup"));

    lock_ = new StudioText(QString(), Fonts::system(10), &StudioPalette::muted);
    lock_->setObjectName(QStringLiteral("TempoLock"));
    lock_->setSymbol(QStringLiteral("lock.fill"));
    lock_->setAccessibleName(QStringLiteral("Tempo locked"));
    lock_->setToolTip(lockedHelp);
    lock_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // The stepper's text is handed over separately from its value, so code that changes the value
    // has to renew the label as well.
    countIn_ = new StudioStepper(countInLabel(2), 2, 0, 8, 1);
    countIn_->setObjectName(QStringLiteral("CountIn"));
    countIn_->setToolTip(QStringLiteral("The count-in is on the timeline: with 2 bars you come in at bar 3."));

    key_ = new KeyMenu;
    QWidget* keyGroup = hgroup(6, {mutedLabel(QStringLiteral("Key")), key_});
    keyGroup->setObjectName(QStringLiteral("KeyGroup"));

    // Both arrangements hold the same widgets: everything on one row, or count-in and key on a
    // second row below the rest.
    rows_ = new RowArrangements(
        {
            {{name_, tempoGroup_, signatureGroup_, lock_, countIn_, keyGroup, nullptr}},
            {{name_, tempoGroup_, signatureGroup_, lock_, nullptr}, {countIn_, keyGroup, nullptr}},
        },
        14, 8, QMargins(14, 10, 14, 10));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(rows_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // A name of blanks only is refused: the song keeps its name, and the field shows it again once
    // the user leaves it.
    connect(name_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Trimming serves only this test; the song receives the text as typed. If "My " were
        // stored as "My", follow() could take back the blank before the next word is typed.
        // textEdited reports only the user's typing, so a setText from follow() does not come back
        // here as an edit.
        if (text.trimmed().isEmpty()) return;
        model_.songBinding().edit([&](Song& song) { song.name = text.toStdString(); });
    });
    connect(name_, &QLineEdit::editingFinished, this, [this] {
        if (name_->text().trimmed().isEmpty()) name_->setText(QString::fromStdString(model_.songBinding().get().name));
    });
    // editingFinished comes on Return or when the field loses focus, so the "1" on the way to
    // "120" is not taken as a tempo.
    connect(tempo_, &QLineEdit::editingFinished, this, &SongBar::commitTempo);
    connect(tap_, &QAbstractButton::clicked, this, [this] { tapTempo(model_); });
    connect(numerator_, &StudioPicker::selectionEdited, this, [this](const QVariant& value) {
        model_.songBinding().edit([&](Song& song) { song.numerator = value.toLongLong(); });
    });
    connect(denominator_, &StudioPicker::selectionEdited, this, [this](const QVariant& value) {
        model_.songBinding().edit([&](Song& song) { song.denominator = value.toLongLong(); });
    });
    connect(countIn_, &StudioStepper::valueEdited, this, [this](qint64 bars) {
        // follow() renews the label only when the stepper and the song disagree, which they need
        // not do after the user's own step, so the label is set here.
        countIn_->setLabel(countInLabel(bars));
        model_.songBinding().edit([&](Song& song) { song.countInBars = bars; });
    });
    connect(key_, &KeyMenu::keyChosen, this, [this](const QString& key) {
        model_.songBinding().edit([&](Song& song) { song.key = key.toStdString(); });
    });
    connect(&model_, &AppModel::changed, this, &SongBar::follow);
    follow();
}

// Only exactly 1 takes the singular: 0 gives "Count-in 0 bars".
QString SongBar::countInLabel(qint64 bars) {
    return QStringLiteral("Count-in %1 bar%2").arg(bars).arg(bars == 1 ? QString() : QStringLiteral("s"));
}

// Formats with two decimals, then strips trailing zeros and a bare decimal sign: 120 goes
// "120.00", "120.", "120", and 92.5 goes "92.50", "92.5". The decimal sign stops the loop before
// it reaches the zeros of "120" itself. Digits and sign come from the locale, so the text can be
// read back by commitTempo().
QString SongBar::tempoText(double bpm) {
    const QLocale locale;
    QString text = locale.toString(bpm, 'f', 2);
    const QString point = locale.decimalPoint();
    if (text.contains(point)) {
        while (text.endsWith(locale.zeroDigit())) text.chop(1);
        if (text.endsWith(point)) text.chop(point.size());
    }
    return text;
}

void SongBar::commitTempo() {
    bool ok = false;
    const QString typed = tempo_->text().trimmed();
    // The user's locale is tried first, then the C locale. In a French locale "92.5" fails the
    // first reading, which expects a comma, and the second reads it as 92.5. Text that neither can
    // read leaves the song alone, and the field returns to the song's tempo.
    double bpm = QLocale().toDouble(typed, &ok);
    if (!ok) bpm = QLocale::c().toDouble(typed, &ok);
    if (ok) model_.songBinding().edit([&](Song& song) { song.bpm = bpm; });
    // The field shows what the song keeps: a clamped, rounded or refused value reads back at once.
    const QString shown = tempoText(model_.songBinding().get().bpm);
    if (tempo_->text() != shown) tempo_->setText(shown);
}

// Brings every control in line with the song. The comparisons matter because setText on a line
// edit moves the cursor to the end, which would disturb someone typing in the middle of the name.
void SongBar::follow() {
    const Song song = model_.songBinding().get();
    const bool locked = model_.doc && !song.takes.empty();

    const QString name = QString::fromStdString(song.name);
    // A focused field that is blank is left alone; otherwise the old name would jump back while
    // the user clears it to type another.
    if (name_->text() != name && !(name_->hasFocus() && name_->text().trimmed().isEmpty())) name_->setText(name);
    const QString tempo = tempoText(song.bpm);
    // Typed digits are not in the song until commitTempo() runs, so a change arriving meanwhile
    // must not overwrite them.
    if (!tempo_->hasFocus() && tempo_->text() != tempo) tempo_->setText(tempo);
    if (numerator_->selection().toLongLong() != song.numerator) numerator_->setSelection(int(song.numerator));
    if (denominator_->selection().toLongLong() != song.denominator) denominator_->setSelection(int(song.denominator));
    if (countIn_->value() != song.countInBars) {
        countIn_->setValue(song.countInBars);
        countIn_->setLabel(countInLabel(song.countInBars));
    }
    key_->setKey(QString::fromStdString(song.key));

    // The casts give the braced list a single element type; pointers to different classes would
    // not deduce one.
    for (QWidget* control : {static_cast<QWidget*>(tempo_), static_cast<QWidget*>(tap_),
                             static_cast<QWidget*>(numerator_), static_cast<QWidget*>(denominator_)})
        control->setEnabled(!locked);
    const QString help = locked ? lockedHelp : unlockedHelp;
    // The groups carry the help too, so it also appears over their labels and the gaps between the
    // controls.
    for (QWidget* item : {tempoGroup_, signatureGroup_, static_cast<QWidget*>(tempo_), static_cast<QWidget*>(tap_),
                          static_cast<QWidget*>(numerator_), static_cast<QWidget*>(denominator_)})
        item->setToolTip(help);
    // The two are equal just when the lock's state is wrong: hidden while locked, or shown while
    // not. isVisible() would not do, as it is also false while the window itself is not shown. The
    // rows are laid out again only when the lock comes or goes.
    if (lock_->isHidden() == locked) {
        lock_->setVisible(locked);
        rows_->relayout();
    }
}

void SongBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), studioPalette(this).background);
}

}  // namespace OxbaneStudio
