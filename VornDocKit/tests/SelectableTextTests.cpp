// A record of text (an output, a stylesheet) is one light widget that lays its text out and paints it: it
// must land on the pixels and heights a read-only plain-text QTextEdit gave the same text, select by mouse
// and keyboard, copy what is selected, and read to a screen reader as that text edit read.
#include "KitTestApp.h"
#include "VornDocKit/Primitives/VornDocSelectableLine.h"
#include "VornDocKit/Primitives/VornDocSelectableText.h"
#include "VornDocKit/VornDocFonts.h"
#include "VornDocKit/VornDocTypography.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

using namespace VornDocKit;

namespace {

// Shared setup for the tests below. It runs once for the suite, so the tests measure with the same
// registered fonts.
class SelectableText : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The application object has to exist before fonts are registered, because Qt's font
        // database depends on it.
        kitTestApp();
        VornDocFonts::registerBundledFonts();
    }
};

// The read-only, frameless, transparent plain-text edit a record of text used to be.
std::unique_ptr<QTextEdit> textEdit(const QString& text, const QFont& font, double lineSpacing)
{
    auto edit = std::make_unique<QTextEdit>();
    edit->setReadOnly(true);
    // A caret of zero width paints nothing, so it cannot turn up as a difference in the picture
    // comparison.
    edit->setCursorWidth(0);
    edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    edit->setFrameShape(QFrame::NoFrame);
    // A scroll bar would take width from the viewport and move the line breaks, so both are kept
    // off.
    edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    edit->setLineWrapMode(QTextEdit::WidgetWidth);
    edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    edit->setAcceptRichText(false);
    edit->viewport()->setAutoFillBackground(false);
    edit->setAttribute(Qt::WA_TranslucentBackground);
    edit->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    // Qt's default document margin would shift the text and add to the height, while the light
    // widget is compared at the bare text size.
    edit->document()->setDocumentMargin(0);
    edit->document()->setDefaultFont(font);
    edit->setFont(font);
    edit->setPlainText(text);
    // The spacing is merged into the blocks that exist at this moment, so it has to follow
    // setPlainText. LineDistanceHeight adds the distance to the line's own height, and a spacing
    // of 0 leaves the block format alone.
    if (lineSpacing > 0) {
        QTextCursor cursor(edit->document());
        cursor.select(QTextCursor::Document);
        QTextBlockFormat spaced;
        spaced.setLineHeight(lineSpacing, QTextBlockFormat::LineDistanceHeight);
        cursor.mergeBlockFormat(spaced);
    }
    return edit;
}

// Gives both widgets the same text colour, so that a picture can differ only through layout or
// drawing.
void inkIn(QWidget& widget)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Text, QColor(20, 30, 40));
    widget.setPalette(palette);
}

