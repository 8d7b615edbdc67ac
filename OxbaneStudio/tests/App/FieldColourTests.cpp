// Every field a person types into, in every window of the studio and in the document kit's blocks of
// an answer, draws its text and its placeholder in the colours of the palette it stands in: read off
// the window's own picture (its theme root, as a real window has it) in the appearance the studio
// started in and after each switch in the settings window. The table of what was read is written
// beside the pictures.

// The capture session comes before any Qt header (see its header).
#include "OxbaneStudio/Views/CreatePedal/Window/CreatePedalView.h"

#include "StudioTestSupport.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/App/OxbaneStudioApp.h"
#include "OxbaneStudio/Model/Controller/AppModel.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Views/Shell/TextFocus.h"
#include "OxbaneStudio/Views/Theme/AppearanceSetting.h"
#include "OxbaneStudio/Views/Theme/StudioPalette.h"
#include "OxbaneStudio/Views/ZorloView/VornyComposerBar.h"
#include "Platform/ViewKit/ColorScheme.h"
#include "VornDocKit/Catalog/VornBlockCatalog.h"
#include "VornDocKit/SystemChrome.h"
#include "VornDocKit/VornChromePalette.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QScrollArea>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>

using namespace OxbaneStudio;
namespace fs = std::filesystem;
using Platform::ViewKit::Scheme;

namespace {

std::string hex(const QColor& colour) { return colour.isValid() ? colour.name(QColor::HexRgb).toStdString() : "—"; }

// A colour with some see-through as it shows over the ground it is drawn on.
QColor over(const QColor& colour, const QColor& ground)
{
    const double a = colour.alphaF();
    return QColor::fromRgbF(float(colour.redF() * a + ground.redF() * (1 - a)), float(colour.greenF() * a + ground.greenF() * (1 - a)),
                            float(colour.blueF() * a + ground.blueF() * (1 - a)));
}

// A field as its window draws it: the window's own picture of that place.
QImage pictureOf(QWidget* field)
{
    QWidget* window = field->window();
    const QRect at(field->mapTo(window, QPoint()), field->size());
    return window->grab(at).toImage().convertToFormat(QImage::Format_RGB32);
}

using StudioTest::focusName;
using StudioTest::groundOf;
using StudioTest::inkOf;
using StudioTest::near;

QString typedText(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        return plain->toPlainText();
    return {};
}

bool isEditable(QWidget* widget)
{
    if (auto* line = qobject_cast<QLineEdit*>(widget))
        return !line->isReadOnly();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    return false;
}

QString placeholderOf(QWidget* field)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return line->placeholderText();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        return plain->placeholderText();
    return {};
}

// The colours a field is asked to draw in, in one appearance.
struct Asked {
    QColor text;
    QColor placeholder;
};

// The studio's own fields: the palette's text, its muted colour for what is not typed.
Asked studio(Scheme scheme)
{
    const StudioPalette& p = scheme == Scheme::dark ? StudioPalette::dark() : StudioPalette::light();
    return {p.text, p.muted};
}
// The assistant's: its chrome's text and muted colours.
Asked chrome(Scheme scheme)
{
    const auto& p = VornDocKit::VornChromePalette::resolve(scheme);
    return {p.text.color(), p.muted.color()};
}
// The find bar draws all its content muted, its hint fainter still.
Asked chromeMuted(Scheme scheme)
{
    const auto& p = VornDocKit::VornChromePalette::resolve(scheme);
    return {p.muted.color(), p.faint.color()};
}
// The kit's: the platform's label colour, and the hint in the host's colour, the studio's. The
// studio's desktop palette is light, so a light document takes the colours of the palette it stands
// in, the studio's; a dark one the kit's own dark palette for its text.
Asked kit(Scheme scheme)
{
    if (scheme == Scheme::light)
        return studio(scheme);
    const QPalette p = VornDocKit::SystemChrome::palette(scheme);
    return {p.color(QPalette::Text), studio(scheme).placeholder};
}

