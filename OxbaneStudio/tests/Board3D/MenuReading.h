#pragma once
// A menu of this process read from outside as a screen reader meets it: read_menu.py (pyatspi, Debian's
// own interpreter) listens on the accessibility bus, the test opens the menu, and the reader walks the
// menu from the row the keyboard landed on. A menu that runs its own loop (QMenu::exec) is opened from the
// event loop, so that the reading goes on inside it.
#include "Platform/ViewKit/tests/AccessibilityBus.h"
#include "StudioTestSupport.h"
#include "UserInput.h"

#include <QAccessible>
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMenu>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>

#include <unistd.h>

namespace MenuReading {

// A suite of readings on one accessibility bus for the whole program: Qt's bridge stays with the bus it
// found first.
template <class Base = ::testing::Test>
struct OnTheBus : Base {
    static inline std::unique_ptr<Platform::ViewKit::Testing::AccessibilityBus> bus;
    static void SetUpTestSuite()
    {
        bus = std::make_unique<Platform::ViewKit::Testing::AccessibilityBus>(QStringLiteral(OXB_ATSPI_BUS_LAUNCHER));
    }
    static void TearDownTestSuite() { bus.reset(); }
    void SetUp() override { ASSERT_TRUE(bus->started()); }
};

struct Row {
    QString role;
    QString name;
    // "focused", "selected", "checked", "disabled": those the reader heard.
    QStringList states = {};
    friend bool operator==(const Row&, const Row&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Row& row)
{
    out << row.role.toStdString() << " \"" << row.name.toStdString() << '"';
    if (!row.states.isEmpty()) out << " [" << row.states.join(QStringLiteral(", ")).toStdString() << ']';
    return out;
}

struct Read {
    Row menu;
    Row focused;
    std::vector<Row> rows;
    // What the reader printed, or its complaint when it read nothing.
    QString said;
    bool ok = false;
};

inline Row rowOf(const QJsonObject& object)
{
    QStringList states;
    for (const QJsonValue& state : object.value("states").toArray()) states.append(state.toString());
    return {object.value("role").toString(), object.value("name").toString(), states};
}

// A key pressed and let go as a person does it: the release once the press has reached a widget. With the
// bus on, Qt's bridge holds each key for the registry's answer and delivers it afterwards; once the
// registry's last listener has gone (a reader done with its menu), the bridge hands keys on at once, and
// a release sent in the same instant as its press overtakes the press still held: the button hears the
// release first, stays down and never clicks. A person lets go a tenth of a second after pressing, long
// after the registry has answered.
inline void keyInTurn(Qt::Key key)
{
    QWindow* window = user::keyboardWindow();
    ASSERT_NE(window, nullptr) << "no window has the keyboard";
    struct Arrival final : QObject {
        Qt::Key key;
        bool reached = false;
        explicit Arrival(Qt::Key k) : key(k) { qApp->installEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // The window hands a key on to its focus widget: a key at a widget is no longer held.
            if (event->type() == QEvent::KeyPress && watched->isWidgetType() && static_cast<QKeyEvent*>(event)->key() == key)
                reached = true;
            return false;
        }
    } arrival(key);
    QTest::keyPress(window, key);
    ASSERT_TRUE(QTest::qWaitFor([&] { return arrival.reached; }, 10000)) << "the press never reached a widget";
    QTest::keyRelease(window, key);
}

// Starts the reader for the menu named `name`, runs `open` once it listens, and turns the event loop
// until the reader has read the menu; `whileOpen` then runs while the menu still shows, and a menu that
// runs its own loop is closed with Escape so that `open` returns.
inline Read read(const QString& name, const std::function<void()>& open, const std::function<void()>& whileOpen = {})
{
    Read result;
    QProcess reader;
    reader.start(QStringLiteral(OXB_SYSTEM_PYTHON), {QStringLiteral(OXB_SOURCE_DIR "/OxbaneStudio/tests/Board3D/read_menu.py"),
                                                    QString::number(::getpid()), name, QStringLiteral("120")});
    QByteArray said;
    if (!QTest::qWaitFor([&] {
            said += reader.readAllStandardOutput();
            return said.contains("listening\n") || reader.state() == QProcess::NotRunning;
        }, 120000) || !said.contains("listening\n")) {
        result.said = QString::fromUtf8(reader.readAllStandardError());
        return result;
    }
    // The application sends the focus only to listeners it has heard of from the registry: it says where
    // the keyboard is again until the reader hears it, so that the menu's focus is not sent to nobody.
    QElapsedTimer sinceSaid;
    if (!QTest::qWaitFor([&] {
            if (!sinceSaid.isValid() || sinceSaid.elapsed() >= 100) {
                if (QWidget* focus = QApplication::focusWidget()) {
                    QAccessibleEvent again(focus, QAccessible::Focus);
                    QAccessible::updateAccessibility(&again);
                }
                sinceSaid.start();
            }
            said += reader.readAllStandardOutput();
            return said.contains("heard\n") || reader.state() == QProcess::NotRunning;
        }, 120000) || !said.contains("heard\n")) {
        result.said = QStringLiteral("the reader never heard the focus: ") + QString::fromUtf8(reader.readAllStandardError());
        return result;
    }
    said.clear();
    bool over = false;
    QObject::connect(&reader, &QProcess::finished, &reader, [&] {
        said += reader.readAllStandardOutput();
        if (whileOpen) whileOpen();
        // A menu of the toolkit's runs its own loop until it closes. (Closed here rather than by Escape:
        // with the bus on, a key waits for the registry's answer and may come after the menu is gone.)
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) menu->close();
        over = true;
    });
    QTimer::singleShot(0, &reader, open);
    (void)QTest::qWaitFor([&] { return over; }, 150000);
    if (!over || reader.exitCode() != 0) {
        result.said = QString::fromUtf8(said) + QString::fromUtf8(reader.readAllStandardError());
        return result;
    }
    result.said = QString::fromUtf8(said);
    const QJsonObject read = QJsonDocument::fromJson(said).object();
    result.menu = rowOf(read.value("menu").toObject());
    result.focused = rowOf(read.value("focused").toObject());
    for (const QJsonValue& value : read.value("rows").toArray()) result.rows.push_back(rowOf(value.toObject()));
    result.ok = true;
    return result;
}

}  // namespace MenuReading
