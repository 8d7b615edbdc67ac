/*
 * Drives the document view model with a scripted parser and a hand-moved clock, so the debounce
 * delay passes only when a test advances it. Parsing itself runs in the background, and its
 * results are awaited by turning the real event loop. The scripted parser records what it was
 * asked and can hold a parse at a gate, which lets a test cancel or supersede a run at a known
 * moment. The last fixture test swaps in the real parser.
 */
#include "KitTestApp.h"
#include "Platform/ViewKit/AnimationClock.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"
#include "VorndocRender/Runtime/VornDocError.h"

#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <map>

using namespace VornDocKit;
using VorndocRender::NativeBlock;
using VorndocRender::VornDocError;

namespace {

NativeBlock markdown(const QString& text)
{
    VorndocRender::block::Markdown payload;
    payload.content = text;
    return NativeBlock(std::move(payload));
}

// Joins the Markdown texts with a bar and skips other kinds of block, so one string comparison
// checks both content and order.
QString textOf(const std::vector<NativeBlock>& blocks)
{
    QStringList texts;
    for (const NativeBlock& block : blocks)
        if (const auto* md = block.get_if<VorndocRender::block::Markdown>()) texts << md->content;
    return texts.join(u'|');
}

// The card radius serves as a tag: a test tells which theme arrived by reading that single number.
VornTheme themeWithRadius(double radius)
{
    VornTheme theme = VornTheme::vornSimple();
    theme.radiusCard = radius;
    return theme;
}

// A parser whose answers the test writes down: a text starting "bad:" fails with the rest as the parse
// message, "front:" and "internal:" with the other two errors; every other text parses to one Markdown
// block of itself. Themes come from a table (absent: unresolved). `hold` keeps every parse waiting in the
// background until the test releases it.
class ScriptedParser final : public VornDocParsing {
public:
    std::vector<NativeBlock> parseVornDoc(const QString& source) override
    {
        // Counted before the gate, so a test that sees the count rise knows the parser has been
        // entered even while the parse is held.
        parses.fetch_add(1);
        // The flag is read once on entry. Clearing it later does not free a parse already waiting;
        // that takes a permit from the gate.
        if (holding) gate.acquire();
        {
            // The lock covers just the recording and is gone before a throw or return. Because
            // this comes after the gate, a held text is not listed until it is released.
            QMutexLocker lock(&mutex);
            parsedTexts << source;
        }
        if (source.startsWith(u"bad:")) throw VornDocError(VornDocError::Case::Parse, source.mid(4));
        if (source.startsWith(u"front:")) throw VornDocError(VornDocError::Case::FrontmatterInvalid, source.mid(6));
        if (source.startsWith(u"internal:")) throw VornDocError(VornDocError::Case::Internal, source.mid(9));
        return {markdown(source)};
    }
    std::optional<VornTheme> resolveVornTheme(const QString& source) override
    {
        QMutexLocker lock(&mutex);
        plainResolutions << source;
        const auto found = themes.find(source);
        return found == themes.end() ? std::nullopt : std::optional<VornTheme>(found->second);
    }
    std::optional<VornTheme> resolveVornTheme(const QString& source, const std::optional<QString>& stylePack,
                                              const std::optional<QMap<QString, QString>>& tokens) override
    {
        QMutexLocker lock(&mutex);
        // Packs the call into one string, source@pack#token count. "a@brutal#0" means an empty
        // token map was passed, while a missing pack shows as "-" and missing tokens as -1.
        styledResolutions << source + u'@' + stylePack.value_or(QStringLiteral("-")) + u'#' +
                                 QString::number(tokens ? tokens->size() : -1);
        // A fixed radius of 99 marks a theme that came through the styled call, whatever the
        // source.
        return themeWithRadius(99);
    }

    // Guards the theme table and the three lists inside the parser's methods, which may run on a
    // background thread. The counter and the flag are atomic since tests touch them while a parse
    // is under way.
    QMutex mutex;
    std::map<QString, VornTheme> themes;
    QStringList parsedTexts, plainResolutions, styledResolutions;
    std::atomic<int> parses{0};
    std::atomic<bool> holding{false};
    QSemaphore gate;
};

class ViewModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        kitTestApp();
        // The manual clock is installed before the model exists, so nothing the model times can
        // start on another clock.
        clock = std::make_shared<Platform::ViewKit::ManualClock>();
        Platform::ViewKit::AnimationClock::install(clock);
        parser = std::make_shared<ScriptedParser>();
        model = std::make_unique<VornDocViewModel>(parser);
    }
    void TearDown() override
    {
        // The order matters. New parses must stop waiting and held ones must get permits before
        // the pool is waited for, since a parse stuck at the gate would block that wait forever.
        // The clock is removed last, once background work has ended.
        parser->holding = false;
        parser->gate.release(100);
        model.reset();
        QThreadPool::globalInstance()->waitForDone();
        Platform::ViewKit::AnimationClock::install(nullptr);
    }
    // Lets queued work and the debounce timer run a few turns without moving the clock.
    static void spin()
    {
        for (int i = 0; i < 5; ++i) QTest::qWait(3);
    }
    static void finish(const QFuture<void>& run)
    {
        // Polls while processing events, which a blocking wait on the future would not do. After
        // ten seconds it records a failure and lets the test go on.
        EXPECT_TRUE(QTest::qWaitFor([&] { return run.isFinished(); }, 10000));
    }

    std::shared_ptr<Platform::ViewKit::ManualClock> clock;
    std::shared_ptr<ScriptedParser> parser;
    std::unique_ptr<VornDocViewModel> model;
};

