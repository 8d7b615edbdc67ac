/*
 * Lays out the settings window as a header and four panels: appearance, audio, new-song defaults
 * and the Zorlo connection. Controls write straight to their store (the settings, the controller
 * or the connection), and the follow methods bring the stored state back into the controls when a
 * change is announced. The constructor builds all panels first, connects the signals next and then
 * calls each follow method once, because those methods use the controls without a null check. The
 * workspace key is the exception to writing as you type: it stays a draft in its field until
 * saveKey() hands it over.
 */
#include "OxbaneStudio/Views/Settings/SettingsView.h"

#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Controls/StudioMenu.h"
#include "OxbaneStudio/Views/Controls/StudioText.h"
#include "OxbaneStudio/Views/Controls/WrappedText.h"
#include "OxbaneStudio/Views/Settings/AudioSettings.h"
#include "OxbaneStudio/Views/Shell/BrandMark.h"
#include "OxbaneStudio/Views/Theme/AppearanceSetting.h"
#include "OxbaneStudio/Views/Theme/Fonts.h"
#include "OxbaneStudio/Model/Zorlo/ZorloConnection.h"
#include "Platform/ViewKit/Layout.h"
#include "Platform/ViewKit/SettingValue.h"
#include "RuruvavOzed/Song/ClickSound.h"
#include "VornAPIKit/Config/VornEnvironment.h"

#include <QHBoxLayout>
#include <QtGlobal>

#include <algorithm>
#include <QLineEdit>
#include <QVBoxLayout>

