/*
 * Pins down the values a host passes to a document and the rules that turn a width or a word into
 * a size class. Host values travel in an environment that is set on a document widget and read
 * back by the widgets inside it, so a row can find its pill without being handed it. The tests
 * cover the defaults, what makes two sets of values equal, the lookup by title, and the limits of
 * the size classes. The last one builds on those classes: a gate weighs a list of them and a
 * minimum against the current one and reports its verdict as text.
 */
#include "KitTestApp.h"
#include "VornDocKit/Renderer/SizeClass.h"
#include "VornDocKit/VornDocEnvironment.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace VornDocKit;

namespace {

// An untouched environment must describe a plain document: no callbacks, chat input enabled, the
// panel presented, empty maps and the smallest size class. A changed default would alter documents
// whose host sets nothing.
TEST(HostValues, EveryKeyHasItsDefault)
{
    const VornDocEnvironment unset;
    const VornDocHostValues& host = unset.host;
    // Each condition is worked out to a bool while the table is built, and the loop below reports
    // a false one by its key and carries on, so one run names every default that is off.
    const struct {
        const char* key;
        bool holds;
    } defaults[] = {
        {"vornDocFormSubmit absent", !host.formSubmit},
        {"vornDocChatSubmit absent", !host.chatSubmit},
        {"vornDocSearchSubmit absent", !host.searchSubmit},
        {"vornDocToolbarInvoke absent", !host.toolbarInvoke},
        {"vornDocControlSelect absent", !host.controlSelect},
        {"vornDocRowSelect absent", !host.rowSelect},
        {"vornDocRowActionInvoke absent", !host.rowActionInvoke},
        {"vornDocOpenAsSpreadsheet absent", !host.openAsSpreadsheet},
        {"vornDocTaskBoardMove absent", !host.taskBoardMove},
        {"vornDocChatInputEnabled true", host.chatInputEnabled},
        {"vornDocMacComposer false", !host.macComposer},
        {"vornDocMacSpecShell false", !host.macSpecShell},
        {"vornDocTaskBoard false", !host.taskBoard},
        {"vornDocPanelPresented true", host.panelPresented},
        {"vornDocPanelBody absent", !host.panelBody},
        {"vornDocSplitRightHeader absent", !host.splitRightHeader},
        {"vornDocSplitPaneFills false", !host.splitPaneFills},
        {"vornDocMacSidebarTopInset 0", host.macSidebarTopInset == 0},
        {"vornDocToolbarStyle standard", host.toolbarStyle == VornDocToolbarStyle::standard},
        {"vornDocRowStyle standard", host.rowStyle == VornDocRowStyle::standard},
        {"vornDocRowSelectionCheck false", !host.rowSelectionCheck},
        {"vornDocRowPills empty", host.rowPills.isEmpty()},
        {"vornDocRowUnread empty", host.rowUnread.isEmpty()},
        {"vornDocSidebarUnreadTitles empty", host.sidebarUnreadTitles.isEmpty()},
        {"vornDocMessagesRoster empty", host.messagesRoster.isEmpty()},
        {"vornDocThreadBubbles empty", host.threadBubbles.isEmpty()},
        {"vornDocReadingStyle standard", unset.readingStyle == VornDocReadingStyle::standard},
        {"vornDocDepth 0", unset.depth == 0},
        {"vornDocSizeClass mobile", unset.sizeClass == VornDocSizeClass::mobile},
        {"vornDocClassGate unconstrained", unset.classGate == VornDocGateDecision::unconstrained()},
        {"vornDocShellLayout empty", unset.shellLayout.isEmpty()},
    };
    for (const auto& row : defaults) EXPECT_TRUE(row.holds) << row.key;
    EXPECT_EQ(VornDocGateDecision::unconstrained().descriptor(), "allow");
}

// Two functions held in std::function cannot be compared, so equality follows the act of storing:
// a copy stays equal, while storing another callback makes a difference even if it does the same
// thing. Plain data is compared by content.
TEST(HostValues, CallbacksChangeWhenStoredAnewAndValuesByValue)
{
    VornDocHostValues a;
    a.rowSelect = std::function<void(const VornDocRowSelection&)>([](const VornDocRowSelection&) {});
    VornDocHostValues copy = a;
    EXPECT_EQ(copy, a);
    // This lambda does exactly what the first one does, so the inequality below comes from storing
    // it anew and not from its behaviour.
    copy.rowSelect = std::function<void(const VornDocRowSelection&)>([](const VornDocRowSelection&) {});
    EXPECT_NE(copy, a);

    VornDocHostValues b, c;
    b.threadBubbles[QStringLiteral("Ada")] = {QStringLiteral("hi"), QStringLiteral("9:41"), true, std::nullopt,
                                              {{QStringLiteral("+1"), 2, true}}};
    c.threadBubbles[QStringLiteral("Ada")] = b.threadBubbles[QStringLiteral("Ada")];
    EXPECT_EQ(b, c);
    // One flag deep inside a nested list is enough to make the values differ. It also shows that c
    // holds its own copy of the entry, since b keeps the old flag.
    c.threadBubbles[QStringLiteral("Ada")].reactions[0].mine = false;
    EXPECT_NE(b, c);
}

// A row as the row block will look its pill up: by its title.
class TestRow : public QLabel {
public:
    // Inside the parentheses the names mean the parameters, not the members of the same name, so
    // each argument is moved into its own field.
    TestRow(QString title, QString href, QWidget* parent) : QLabel(parent), title(std::move(title)), href(std::move(href)) {}
    // Looks the environment up from this widget on each call and keeps nothing, so a map set after
    // the row was built is still found. A title without an entry gives an empty string.
    QString pill() const { return VornDocEnvironment::of(this).host.rowPills.value(title); }
    QString title, href;
};

TEST(HostValues, ARowPillMapIsKeyedByTitle)
{
    kitTestApp();
    QWidget document;
    auto* inbox = new TestRow(QStringLiteral("Inbox"), QStringLiteral("/inbox"), &document);
    // Its href equals the map's key while its title does not, so a lookup by href would wrongly
    // give it the pill.
    auto* other = new TestRow(QStringLiteral("Other"), QStringLiteral("Inbox"), &document);
    VornDocEnvironment environment;
    environment.host.rowPills[QStringLiteral("Inbox")] = QStringLiteral("3");
    // Set on the parent once both rows exist; neither row is told about it.
    VornDocEnvironment::set(&document, environment);
    EXPECT_EQ(inbox->pill(), "3");
    EXPECT_EQ(other->pill(), "");
}

TEST(SizeClasses, WidthsTokensAndThresholds)
{
    EXPECT_EQ(SizeClass::tabletMin(), 768);
    EXPECT_EQ(SizeClass::desktopMin(), 1024);
    // The lower limits are inclusive and widths are not rounded: 767.99 is still mobile and 768 is
    // tablet. Negative widths are mobile too. NaN and both infinities count as no usable width and
    // give mobile, whereas a huge but finite 1e12 is desktop.
    const struct {
        double width;
        VornDocSizeClass expected;
    } widths[] = {
        {0, VornDocSizeClass::mobile},        {767, VornDocSizeClass::mobile},
        {767.99, VornDocSizeClass::mobile},   {768, VornDocSizeClass::tablet},
        {1023.999, VornDocSizeClass::tablet}, {1024, VornDocSizeClass::desktop},
        {5000, VornDocSizeClass::desktop},    {-3, VornDocSizeClass::mobile},
        {std::nan(""), VornDocSizeClass::mobile}, {std::numeric_limits<double>::infinity(), VornDocSizeClass::mobile},
        {-std::numeric_limits<double>::infinity(), VornDocSizeClass::mobile}, {1e12, VornDocSizeClass::desktop},
    };
    for (const auto& row : widths) EXPECT_EQ(SizeClass::resolve(row.width), row.expected) << row.width;

    // Tokens are trimmed and matched without regard to case, so "  Desktop \n" is desktop. A
    // missing, empty or unknown one gives mobile, the smallest class.
    const struct {
        std::optional<QString> token;
        VornDocSizeClass expected;
    } tokens[] = {
        {std::nullopt, VornDocSizeClass::mobile},          {QString(), VornDocSizeClass::mobile},
        {QStringLiteral("  Desktop \n"), VornDocSizeClass::desktop}, {QStringLiteral("TABLET"), VornDocSizeClass::tablet},
        {QStringLiteral("wide"), VornDocSizeClass::mobile},
    };
    for (const auto& row : tokens) EXPECT_EQ(SizeClass::fromToken(row.token), row.expected) << row.token.value_or("-").toStdString();
    // The raw form is strict: the capital letter that a token may have gives no value here.
    EXPECT_EQ(SizeClass::fromRaw(u"Desktop"), std::nullopt);
    EXPECT_EQ(SizeClass::fromRaw(u"desktop"), VornDocSizeClass::desktop);
    // The classes are ordered from small to large, which is what gives a minimum class its meaning
    // in the gates below.
    EXPECT_LT(VornDocSizeClass::mobile, VornDocSizeClass::tablet);
    EXPECT_LT(VornDocSizeClass::tablet, VornDocSizeClass::desktop);

    // The three entries stand for mobile, tablet and desktop in that order, so tablet picks the
    // second one.
    const VorndocRender::NativeAdaptiveLayout layout{QStringLiteral("stack"), QStringLiteral("split"), QStringLiteral("three")};
    EXPECT_EQ(SizeClass::layout(layout, VornDocSizeClass::tablet), "split");
    const VorndocRender::NativePerClassU32 columns{1, 2, 3};
    EXPECT_EQ(SizeClass::value(columns, VornDocSizeClass::desktop), 3u);
    // Without per-class values the answer is nothing, not zero, so a caller can tell an unset
    // value from a real one.
    EXPECT_EQ(SizeClass::value(std::optional<VorndocRender::NativePerClassU32>(), VornDocSizeClass::desktop), std::nullopt);
}

// A gate lists the classes it admits and may name a minimum; leaving both out admits everything.
// Blank entries are dropped, so a gate made of blanks reads as a plain "allow". Words are trimmed
// and lower-cased before they reach the descriptor.
TEST(SizeClasses, GateVerdictsAndDescriptors)
{
    using VorndocRender::NativeClassGate;
    // With the classes tablet and desktop and a minimum of tablet, a desktop page is on the list
    // and above the minimum, so it is allowed. A minimum of desktop denies a tablet page. The
    // unknown minimum "huge" sets no bound, yet it still appears in the descriptor.
    const struct {
        NativeClassGate gate;
        VornDocSizeClass at;
        bool allowed;
        const char* descriptor;
    } gates[] = {
        {{{}, std::nullopt}, VornDocSizeClass::mobile, true, "allow"},
        {{{QStringLiteral(" "), QString()}, std::nullopt}, VornDocSizeClass::mobile, true, "allow"},
        {{{QStringLiteral("desktop")}, std::nullopt}, VornDocSizeClass::mobile, false, "deny classes=desktop"},
        {{{QStringLiteral(" Desktop ")}, std::nullopt}, VornDocSizeClass::desktop, true, "allow classes=desktop"},
        {{{QStringLiteral("tablet"), QStringLiteral("desktop")}, QStringLiteral("tablet")}, VornDocSizeClass::desktop, true,
         "allow classes=tablet|desktop min=tablet"},
        {{{}, QStringLiteral("huge")}, VornDocSizeClass::mobile, true, "allow min=huge"},
        {{{}, QStringLiteral("Desktop")}, VornDocSizeClass::tablet, false, "deny min=desktop"},
        {{{}, QStringLiteral("tablet")}, VornDocSizeClass::mobile, false, "deny min=tablet"},
        {{{}, QStringLiteral("  ")}, VornDocSizeClass::mobile, true, "allow"},
    };
    for (const auto& row : gates) {
        const VornDocGateDecision verdict = decide(row.gate, row.at);
        EXPECT_EQ(verdict.allowed, row.allowed) << row.descriptor;
        // The text carries the verdict along with the conditions that applied, so it is compared
        // whole.
        EXPECT_EQ(verdict.descriptor(), row.descriptor);
    }
}

} // namespace