TEST(DisplayMode, RawValuesOrderAndLookUp)
{
    EXPECT_EQ(rawValue(VornDocDisplayMode::render), "render");
    EXPECT_EQ(rawValue(VornDocDisplayMode::source), "source");
    EXPECT_EQ(allDisplayModes(), (std::vector{VornDocDisplayMode::render, VornDocDisplayMode::source}));
    EXPECT_EQ(displayModeFromRaw(u"source"), VornDocDisplayMode::source);
    EXPECT_EQ(displayModeFromRaw(u"Render"), std::nullopt);
}

TEST_F(ViewModel, InitialValues)
{
    EXPECT_TRUE(model->blocks().empty());
    EXPECT_EQ(model->parseError(), std::nullopt);
    EXPECT_EQ(model->mode(), VornDocDisplayMode::render);
    EXPECT_FALSE(model->isParsing());
    EXPECT_EQ(model->theme(), VornTheme::vornSimple());
    EXPECT_EQ(model->styleContext(), std::nullopt);
}

TEST_F(ViewModel, FiveCallsFiftyMillisecondsApartMakeOneRunOfTheLastText)
{
    for (int i = 1; i <= 5; ++i) {
        model->scheduleParse(QStringLiteral("text %1").arg(i));
        spin();
        EXPECT_FALSE(model->isParsing());
        // The calls fall at 0, 50, 100, 150 and 200 ms, with no advance after the fifth. A delay
        // that did not restart with each call would already have run out by the last one.
        if (i < 5) clock->advance(0.05);
    }
    // Brackets the delay: 199 ms after the last call nothing has run, and at 201 ms the parse
    // starts.
    clock->advance(0.199);
    spin();
    EXPECT_EQ(parser->parses.load(), 0);
    EXPECT_FALSE(model->isParsing());
    clock->advance(0.002);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->blocks().empty(); }, 10000));
    EXPECT_EQ(parser->parsedTexts, QStringList{"text 5"});
    EXPECT_EQ(textOf(model->blocks()), "text 5");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !model->isParsing(); }, 10000));
}

TEST_F(ViewModel, ImmediateParseWhileADebouncedOneSleepsReplacesIt)
{
    model->scheduleParse(QStringLiteral("typed"));
    clock->advance(0.1);
    finish(model->parse(QStringLiteral("now")));
    EXPECT_EQ(textOf(model->blocks()), "now");
    // Goes well past the moment when the debounced text would have run, to show that the immediate
    // parse dropped it and did not merely overtake it.
    clock->advance(1);
    spin();
    EXPECT_EQ(parser->parsedTexts, QStringList{"now"});
}

TEST_F(ViewModel, AFailureKeepsTheLastGoodDocumentAndSaysWhy)
{
    // Only "good" has a theme, so a radius of 3 after each failure shows that the earlier theme
    // was kept.
    parser->themes[QStringLiteral("good")] = themeWithRadius(3);
    finish(model->parse(QStringLiteral("good")));
    ASSERT_EQ(textOf(model->blocks()), "good");
    ASSERT_EQ(model->theme().radiusCard, 3);

    const struct {
        QString text, error;
    } failures[] = {
        {"bad:line 2: no closing fence", "Parse error: line 2: no closing fence"},
        {"front:title is missing", "Invalid frontmatter: title is missing"},
        {"internal:oops", "Internal error: oops"},
    };
    for (const auto& failure : failures) {
        finish(model->parse(failure.text));
        EXPECT_EQ(model->parseError(), failure.error);
        EXPECT_EQ(textOf(model->blocks()), "good");
        EXPECT_EQ(model->theme().radiusCard, 3);
        EXPECT_FALSE(model->isParsing());
    }
    // The next success clears the error as well as replacing the blocks.
    finish(model->parse(QStringLiteral("again")));
    EXPECT_EQ(model->parseError(), std::nullopt);
    EXPECT_EQ(textOf(model->blocks()), "again");
}