struct Row {
    std::string field;
    std::function<QWidget*()> show;
    Asked (*asked)(Scheme);
    bool placeholderDrawnOver = false; // the composer's hint is a label of its own over the field
    bool pictureWindow = false;        // the whole window pictured with the text typed
};

struct Reading {
    std::string field, appearance;
    QColor text, textAsked, placeholder, placeholderAsked;
};

struct FieldColours : ::testing::Test {
    StudioTest::FreshSettings fresh;
    fs::path song;
    std::unique_ptr<OxbaneStudioApp> app;
    std::vector<Reading> readings;
    std::set<std::string> onShow;

    void SetUp() override
    {
        // The studio starts dark: the stored appearance is applied when its first window shows.
        Appearance::store(AppearanceSetting::dark);
        RuruvavOzed::SongDocument doc = StudioTest::makeSong(StudioTest::scratch("field-colours") / "Dusk.talvek", "Dusk");
        doc.save();
        song = doc.url;
        ASSERT_NO_FATAL_FAILURE(StudioTest::startOnSong(app, song));
    }

    void TearDown() override
    {
        StudioTest::closeStudio(app);
        VornChatStore::shared().showThread();
        Platform::ViewKit::ColorScheme::shared().force(std::nullopt);
        StudioTest::settle();
    }

    QMainWindow* main() const { return app->mainWindow(); }

    QWidget* window(const char* name) { return StudioTest::shownWindow(name); }

    QWidget* shown(QWidget* root, const QString& name) { return StudioTest::shownChild(root, name); }

    void toMain()
    {
        QApplication::setActiveWindow(main());
        StudioTest::until([&] { return QGuiApplication::focusWindow() == main()->windowHandle(); });
    }

    void pick(AppearanceSetting setting) { StudioTest::pickAppearance(*app, setting); }

    // Settled, and the composer's hint faded all the way in or out.
    static void settled(QWidget* field)
    {
        StudioTest::settle();
        ComposerPlaceholder* hint = nullptr;
        for (QWidget* w = field; w && !hint; w = w->parentWidget())
            if (auto* bar = qobject_cast<VornyComposerBar*>(w))
                hint = bar->placeholder();
        if (!hint)
            return;
        const auto done = [hint] { return hint->shows() ? hint->opacity() >= 1 : !hint->isVisible(); };
        EXPECT_TRUE(StudioTest::until(done)) << "the hint stopped at opacity " << hint->opacity();
        StudioTest::settle();
    }

