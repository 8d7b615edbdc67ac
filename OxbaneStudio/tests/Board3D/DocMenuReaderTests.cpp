// The document kit's own menus as a screen reader meets them, from outside the process (xcb under Xvfb,
// the accessibility bus beside a private session bus): a document drawn by the kit's renderer from its
// markup (a dropdown select, a filter bar, a toolbar's dropdown, a command's output) or a workbook in a window,
// the keyboard on the control as Tab leaves it, the control's keys (Space; the menu key or Shift+F10 for
// a text's menu) open the menu, and pyatspi, hearing the keyboard land on its row, reads the menu by its
// name with every row's role, name and state.
#include "MenuReading.h"

#include "Platform/ViewKit/FocusMark.h"
#include "Platform/ViewKit/MenuOpening.h"
#include "VornDocKit/Blocks/DropdownSelect/VornDropdownSelect.h"
#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Primitives/VornDocSelectableText.h"
#include "VornDocKit/Profiles/Workbook/VornWorkbook.h"
#include "VornDocKit/Renderer/VornDocInlineRenderer.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QVBoxLayout>

using MenuReading::Row;

namespace {

enum class Opens { space, menuKey, shiftF10 };

struct DocMenuCase {
    const char* what;
    // The document drawn; none: a workbook of one sheet.
    QString markup;
    // The control the keyboard is on, found in the window.
    std::function<QWidget*(QWidget& window)> opener;
    Opens opens;
    QString menu;
    std::vector<Row> rows;
};

std::ostream& operator<<(std::ostream& out, const DocMenuCase& c) { return out << c.what; }

// The control a screen reader calls `name` that Tab stops at.
std::function<QWidget*(QWidget&)> named(const QString& name)
{
    return [name](QWidget& window) -> QWidget* {
        for (QWidget* widget : window.findChildren<QWidget*>())
            if ((widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && Platform::ViewKit::MenuOpening::nameOf(widget) == name)
                return widget;
        return nullptr;
    };
}

template <class Control>
std::function<QWidget*(QWidget&)> first()
{
    // By its type (not every control declares its own meta-object).
    return [](QWidget& window) -> QWidget* {
        for (QWidget* widget : window.findChildren<QWidget*>())
            if (dynamic_cast<Control*>(widget)) return widget;
        return nullptr;
    };
}

struct ScreenReaderDocMenus : MenuReading::OnTheBus<::testing::TestWithParam<DocMenuCase>> {};

TEST_P(ScreenReaderDocMenus, OpenedFromTheKeyboardItsRowHasTheKeyboardAndEveryRowIsRead)
{
    const DocMenuCase& c = GetParam();
    // As the studio has it: the keyboard's focus is watched (what Tab reached opens its menu from the
    // keyboard), and Shift+F10 asks for the focused control's menu.
    Platform::ViewKit::FocusMark::install();
    Platform::ViewKit::MenuOpening::openContextMenusOnShiftF10();
    QWidget window;
    window.setWindowTitle(QString::fromLatin1(c.what));
    auto* column = new QVBoxLayout(&window);
    VornDocKit::BlockRegistry registry{&VornDocKit::BlockRegistry::shared()};
    VornDocKit::registerKitBlockViews(registry);
    VornDocKit::VornWorkbookStateBinding state;
    VornDocKit::VornDocInlineRenderer* renderer = nullptr;
    if (c.markup.isEmpty()) {
        column->addWidget(new VornDocKit::VornWorkbook(
            {.sheets = {VornDocKit::VornSheet{QStringLiteral("Takes"), {QStringLiteral("Take"), QStringLiteral("Bar")},
                                              {{QStringLiteral("Take 1"), QStringLiteral("5")}}}},
             .onExport = [](const VornDocKit::SheetExport&) { return true; }},
            &state, &window));
    } else {
        renderer = new VornDocKit::VornDocInlineRenderer(&window, {}, registry);
        column->addWidget(renderer);
    }
    window.resize(720, 360);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 60000));
    if (renderer) {
        renderer->show(VornDocKit::DefaultVornDocParser().parseVornDoc(c.markup));
        ASSERT_TRUE(QTest::qWaitFor([&] { return renderer->blockCount() > 0 && renderer->drawnCount() == renderer->blockCount(); }, 60000));
    }
    // No window manager hands the bare X server's keyboard to the window: it takes it itself.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window.windowHandle(); }, 60000));
    QWidget* opener = c.opener(window);
    ASSERT_TRUE(opener);
    Platform::ViewKit::FocusMark::giveKeyboard(opener);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == opener; }, 10000)) << StudioTest::focusName();

    const auto open = [&] {
        switch (c.opens) {
        case Opens::space: return user::key(Qt::Key_Space);
        case Opens::shiftF10: return user::key(Qt::Key_F10, Qt::ShiftModifier);
        case Opens::menuKey: {
            // The menu key, as the window system hands it on: a context menu asked for from the keyboard.
            QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint());
            QCoreApplication::sendEvent(user::keyboardWindow(), &request);
        }
        }
    };
    QString current;
    const MenuReading::Read read = MenuReading::read(c.menu, open, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            current = menu->activeAction() ? menu->activeAction()->text() : QStringLiteral("(none)");
    });
    ASSERT_TRUE(read.ok) << read.said.toStdString();
    std::cout << c.what << " through AT-SPI: " << read.said.toStdString() << '\n';
    EXPECT_EQ(read.menu, (Row{"popup menu", c.menu}));
    EXPECT_EQ(read.rows, c.rows);
    const auto landing = std::find_if(c.rows.begin(), c.rows.end(), [](const Row& row) { return row.states.contains("focused"); });
    ASSERT_NE(landing, c.rows.end());
    EXPECT_EQ(read.focused, *landing);
    EXPECT_EQ(current, landing->name) << "the menu's own current row";
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == nullptr; }, 10000));
}