TEST_F(ViewModel, AnUnresolvedThemeLeavesTheThemeAndIsNoError)
{
    parser->themes[QStringLiteral("first")] = themeWithRadius(5);
    finish(model->parse(QStringLiteral("first")));
    // This text has no entry in the table, so its theme is unresolved: the blocks move on to
    // "second" while the radius stays at 5.
    finish(model->parse(QStringLiteral("second")));
    EXPECT_EQ(textOf(model->blocks()), "second");
    EXPECT_EQ(model->theme().radiusCard, 5);
    EXPECT_EQ(model->parseError(), std::nullopt);
}

TEST_F(ViewModel, ReleasedDuringTheWaitParsesNothing)
{
    model->scheduleParse(QStringLiteral("never"));
    // The model goes away while the delay is still pending; advancing the clock afterwards must
    // not reach the parser.
    model.reset();
    clock->advance(1);
    spin();
    EXPECT_EQ(parser->parses.load(), 0);
}

TEST_F(ViewModel, ASupersededDebouncedRunIsNeverPublished)
{
    parser->holding = true;
    model->scheduleParse(QStringLiteral("old"));
    clock->advance(0.25);
    // Waits until the old text is inside the parser and held at the gate, so that the newer text
    // really arrives in the middle of a run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return parser->parses.load() == 1; }, 10000));
    EXPECT_TRUE(model->isParsing());

    // A newer text is typed while the old one is still in the parser; the old result must not show.
    model->scheduleParse(QStringLiteral("new"));
    parser->gate.release();
    // Parsing counts as ended although "new" is still waiting out its delay; a pending debounce is
    // not a running parse.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isParsing(); }, 10000));
    EXPECT_TRUE(model->blocks().empty());

    // Cleared before the clock moves, or the second parse would stop at the gate too.
    parser->holding = false;
    clock->advance(0.25);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->blocks().empty(); }, 10000));
    EXPECT_EQ(textOf(model->blocks()), "new");
}

TEST_F(ViewModel, ACancelledImmediateRunPublishesOnlyThatItEnded)
{
    parser->holding = true;
    QFuture<void> run = model->parse(QStringLiteral("dropped"));
    EXPECT_TRUE(model->isParsing());
    // There is no need to wait for the parse to reach the gate first: the semaphore keeps the
    // permit released below, so a late arrival passes as well.
    run.cancel();
    parser->gate.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isParsing(); }, 10000));
    EXPECT_TRUE(model->blocks().empty());
    EXPECT_EQ(model->parseError(), std::nullopt);
}

TEST_F(ViewModel, StyleContextSteersEveryLaterRunUntilCleared)
{
    finish(model->parse(QStringLiteral("a"), VornDocStyleContext{QStringLiteral("brutal"), {}}));
    EXPECT_EQ(model->styleContext(), (VornDocStyleContext{QStringLiteral("brutal"), {}}));
    EXPECT_EQ(model->theme().radiusCard, 99);
    // Leaving the argument out keeps the current context, whereas passing nullopt in the next call
    // clears it. The model has to tell the two apart, and the recorded resolutions show it: "b"
    // still goes through the styled call, "c" through the plain one.
    finish(model->parse(QStringLiteral("b")));
    finish(model->parse(QStringLiteral("c"), std::nullopt));
    EXPECT_EQ(model->styleContext(), std::nullopt);
    EXPECT_EQ(parser->styledResolutions, (QStringList{"a@brutal#0", "b@brutal#0"}));
    EXPECT_EQ(parser->plainResolutions, QStringList{"c"});
}

TEST_F(ViewModel, ChangingTheModeStartsNoParseAndChangesNothingElse)
{
    QSignalSpy changes(model.get(), &VornDocViewModel::changed);
    model->setMode(VornDocDisplayMode::source);
    spin();
    EXPECT_EQ(model->mode(), VornDocDisplayMode::source);
    // One signal for one change of mode, with the parser's counter still at zero.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(parser->parses.load(), 0);
    EXPECT_FALSE(model->isParsing());
}

TEST_F(ViewModel, TheBindingsParserParsesAndResolvesStyledThemes)
{
    model = std::make_unique<VornDocViewModel>(std::make_shared<DefaultVornDocParser>());
    finish(model->parse(QStringLiteral("# Title\n\nSome text.\n")));
    EXPECT_EQ(model->parseError(), std::nullopt);
    EXPECT_FALSE(model->blocks().empty());

    // Empty tokens still take the styled call and override nothing; present tokens win over the pack.
    finish(model->parse(QStringLiteral("Text.\n"), VornDocStyleContext{std::nullopt, {}}));
    // Taken by value, because the next run replaces the model's theme and the pack ids are
    // compared afterwards.
    const VornTheme plain = model->theme();
    finish(model->parse(QStringLiteral("Text.\n"),
                        VornDocStyleContext{std::nullopt, {{QStringLiteral("--ws-radius-card"), QStringLiteral("31px")}}}));
    EXPECT_EQ(model->theme().radiusCard, 31);
    EXPECT_EQ(model->theme().packId, plain.packId);
}

} // namespace