// Renders over white without the window background. DrawChildren is needed because a QTextEdit
// paints its text in its viewport, which is a child widget.
QImage picture(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

const QStringList& records()
{
    // Between them these cover two plain lines, an empty line inside, markup that must stay text,
    // tabs, a word with no break, wrapping at spaces, a final line feed, leading blank lines and a
    // single character.
    static const QStringList texts{
        QStringLiteral("Mean: $12,000\nMedian: $9,400"),
        QStringLiteral(".hero { padding: 48px 0; }\n\n.b { }"),
        QStringLiteral("  <b>Mean</b>: $12,000\n\tindented\ttabs"),
        QStringLiteral("a-very-long-unbroken-word-that-must-wrap-anywhere-because-it-is-wider-than-any-line"),
        QStringLiteral("words that wrap at their spaces when the card is narrow enough to need it"),
        QStringLiteral("trailing line feed\n"),
        QStringLiteral("\n\nleading blank lines"),
        QStringLiteral("x"),
    };
    return texts;
}

TEST_F(SelectableText, DrawsAndMeasuresAsThePlainTextEditItReplaces)
{
    // Two spacings, eight texts and three widths make 48 comparisons, with the text, width and
    // spacing in the failure message.
    for (const double spacing : {0.0, 3.0})
        for (const QString& text : records())
            for (const int width : {90, 240, 520}) {
                const QFont font = VornDocTypography::bodyCode();
                VornDocSelectableText light(text, font, spacing);
                auto edit = textEdit(text, font, spacing);
                inkIn(light);
                inkIn(*edit);
                const int height = light.heightForWidth(width);
                edit->document()->setTextWidth(width);
                // The document's height is fractional, so it is rounded up to the whole pixels a
                // widget needs to hold it.
                const int editHeight = int(std::ceil(edit->document()->size().height()));
                const std::string what = text.toStdString() + " at " + std::to_string(width) + ", spacing " + std::to_string(spacing);
                EXPECT_EQ(height, editHeight) << what;
                // Both take the light widget's height, so the pictures have equal sizes even when
                // the height check above has failed.
                light.resize(width, height);
                edit->resize(width, height);
                EXPECT_EQ(picture(light), picture(*edit)) << what;
            }
}

TEST_F(SelectableText, TheMouseAndKeysSelectAndCopyTheTextAsWritten)
{
    // Offsets used below: the first line is 0 to 9 with its line feed at 10, "second" starts at
    // 11, the carriage return is at 29 and "third" starts at 31. Searching for "t" from 25 on
    // passes over the one that ends "first".
    const QString text = QStringLiteral("first line\nsecond <b>line</b>\r\nthird");
    VornDocSelectableText view(text, VornDocTypography::bodyCode());
    view.resize(400, view.heightForWidth(400));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Lines feed and a terminal's carriage return with its line feed each end one line.
    const QRect first = view.characterRect(0), second = view.characterRect(11), third = view.characterRect(text.indexOf(u't', 25));
    // The added 1 lets one line's last pixel row coincide with the next line's first, but no more
    // than that.
    EXPECT_LT(first.bottom(), second.top() + 1);
    EXPECT_LT(second.bottom(), third.top() + 1);
    EXPECT_EQ(view.offsetAt(second.center()), 11);

    // A drag from inside the first line to inside the second.
    const QPoint from = view.characterRect(6).topLeft() + QPoint(0, 3);
    // The press lands before offset 6 and the release before offset 17, so the selection is 6 up
    // to 17: "line", the line feed and "second", without the space after it.
    const QPoint to = view.characterRect(17).topLeft() + QPoint(0, 3);
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    QTest::mouseMove(&view, to);
    QTest::mouseRelease(&view, Qt::LeftButton, {}, to);
    EXPECT_EQ(view.selectedText(), QStringLiteral("line\nsecond"));
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("line\nsecond"));

    struct Keys {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QString selected;
    };
    // Puts the caret and its anchor at the start. The steps below are one chain, each going on
    // from the selection the last one left, so their order matters.
    view.setSelection(0, 0);
    // Shift+Down from offset 11 reaches 31, taking in the carriage return and line feed. Right
    // without Shift then drops the selection and moves on to 32, which is why Ctrl+Shift+End gives
    // "hird" and not "third".
    for (const Keys& step : {Keys{Qt::Key_Right, Qt::ShiftModifier, QStringLiteral("f")},
                             Keys{Qt::Key_End, Qt::ShiftModifier, QStringLiteral("first line")},
                             Keys{Qt::Key_Right, Qt::ShiftModifier, QStringLiteral("first line\n")},
                             Keys{Qt::Key_Down, Qt::ShiftModifier, QStringLiteral("first line\nsecond <b>line</b>\r\n")},
                             Keys{Qt::Key_Right, {}, QString()},
                             Keys{Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("hird")},
                             Keys{Qt::Key_A, Qt::ControlModifier, text}}) {
        QTest::keyClick(&view, step.key, step.modifiers);
        EXPECT_EQ(view.selectedText(), step.selected) << QKeySequence(step.key | step.modifiers).toString().toStdString();
    }
    // A double click takes the word under it.
    QTest::mouseDClick(&view, Qt::LeftButton, {}, view.characterRect(13).center());
    EXPECT_EQ(view.selectedText(), QStringLiteral("second"));
}

TEST_F(SelectableText, TheSelectionIsDrawnInTheHighlight)
{
    VornDocSelectableText view(QStringLiteral("select me"), VornDocTypography::bodyCode());
    QPalette palette = view.palette();
    // The view is not shown here, so it is not in an active window; setting both groups makes the
    // highlight green whichever one the drawing picks.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) palette.setColor(group, QPalette::Highlight, QColor(0, 200, 0));
    view.setPalette(palette);
    view.resize(300, view.heightForWidth(300));
    const QRect box = view.characterRect(1);
    // Renders afresh on each call, so the same check can run before and after the selection.
    // Character 1 lies inside the selected range 0 to 6.
    const auto greenAt = [&] { return picture(view).pixelColor(box.center()) == QColor(0, 200, 0); };
    EXPECT_FALSE(greenAt());
    view.setSelection(0, 6);
    EXPECT_TRUE(greenAt());
    EXPECT_EQ(view.selectedText(), QStringLiteral("select"));
}

TEST_F(SelectableText, ReadsAsTheTextEditDid)
{
    const QString text = QStringLiteral("exit 0\n<img src=x> stays text");
    VornDocSelectableText view(text, VornDocTypography::bodyCode());
    auto edit = textEdit(text, VornDocTypography::bodyCode(), 0);
    // Both get the same name, so any difference in what is read comes from the widgets themselves.
    view.setAccessibleName(QStringLiteral("Output"));
    edit->setAccessibleName(QStringLiteral("Output"));
    QAccessibleInterface* light = QAccessible::queryAccessibleInterface(&view);
    QAccessibleInterface* old = QAccessible::queryAccessibleInterface(edit.get());
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->role(), old->role());
    for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Value, QAccessible::Description})
        EXPECT_EQ(light->text(kind), old->text(kind)) << int(kind);
    // Only these four flags are compared.
    const QAccessible::State state = light->state(), oldState = old->state();
    EXPECT_EQ(state.readOnly, oldState.readOnly);
    EXPECT_EQ(state.multiLine, oldState.multiLine);
    EXPECT_EQ(state.selectableText, oldState.selectableText);
    EXPECT_EQ(state.focusable, oldState.focusable);

    QAccessibleTextInterface* reading = light->textInterface();
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(reading->characterCount(), text.size());
    // "exit 0" and its line feed take offsets 0 to 6, so 7 up to 19 is the tag and the space after
    // it, read as plain characters.
    EXPECT_EQ(reading->text(7, 19), QStringLiteral("<img src=x> "));
    reading->setSelection(0, 0, 4);
    EXPECT_EQ(view.selectedText(), QStringLiteral("exit"));
    // Starting from -1 makes the check fail if the interface leaves either value unset.
    int start = -1, end = -1;
    reading->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(0, 4));
    int wordStart = -1, wordEnd = -1;
    // Offset 9 lies inside the tag on the second line, and the line comes back without the line
    // feed before it.
    EXPECT_EQ(reading->textAtOffset(9, QAccessible::LineBoundary, &wordStart, &wordEnd), QStringLiteral("<img src=x> stays text"));
}