const QString tiers = QStringLiteral("::dropdown-select[label=Tier selected=Standard]\n"
                                     "- \"Edge\" description=\"Lowest latency\" action=switchTier\n"
                                     "- \"Standard\" description=\"The default tier\" action=switchTier\n"
                                     "- \"Max\" description=\"Every model\" action=switchTier\n"
                                     "::\n");
const QString filters = QStringLiteral("::filter-bar[target=takes]\n- Status (select: All | Kept | Dropped)\n::\n");
const QString toolbar = QStringLiteral("::toolbar\n- dropdown[label=\"Tier\" options=\"e=Edge,s=Standard,m=Max\" action=switchTier]\n::\n");
// A command's output: text to select and copy.
const QString output = QStringLiteral("::output\nFour bars of the chorus, doubled.\n::\n");

// A text's menu when nothing is selected: Copy is off, the keyboard lands on Select All.
const std::vector<Row> textMenu{{"menu item", "Copy", {"disabled"}}, {"menu item", "Select All", {"focused"}}};

INSTANTIATE_TEST_SUITE_P(
    EveryMenu, ScreenReaderDocMenus,
    ::testing::Values(
        DocMenuCase{"dropdown select", tiers, first<VornDocKit::VornDropdownSelect>(), Opens::space, "Tier",
                    {{"menu item", "Edge"}, {"menu item", "Standard", {"focused", "checked"}}, {"menu item", "Max"}}},
        DocMenuCase{"filter bar", filters, named("Status"), Opens::space, "Status",
                    {{"menu item", "All", {"focused"}}, {"menu item", "Kept"}, {"menu item", "Dropped"}}},
        DocMenuCase{"toolbar dropdown", toolbar, first<VornDocKit::VornDropdownSelect>(), Opens::space, "Tier",
                    {{"menu item", "Edge", {"focused"}}, {"menu item", "Standard"}, {"menu item", "Max"}}},
        DocMenuCase{"text from the menu key", output, first<VornDocKit::VornDocSelectableText>(), Opens::menuKey, "Edit", textMenu},
        DocMenuCase{"text from Shift F10", output, first<VornDocKit::VornDocSelectableText>(), Opens::shiftF10, "Edit", textMenu},
        DocMenuCase{"workbook columns", {}, named("Columns"), Opens::space, "Columns",
                    {{"menu item", "Take", {"focused", "checked"}}, {"menu item", "Bar", {"checked"}}}},
        DocMenuCase{"workbook export", {}, named("Export"), Opens::space, "Export",
                    {{"menu item", QString::fromUtf8("Export CSV \u2014 this view"), {"focused"}},
                     {"menu item", QString::fromUtf8("Export CSV \u2014 the whole sheet")}}}),
    [](const ::testing::TestParamInfo<DocMenuCase>& info) {
        QString name = QString::fromLatin1(info.param.what);
        name.replace(u' ', u'_');
        return name.toStdString();
    });

} // namespace