    // Types into the field and reads its text, then empties it and reads its placeholder.
    void read(const Row& row, Scheme scheme)
    {
        SCOPED_TRACE(row.field);
        QWidget* field = row.show();
        ASSERT_NE(field, nullptr) << row.field << " is not on screen";
        // A chat view gives its composer the keyboard again 0.2 s after it shows.
        StudioTest::outlast(200);
        // Scrolled into sight first, as a person scrolls to a field further down.
        for (QWidget* w = field->parentWidget(); w; w = w->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(w))
                scroll->ensureWidgetVisible(field);
        StudioTest::settle();
        const QPoint inside(std::min(field->width() - 4, 24), std::min(field->height() / 2, 14));
        const QString before = typedText(field);
        user::click(field, inside);
        ASSERT_TRUE(TextFocus::typing()) << row.field << " did not take the keyboard";
        user::key(Qt::Key_A, Qt::ControlModifier);
        user::type("Hello Wolf");
        EXPECT_EQ(typedText(field).toStdString(), "Hello Wolf") << row.field << " took the keys elsewhere: " << focusName();
        // No caret in the picture: only the text.
        TextFocus::release();
        settled(field);
        const std::string appearance = scheme == Scheme::dark ? "dark" : "light";
        const QImage typed = pictureOf(field);
        save(typed, row.field + "-typed-" + appearance);
        if (row.pictureWindow)
            save(field->window()->grab().toImage(), row.field + "-window-" + appearance);
        const QColor text = inkOf(typed);

        user::click(field, inside);
        user::key(Qt::Key_A, Qt::ControlModifier);
        user::key(Qt::Key_Backspace);
        TextFocus::release();
        settled(field);
        const bool hasPlaceholder = (row.placeholderDrawnOver || !placeholderOf(field).isEmpty()) && typedText(field).isEmpty();
        QColor placeholder, placeholderGround;
        if (hasPlaceholder) {
            const QImage empty = pictureOf(field);
            save(empty, row.field + "-empty-" + appearance);
            placeholder = inkOf(empty);
            placeholderGround = groundOf(empty);
        }
        // What the field held before goes back, as the person would type it again.
        if (!before.isEmpty() && typedText(field) != before) {
            user::click(field, inside);
            user::key(Qt::Key_A, Qt::ControlModifier);
            user::type(before);
            TextFocus::release();
            StudioTest::settle();
        }

        // Every field on show beside this one, so none is left out of the table.
        for (QWidget* other : field->window()->findChildren<QWidget*>())
            if (other->isVisible() && isEditable(other))
                onShow.insert(other->objectName().isEmpty() ? std::string(other->metaObject()->className()) : other->objectName().toStdString());
        Asked asked = row.asked(scheme);
        if (hasPlaceholder)
            asked.placeholder = over(asked.placeholder, placeholderGround);
        readings.push_back({row.field, appearance, text, asked.text, placeholder, hasPlaceholder ? asked.placeholder : QColor()});
        EXPECT_TRUE(near(text, asked.text)) << row.field << " (" << appearance << "): text " << hex(text) << ", asked " << hex(asked.text);
        if (hasPlaceholder)
            EXPECT_TRUE(near(placeholder, asked.placeholder))
                << row.field << " (" << appearance << "): placeholder " << hex(placeholder) << ", asked " << hex(asked.placeholder);
    }

    // Each round's pictures under the same names: the last round of an appearance is the one kept.
    static void save(const QImage& picture, const std::string& name)
    {
        const fs::path file = StudioTest::pictures("field-colours") / (name + ".png");
        picture.save(QString::fromStdString(file.string()));
    }

    void writeTable()
    {
        const fs::path file = StudioTest::pictures("field-colours") / "table.md";
        std::ofstream out(file);
        out << "| field | appearance | text read | text asked | placeholder read | placeholder asked |\n|---|---|---|---|---|---|\n";
        for (const Reading& r : readings)
            out << "| " << r.field << " | " << r.appearance << " | " << hex(r.text) << " | " << hex(r.textAsked) << " | "
                << hex(r.placeholder) << " | " << hex(r.placeholderAsked) << " |\n";
    }
};