namespace OxbaneStudio {

using Platform::ViewKit::SettingValue;

namespace {

// Only shown as the empty field's placeholder; it is never given to the connection.
constexpr const char* modelServerExample = "http://192.168.1.20:8722";

QString appearanceTitle(AppearanceSetting setting) {
    switch (setting) {
    case AppearanceSetting::system: return QStringLiteral("System");
    case AppearanceSetting::light: return QStringLiteral("Light");
    case AppearanceSetting::dark: return QStringLiteral("Dark");
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // when a new setting lacks a title.
    return {};
}

// Makes a field without a parent; the row it is put in takes it over. The width is fixed at 300,
// which sets minimum and maximum alike and so keeps SettingsRow from stretching it.
QLineEdit* field(const QString& placeholder, const QString& help, const QString& name) {
    auto* edit = new QLineEdit;
    studioField(edit, 12, QFont::Normal, true);
    edit->setFixedWidth(300);
    edit->setPlaceholderText(placeholder);
    edit->setToolTip(help);
    edit->setAccessibleName(name);
    return edit;
}

// The key typed, as the connection will keep it: blank means nothing was typed.
QString typedKey(const QLineEdit* field) { return field->text().trimmed(); }

// These three hold the fallbacks for settings not stored yet: 2 bars, level 0.5 and "drums".
// Building the controls and following changes both read through them, so the two can't disagree.
qint64 storedCountIn() { return SettingValue::read(SettingsView::countInKey, 2).toLongLong(); }
double storedClickLevel() { return SettingValue::read(SettingsView::clickLevelKey, 0.5).toDouble(); }
QString storedClickSound() { return SettingValue::read(SettingsView::clickSoundKey, QStringLiteral("drums")).toString(); }

}  // namespace

SettingsPanel::SettingsPanel(const QString& title, QWidget* parent) : InterfacePanel(title, parent) {
    content()->setSpacing(10);
    // Rows take the box's whole width; each keeps its content at the leading edge itself.
    content()->setAlignment(Qt::Alignment());
}

SettingsRow::SettingsRow(const QString& label, const QList<QWidget*>& content, QWidget* parent) : QWidget(parent) {
    auto* name = new StudioText(label, Fonts::system(12), &StudioPalette::muted);
    name->setObjectName(QStringLiteral("SettingsRowLabel"));
    // One width for every label, so that the contents of all rows start at the same edge. A row
    // with an empty label keeps that indent.
    name->setFixedWidth(96);
    // A content item that takes what room there is (wrapped text, a field that gives way) ends the
    // row itself; otherwise free room follows the content so that it sits left.
    auto fills = [](const QWidget* item) {
        // The policy alone isn't enough: a line edit is Expanding by default, yet one fixed at 300
        // has equal limits and can't grow. The key field, with limits of 140 and 300, does count
        // as filling.
        const QSizePolicy::Policy policy = item->sizePolicy().horizontalPolicy();
        return (policy == QSizePolicy::Expanding || policy == QSizePolicy::Ignored) && item->minimumWidth() < item->maximumWidth();
    };
    const bool filled = std::any_of(content.begin(), content.end(), fills);
    QList<QWidget*> items{name};
    items << content;
    if (!filled) items << Platform::ViewKit::spacer();
    QHBoxLayout* row = Platform::ViewKit::hstack(10, items, this);
    row->setContentsMargins(0, 0, 0, 0);
    for (QWidget* item : content) {
        // Vertical only. A horizontal flag here would hold the item at its preferred width and
        // undo the stretch given below.
        row->setAlignment(item, Qt::AlignVCenter);
        if (fills(item)) row->setStretchFactor(item, 1);
        // A picker's face shows only its value ("256 frames"): a reader hears the row's label first.
        if (auto* picker = dynamic_cast<StudioMenu*>(item); picker && !label.isEmpty())
            picker->setAccessibleLabel(label);
        // A stepper's label shows only its value ("2 bars"): its buttons read the row's label first.
        if (auto* stepper = dynamic_cast<StudioStepper*>(item); stepper && !label.isEmpty())
            stepper->setAccessibleLabel(label);
    }
}

// Finds the label by the object name given in the constructor, so the two names must stay the
// same.
QString SettingsRow::label() const {
    auto* name = findChild<StudioText*>(QStringLiteral("SettingsRowLabel"));
    return name ? name->text() : QString();
}

SettingsView::SettingsView(AppModel& model, ZorloConnection& connection, QWidget* parent)
    : QWidget(parent), model_(model), connection_(connection) {
    setObjectName(QStringLiteral("SettingsView"));
    setFont(Fonts::system(12));
    setFixedWidth(int(width));
    // The braced list is evaluated from left to right, and by its end every control used by the
    // follow methods exists.
    auto* column = Platform::ViewKit::vstack(14, {header(), appearancePanel(), audioPanel(), defaultsPanel(), zorloPanel()}, this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    connect(&SettingValue::notifier(), &SettingValue::changed, this, &SettingsView::followSettings);
    connect(&model_, &AppModel::changed, this, &SettingsView::followAudio);
    // The list compiles only while these signals share one type. A signal with other parameters
    // needs its own connect().
    for (auto signal : {&ZorloConnection::hostChanged, &ZorloConnection::localModelServerChanged,
                        &ZorloConnection::tokenChanged, &ZorloConnection::revisionChanged, &ZorloConnection::keyringChanged})
        connect(&connection_, signal, this, &SettingsView::followConnection);
    // An empty key stands for all settings, so this first call fills every control, including the
    // slider, which is built without a value.
    followSettings(QString());
    followAudio();
    followConnection();
}

// Gives "0 bars", "1 bar", "2 bars".
QString SettingsView::countInText(qint64 bars) {
    return QString::number(bars) + QStringLiteral(" bar") + (bars == 1 ? QString() : QStringLiteral("s"));
}

// The order of the tests matters: without a key neither other flag counts, and a save still under
// way hides an earlier refusal until the keyring has answered.
QString SettingsView::keyPlaceholder(bool keyKept, bool saving, bool refused) {
    if (!keyKept) return QString::fromLatin1(noKeyPlaceholder);
    return saving    ? QString::fromUtf8("\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022  (saving\u2026)")
           : refused ? QString::fromUtf8("\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022  (in use until the studio quits)")
                     : QString::fromUtf8("\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022  (kept in the keyring)");
}

QWidget* SettingsView::header() {
    auto* emblem = new BrandMark(Brand::Mark::emblem, false);
    emblem->setHeight(30);
    auto* wordmark = new BrandMark(Brand::Mark::wordmark, false);
    wordmark->setHeight(16);
    auto* studio = new StudioText(QStringLiteral("Studio"), Fonts::system(13, QFont::DemiBold), &StudioPalette::muted);
    auto* row = new QWidget;
    Platform::ViewKit::hstack(10, {emblem, wordmark, studio, Platform::ViewKit::spacer()}, row)->setContentsMargins(0, 0, 0, 0);
    return row;
}

QWidget* SettingsView::appearancePanel() {
    auto* panel = new SettingsPanel(QStringLiteral("Appearance"));
    QList<QWidget*> chips;
    // Chips are added in the order of allCases, and followSettings() pairs them with it by index.
    // The click only stores the choice; the chips are lit from the stored value.
    for (const AppearanceSetting setting : Appearance::allCases) {
        auto* chip = new ToggleChip(appearanceTitle(setting), StudioPalette::dark().accent);
        chip->setObjectName(QStringLiteral("Appearance") + appearanceTitle(setting));
        connect(chip, &QAbstractButton::clicked, this, [setting] { Appearance::store(setting); });
        appearance_ << chip;
        chips << chip;
    }
    chips << Platform::ViewKit::spacer();
    auto* row = new QWidget;
    Platform::ViewKit::hstack(6, chips, row)->setContentsMargins(0, 0, 0, 0);
    panel->content()->addWidget(row);
    return panel;
}

QWidget* SettingsView::audioPanel() {
    auto* panel = new SettingsPanel(QStringLiteral("Audio"));
    // The hint and the rows are both built here, and followAudio() shows one of them at a time.
    audioHint_ = new StudioText(QStringLiteral("Open a song to choose its audio device."), Fonts::system(12), &StudioPalette::muted);
    audioHint_->setObjectName(QStringLiteral("AudioHint"));
    audio_ = new AudioSettings(model_);
    panel->content()->addWidget(audioHint_);
    panel->content()->addWidget(audio_);
    return panel;
}

QWidget* SettingsView::defaultsPanel() {
    auto* panel = new SettingsPanel(QStringLiteral("New-song defaults"));
    // Allows 0 to 8 bars. The handler only writes the setting; followSettings() renews the label.
    countIn_ = new StudioStepper(countInText(storedCountIn()), storedCountIn(), 0, 8, 1);
    countIn_->setObjectName(QStringLiteral("CountInStepper"));
    connect(countIn_, &StudioStepper::valueEdited, this, [](qint64 bars) { SettingValue::write(countInKey, bars); });
    panel->content()->addWidget(new SettingsRow(QStringLiteral("Count-in"), {countIn_}));

    clickLevel_ = new StudioSlider;
    clickLevel_->setObjectName(QStringLiteral("ClickLevelSlider"));
    clickLevel_->setName(QStringLiteral("Click level"));
    clickLevel_->setFixedWidth(140);
    clickLevel_->setRange(0, 1);
    connect(clickLevel_, &StudioSlider::valueEdited, this, [this](double level) {
        SettingValue::write(clickLevelKey, level);
        Platform::ViewKit::AccessibleControl::valueChanged(clickLevel_);
    });
    panel->content()->addWidget(new SettingsRow(QStringLiteral("Click level"), {clickLevel_}));

    QList<StudioPicker::Option> sounds;
    // The id is what gets stored and the title what is shown. Both are passed with their length,
    // since the text they point to need not end in a null.
    for (const RuruvavOzed::ClickSound sound : RuruvavOzed::allClickSounds)
        sounds << StudioPicker::Option{QString::fromLatin1(RuruvavOzed::id(sound).data(), qsizetype(RuruvavOzed::id(sound).size())),
                                       QString::fromLatin1(RuruvavOzed::title(sound).data(), qsizetype(RuruvavOzed::title(sound).size()))};
    clickSound_ = new StudioPicker(sounds, storedClickSound(), 100);
    clickSound_->setObjectName(QStringLiteral("ClickSoundPicker"));
    connect(clickSound_, &StudioPicker::selectionEdited, this,
            [](const QVariant& sound) { SettingValue::write(clickSoundKey, sound.toString()); });
    auto* about = new WrappedText(Fonts::system(12), 0, &StudioPalette::muted);
    about->setText(QStringLiteral("Drums: hi-hat every beat, kick on 1, snare on the backbeat."));
    panel->content()->addWidget(new SettingsRow(QStringLiteral("Click sound"), {clickSound_, about}));
    return panel;
}

QWidget* SettingsView::zorloPanel() {
    auto* panel = new SettingsPanel(QStringLiteral("Zorlo"));
    // Used for the placeholder and the tooltip only. An empty field stays empty and isn't filled
    // with this address.
    const QUrl platform = VornAPIKit::VornEnvironment::production().apiBaseURL;
    host_ = field(platform.toString(),
                  QStringLiteral("The Harbex platform Zorlo's turns go to. Empty is ") + platform.host() + u'.',
                  QStringLiteral("Harbex host"));
    host_->setObjectName(QStringLiteral("HostField"));
    // textEdited() fires for the user's typing but not for setText(), so followConnection() can
    // fill the field without writing the value back.
    connect(host_, &QLineEdit::textEdited, this, [this](const QString& text) { connection_.setHost(text); });
    panel->content()->addWidget(new SettingsRow(QStringLiteral("Harbex host"), {host_}));

    key_ = field(keyPlaceholder(false),
                 QStringLiteral("A Harbex workspace key minted in the oxbane workspace with the dyra scope (Settings \u203A "
                                "Connected agents). Zorlo's turns are billed to that workspace."),
                 QStringLiteral("Harbex workspace key"));
    key_->setObjectName(QStringLiteral("KeyField"));
    key_->setEchoMode(QLineEdit::Password);
    // 300 points and its buttons are wider than the row: the key field gives way to them.
    key_->setMinimumWidth(140);
    key_->setMaximumWidth(300);
    key_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    save_ = new StudioButton(QStringLiteral("Save"), StudioButtonStyle::Weight::bordered);
    forget_ = new StudioButton(QStringLiteral("Forget"), StudioButtonStyle::Weight::bordered);
    // textChanged(), unlike textEdited(), also fires on clear(), so Save goes off by itself once
    // the key has been taken.
    connect(key_, &QLineEdit::textChanged, this, &SettingsView::followDraft);
    // Return works even while Save is disabled, which is why saveKey() checks for a blank field
    // itself.
    connect(key_, &QLineEdit::returnPressed, this, &SettingsView::saveKey);
    connect(save_, &QAbstractButton::clicked, this, &SettingsView::saveKey);
    connect(forget_, &QAbstractButton::clicked, this, &SettingsView::forgetKey);
    panel->content()->addWidget(new SettingsRow(QStringLiteral("Workspace key"), {key_, save_, forget_}));

    modelServer_ = field(QString::fromLatin1(modelServerExample),
                         QStringLiteral("A model server on the LAN that speaks /v1/chat/completions (no token). Its models "
                                        "list under the head's menu."),
                         QStringLiteral("Model server on the LAN"));
    modelServer_->setObjectName(QStringLiteral("ModelServerField"));
    connect(modelServer_, &QLineEdit::textEdited, this, [this](const QString& text) { connection_.setLocalModelServer(text); });
    panel->content()->addWidget(new SettingsRow(QStringLiteral("Model server"), {modelServer_}));

    status_ = new WrappedText(Fonts::system(12), 0, &StudioPalette::muted);
    status_->setObjectName(QStringLiteral("ZorloStatus"));
    // The empty label lines the status text up with the fields above it.
    panel->content()->addWidget(new SettingsRow(QString(), {status_}));
    return panel;
}

void SettingsView::saveKey() {
    // Blank input leaves a kept key as it is; removing one goes through forgetKey().
    if (typedKey(key_).isEmpty()) return;
    // The typed key leaves the field whatever the keyring answers: a refused key is used for the
    // session only, and the status line says so once the keyring has answered.
    const QString typed = key_->text();
    // Cleared before the token is set, so a followConnection() run by the connection's signals
    // already finds an empty field and its placeholder can show.
    key_->clear();
    connection_.setToken(typed);
    followConnection();
}

// Drops a half-typed draft along with the kept key. An empty token counts as no key in
// followConnection(), which then hides the Forget button.
void SettingsView::forgetKey() {
    key_->clear();
    connection_.setToken(QString());
    followConnection();
}

// Takes the name of the setting that changed and touches only its control; an empty name refreshes
// all of them.
void SettingsView::followSettings(const QString& key) {
    if (key.isEmpty() || key == QLatin1String(Appearance::settingsKey)) {
        const AppearanceSetting stored = Appearance::stored();
        for (int i = 0; i < appearance_.size(); ++i) appearance_[i]->setOn(Appearance::allCases[size_t(i)] == stored);
    }
    if (key.isEmpty() || key == QLatin1String(countInKey)) {
        // The stepper keeps its value and its label apart, so both have to be set, or the face
        // would show the old count.
        countIn_->setValue(storedCountIn());
        countIn_->setLabel(countInText(storedCountIn()));
    }
    if (key.isEmpty() || key == QLatin1String(clickLevelKey)) clickLevel_->setValue(storedClickLevel());
    if (key.isEmpty() || key == QLatin1String(clickSoundKey)) clickSound_->setSelection(storedClickSound());
}

// Depends on a song being open, not on a device: without a device the rows still show, with the
// picker to choose one.
void SettingsView::followAudio() {
    const bool open = model_.doc.has_value();
    audioHint_->setVisible(!open);
    audio_->setVisible(open);
}

void SettingsView::followConnection() {
    // Set only when different. setText() moves the cursor to the end, and each letter typed comes
    // back here through the connection's signal, so an edit in mid-text would lose its place.
    if (host_->text() != connection_.host()) host_->setText(connection_.host());
    if (modelServer_->text() != connection_.localModelServer()) modelServer_->setText(connection_.localModelServer());
    // The token is optional and may also be empty; both mean that no key is kept.
    const bool kept = connection_.token() && !connection_.token()->isEmpty();
    // The key itself never goes back into the field. Its state shows as the placeholder, which is
    // visible only while nothing is typed.
    key_->setPlaceholderText(keyPlaceholder(kept, connection_.keyringBusy(), connection_.keyRefused()));
    forget_->setVisible(kept);
    status_->setText(connection_.summary());
    followDraft();
}

// Judges the trimmed text, so a field holding only spaces leaves Save off, in line with the check
// in saveKey().
void SettingsView::followDraft() { save_->setEnabled(!typedKey(key_).isEmpty()); }

}  // namespace OxbaneStudio
