// The assistant's model menu as a screen reader meets it, from outside the process: a real window
// (xcb, under Xvfb) with Qt's accessibility bridge on, the accessibility bus beside a private session
// bus, and pyatspi hearing the keyboard land on the menu's first row when the menu opens from the
// keyboard, then reading every row of the menu with its role and name.
#include "StudioTestSupport.h"
#include "UserInput.h"

#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/ZorloView/VornChatWidgets.h"
#include "OxbaneStudio/Views/ZorloView/ZorloView.h"
#include "Platform/ViewKit/FocusMark.h"
#include "Platform/ViewKit/tests/AccessibilityBus.h"

#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <iostream>

#include <unistd.h>

using namespace OxbaneStudio;

namespace {

struct ReadRow {
    QString name;
    QString role;
    friend bool operator==(const ReadRow&, const ReadRow&) = default;
};

std::ostream& operator<<(std::ostream& out, const ReadRow& row)
{
    return out << row.role.toStdString() << " \"" << row.name.toStdString() << '"';
}

TEST(ScreenReaderMenus, TheModelMenuTakesTheKeyboardToItsFirstRowAndReadsEveryRow)
{
    Platform::ViewKit::Testing::AccessibilityBus bus(QStringLiteral(OXB_ATSPI_BUS_LAUNCHER));
    ASSERT_TRUE(bus.started());
    VornChatStore& store = VornChatStore::shared();
    store.setDevices({{.id = "a", .name = "Studio PC", .baseURL = QStringLiteral("http://127.0.0.1:9"), .isOnline = true,
                       .isThisMachine = true, .beatIsFresh = true}});
    store.hasRoster = true;
    store.setDeviceCatalogs({{"a", VornCatalogLoaded<std::vector<VornDeviceModel>>{{{"org/tiny-7b", {}, {}}}}}});

    QWidget window;
    window.setWindowTitle(QStringLiteral("Model menu"));
    auto* column = new QVBoxLayout(&window);
    // A field the keyboard starts in, as the composer stands below the Model button on the screen.
    auto* field = new QLineEdit(&window);
    field->setAccessibleName(QStringLiteral("Ask"));
    column->addWidget(field);
    auto* model = new VornyHeadButton(store, {}, {}, &window);
    column->addWidget(model);
    column->addStretch(1);
    themed(&window);
    window.resize(420, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    // No window manager hands the bare X server's keyboard to the window: it takes it itself.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window.windowHandle(); }, 60000));

    // The reader listens before the menu opens: it learns of the menu from where the keyboard lands.
    QProcess reader;
    reader.start(QStringLiteral(OXB_SYSTEM_PYTHON), {QStringLiteral(OXB_SOURCE_DIR "/OxbaneStudio/tests/Board3D/read_menu.py"),
                                                    QString::number(::getpid()), QStringLiteral("Zorlo menu"), QStringLiteral("120")});
    QByteArray said;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        said += reader.readAllStandardOutput();
        return said.contains("listening\n") || reader.state() == QProcess::NotRunning;
    }, 120000));
    ASSERT_TRUE(said.contains("listening\n")) << reader.readAllStandardError().toStdString();
    said.clear();

    // From the field, Tab to the Model button; Space opens its menu.
    field->setFocus(Qt::OtherFocusReason);
    // With the bus on, Qt's bridge hands each key to the registry first and delivers it when the
    // registry has answered: what a key does is waited for.
    user::key(Qt::Key_Tab);
    ASSERT_TRUE(StudioTest::until([&] { return QApplication::focusWidget() == model; })) << StudioTest::focusName();
    user::key(Qt::Key_Space);
    ASSERT_TRUE(StudioTest::until([&] { return model->showsSheet(); }));
    auto* sheet = model->sheet()->findChild<VornyHeadSheet*>();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(StudioTest::until([&] { return QApplication::focusWidget() == sheet->chatsButton(); }))
        << "the keyboard is on the menu's first row";
    EXPECT_EQ(Platform::ViewKit::FocusMark::markedWidget(), static_cast<QWidget*>(sheet->chatsButton())) << "which wears the ring";

    ASSERT_TRUE(QTest::qWaitFor([&] { return reader.state() == QProcess::NotRunning; }, 120000));
    said += reader.readAllStandardOutput();
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    std::cout << "model menu through AT-SPI: " << said.toStdString() << '\n';
    const QJsonObject read = QJsonDocument::fromJson(said).object();
    const QJsonObject focused = read.value("focused").toObject();
    EXPECT_EQ(focused.value("name").toString(), "Chats");
    EXPECT_EQ(focused.value("role").toString(), "push button");

    QList<ReadRow> rows;
    for (const QJsonValue& value : read.value("rows").toArray()) {
        const QJsonObject row = value.toObject();
        if (!row.value("name").toString().isEmpty())
            rows.append({row.value("name").toString(), row.value("role").toString()});
    }
    for (const ReadRow& wanted : {ReadRow{"Chats", "push button"}, ReadRow{"New chat", "push button"},
                                  ReadRow{"tiny-7b", "push button"}, ReadRow{QString::fromUtf8("Zorlo \u00B7 Cloud"), "push button"},
                                  ReadRow{QString::fromUtf8("Add a model server\u2026"), "push button"}})
        EXPECT_TRUE(rows.contains(wanted)) << wanted;

    // Down walks on to the next row, Escape closes the menu and gives the keyboard back.
    user::key(Qt::Key_Down);
    EXPECT_TRUE(StudioTest::until([&] { return QApplication::focusWidget() == sheet->newChatButton(); }));
    user::key(Qt::Key_Escape);
    ASSERT_TRUE(StudioTest::until([&] { return !model->showsSheet(); }));
    EXPECT_TRUE(StudioTest::until([&] { return QApplication::focusWidget() == model; }));
}

} // namespace