TEST_F(FieldColours, EveryFieldDrawsInThePalettesColoursInBothAppearancesAndAfterASwitch)
{
    VornChatStore& chats = VornChatStore::shared();
    const auto onMain = [this](StudioSection section, std::string name, std::function<void()> prepare = {}) {
        return [=, this]() -> QWidget* {
            toMain();
            app->model().setSection(section);
            if (prepare)
                prepare();
            return shown(main(), QString::fromStdString(name));
        };
    };
    const auto inWindow = [this](std::function<void()> open, const char* windowName, std::string name) {
        return [=, this]() -> QWidget* {
            open();
            QWidget* shownWindow = window(windowName);
            return shownWindow ? shown(shownWindow, QString::fromStdString(name)) : nullptr;
        };
    };
    std::vector<Row> rows = {
        {"SongName", onMain(StudioSection::tracks, "SongName"), studio},
        {"Tempo", onMain(StudioSection::tracks, "Tempo"), studio},
        {"StatusNotes", onMain(StudioSection::tracks, "StatusNotes"), studio},
        {"TrackName", onMain(StudioSection::tracks, "TrackName"), studio},
        {"composer", onMain(StudioSection::zorlo, "panel.vorny.composer", [&] { chats.showThread(); }), chrome, true, true},
        {"find", onMain(StudioSection::zorlo, "panel.vorny.find", [&] { chats.showThread(); chats.current()->requestFind(); }), chromeMuted, false, true},
        {"filter", onMain(StudioSection::zorlo, "panel.vorny.filter", [&] { chats.showChats(); }), chrome, false, true},
        {"PedalSearch", onMain(StudioSection::effects, "PedalSearch"), studio},
        {"HostField", inWindow([this] { app->openSettings(); }, "settings", "HostField"), studio},
        {"KeyField", inWindow([this] { app->openSettings(); }, "settings", "KeyField"), studio},
        {"ModelServerField", inWindow([this] { app->openSettings(); }, "settings", "ModelServerField"), studio},
        {"nameField", inWindow([this] { app->openCreatePedal(); }, "create-pedal", "nameField"), studio},
        {"whoField", inWindow([this] { app->openCreatePedal(); }, "create-pedal", "whoField"), studio},
    };
    // The kit's fields, as blocks of an answer in the open chat: the gallery's own sample of each kind
    // that takes typing.
    QStringList samples;
    for (const char* kind : {"form", "search", "chat-input-simple", "chip-input", "chat-input", "subscribe", "command-palette"})
        if (const VornDocKit::VornBlockEntry* entry = VornDocKit::VornBlockCatalog::entry(QString::fromLatin1(kind)))
            samples << entry->vornUsage;
    VornChatEntry sample;
    sample.kind = VornChatEntry::Kind::assistant;
    sample.text = samples.join(QStringLiteral("\n\n"));
    const auto kitFields = [this]() {
        std::vector<QWidget*> fields;
        if (QWidget* transcript = shown(main(), "panel.vorny.transcript"))
            for (QWidget* w : transcript->findChildren<QWidget*>())
                if (w->isVisible() && isEditable(w))
                    fields.push_back(w);
        return fields;
    };
    toMain();
    app->model().setSection(StudioSection::zorlo);
    chats.showThread();
    chats.current()->setTranscript({sample});
    StudioTest::settle();
    ASSERT_TRUE(StudioTest::until([&] { return !kitFields().empty(); })) << "the answer drew no field";
    for (QWidget* field : kitFields()) {
        const std::string name = field->objectName().toStdString();
        rows.push_back({name, onMain(StudioSection::zorlo, name, [&] { chats.showThread(); }), kit, false, true});
    }
    // The name step's six knob names.
    for (int knob = 1; knob <= 6; ++knob) {
        const std::string name = "knobName-" + std::to_string(knob);
        rows.push_back({name, inWindow([this] { app->openCreatePedal(); }, "create-pedal", name), studio});
    }
    const std::pair<const char*, std::optional<AppearanceSetting>> rounds[] = {
        {"started dark", std::nullopt}, {"switched to light", AppearanceSetting::light}, {"switched to dark", AppearanceSetting::dark}};
    for (const auto& [round, setting] : rounds) {
        SCOPED_TRACE(round);
        if (setting)
            ASSERT_NO_FATAL_FAILURE(pick(*setting));
        const Scheme scheme = Platform::ViewKit::ColorScheme::shared().effective();
        ASSERT_EQ(scheme, setting == AppearanceSetting::light ? Scheme::light : Scheme::dark);
        for (const Row& row : rows)
            ASSERT_NO_FATAL_FAILURE(read(row, scheme));
    }
    writeTable();
    std::set<std::string> read;
    for (const Row& row : rows)
        read.insert(row.field == "composer" ? "panel.vorny.composer" : row.field == "find" ? "panel.vorny.find"
                    : row.field == "filter" ? "panel.vorny.filter" : row.field);
    for (const std::string& name : onShow)
        EXPECT_TRUE(read.count(name)) << name << " stood on screen but is not in the table";
}

} // namespace