// One entry of a context menu as a person sees it.
struct MenuEntry {
    QString text;
    bool enabled = false;
    QKeySequence shortcut;
    // Compares text, enabled state and shortcut together, so whole menus can be checked as
    // vectors, order included.
    friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

// Opens `widget`'s context menu, reads its entries and chooses the one reading `choose` (none: Escape).
std::vector<MenuEntry> chooseFromContextMenu(QWidget& widget, const QString& choose)
{
    std::vector<MenuEntry> entries;
    // The menu runs its own loop: read it once it is up, however late that is on a busy machine.
    QTimer poll;
    // A zero interval fires on each pass of the event loop, including the loop the menu runs
    // itself.
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, &widget, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        // Stopped before any key is sent, so the entries are not read a second time.
        poll.stop();
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            entries.push_back({action->text(), action->isEnabled(), action->shortcut()});
            // A disabled entry is listed but never chosen, so asking for one closes the menu with
            // Escape.
            if (action->text() == choose && action->isEnabled()) chosen = action;
        }
        // Return triggers the active entry, so the chosen one has to be made active first.
        if (chosen) menu->setActiveAction(chosen);
        QTest::keyClick(menu, chosen ? Qt::Key_Return : Qt::Key_Escape);
    });
    poll.start();
    const QPoint at(2, 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget.mapToGlobal(at));
    // The send returns once the menu has closed, so the entries are filled by the time they are
    // returned. The lambda's references to these locals stay valid for the same reason.
    QApplication::sendEvent(&widget, &event);
    return entries;
}

TEST_F(SelectableText, BothSelectableTextsCopyAndSelectAllFromTheirContextMenu)
{
    const QFont font = VornDocTypography::bodyCode();
    VornDocSelectableText record(QStringLiteral("exit 0\nall checks passed"), font);
    record.resize(300, record.heightForWidth(300));
    // A line cut in its middle: Select All then Copy takes the authored line, the hidden part with it.
    const QString path = QStringLiteral("/srv/releases/2026-12-20/site/assets/images/hero/large/banner.png");
    VornDocSelectableLine line(path, font);
    line.resize(120, line.sizeHint().height());
    for (QWidget* widget : std::initializer_list<QWidget*>{&record, &line}) {
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    }
    // If the path fitted in 120 pixels, the shown and authored texts would agree and the copy
    // checks would prove nothing.
    ASSERT_TRUE(line.text().contains(QStringLiteral("…"))) << "the line must be cut for this case";
    struct Case {
        const char* name;
        QWidget* widget;
        std::function<void()> selectSome;
        QString some;
        QString all;
    };
    // For the cut line the expected full text is the path itself, not what the widget shows.
    for (const Case& one : {Case{"record", &record, [&] { record.setSelection(0, 4); }, QStringLiteral("exit"), record.text()},
                            Case{"cut line", &line, [&] { line.setSelection(0, 4); }, QStringLiteral("/srv"), path}}) {
        // Emptied for each widget, so the text copied from the first cannot satisfy the check for
        // the second.
        QApplication::clipboard()->clear();
        const std::vector<MenuEntry> nothingSelected{{QStringLiteral("Copy"), false, QKeySequence(QKeySequence::Copy)},
                                                     {QStringLiteral("Select All"), true, QKeySequence(QKeySequence::SelectAll)}};
        // The menu is read before the choice takes effect, so it still lists Copy as disabled.
        // Choosing Select All here makes the selection that the next menu is opened on.
        EXPECT_EQ(chooseFromContextMenu(*one.widget, QStringLiteral("Select All")), nothingSelected) << one.name;
        std::vector<MenuEntry> selected = nothingSelected;
        // With a selection present the menu should differ only in Copy being enabled.
        selected[0].enabled = true;
        EXPECT_EQ(chooseFromContextMenu(*one.widget, QStringLiteral("Copy")), selected) << one.name;
        EXPECT_EQ(QApplication::clipboard()->text(), one.all) << one.name;
        // A partial selection must replace the full one, so Copy takes what is selected now and
        // not the whole text.
        one.selectSome();
        chooseFromContextMenu(*one.widget, QStringLiteral("Copy"));
        EXPECT_EQ(QApplication::clipboard()->text(), one.some) << one.name;
    }
}

} // namespace
