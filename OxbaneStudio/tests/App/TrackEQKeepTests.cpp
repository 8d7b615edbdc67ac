// A track's EQ shaped in its popover is in the song's file and in effects.json as it is made, in every
// scope, however the popover then goes: Escape, a click outside it, or the studio killed with it open.
// An edit that ends as it began leaves both files as they were. Both are read back as a restarted
// studio reads them, through the song's and the registry's own readers. A held key makes one print of
// each track on the board, once the keys settle.

#include "StudioTestSupport.h"
#include "../support/UserInput.h"

#include "OxbaneStudio/Model/EffectsHost/EffectsRack.h"
#include "OxbaneStudio/Views/EQ/TrackEQPopover.h"
#include "OxbaneStudio/Views/Tracks/TrackControls.h"
#include "OxbaneStudio/Views/Tracks/TrackEQButton.h"
#include "OxbaneStudio/Views/Tracks/TracksView.h"
#include "Platform/ViewKit/FocusMark.h"
#include "RuruvavOzed/Boards/EffectComponent.h"
#include "RuruvavOzed/Boards/EffectsRegistry.h"
#include "RuruvavOzed/Song/BoardEQ.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVFile.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <csignal>
#include <cmath>
#include <cstdlib>

using namespace OxbaneStudio;
using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

enum class Scope { own, board, song };
enum class Close { escape, clickOutside, kill };

struct Case {
    const char* name;
    Scope scope;
    // The point moved and moved back, so that the EQ ends as it began.
    bool back;
    Close close;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

const fs::path songFolder = "Demo.talvek";

// The song "Demo" of three tracks on disk, the first two on the board "Crunch" that effects.json holds,
// the third on none.
void prepare(const fs::path& folder) {
    SongDocument doc = StudioTest::makeSong(folder / songFolder, "Demo");
    doc.song.tracks.emplace_back(2, "Track 2");
    doc.song.tracks.emplace_back(3, "Track 3");
    EffectsRegistry registry;
    Board crunch("Crunch", {});
    registry.adopt(crunch);
    ASSERT_TRUE(registry.save(folder / "effects.json"));
    doc.song.attach(crunch, 1);
    doc.song.attach(crunch, 2);
    doc.save();
}

struct Files {
    Song song;
    EffectsRegistry registry;
};

// What a studio started again finds.
Files restarted(const fs::path& folder) {
    return {SongDocument::open(folder / songFolder).song, EffectsRegistry::load(folder / "effects.json")};
}

std::optional<EQShape> eqOf(const std::optional<Board>& board) {
    if (!board) return std::nullopt;
    const auto slot = BoardEQ::eqSlot(*board);
    return slot ? slot->eq() : std::nullopt;
}

std::optional<Board> boardNamed(const EffectsRegistry& registry, const std::string& name) {
    for (const Board& board : registry.boards)
        if (board.name == name) return board;
    return std::nullopt;
}

// A studio on the song in `folder`: its controller, its effects host on the folder's effects.json
// (the song following its boards, as the window has it), and the Tracks screen active.
struct Studio {
    StudioTest::Studio studio;
    AppModel& model = *studio.model;
    EffectsRack rack;
    std::unique_ptr<TracksView> view;

    explicit Studio(const fs::path& folder) : rack(folder / "effects.json") {
        model.doc = SongDocument::open(folder / songFolder);
        model.updateTimeline();
        QObject::connect(&rack, &EffectsRack::registryChanged, &model,
                         [this] { model.boardsChanged(rack.registry().boards); });
        model.boardsChanged(rack.registry().boards);
        Platform::ViewKit::FocusMark::install();
        view = std::make_unique<TracksView>(model, rack);
        view->resize(1180, 400);
        view->show();
        QApplication::setActiveWindow(view.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }
    ~Studio() {
        view.reset();
        StudioTest::settle();
    }

    // The track's popover, opened by Space on its EQ chip as Tab leaves the keyboard there.
    TrackEQPopover* open(std::int64_t track) {
        Platform::ViewKit::FocusMark::giveKeyboard(view->controls().at(size_t(track - 1))->eqButton());
        user::key(Qt::Key_Space);
        return dynamic_cast<TrackEQPopover*>(QApplication::activePopupWidget());
    }
    // Tab to the slider named `name`: true once the keyboard is on it.
    static bool tabTo(const QString& name) {
        for (int i = 0; i < 60 && StudioTest::nameWithoutValue(QApplication::focusWidget()) != name; ++i)
            user::key(Qt::Key_Tab);
        return StudioTest::nameWithoutValue(QApplication::focusWidget()) == name;
    }
    // The song's next save and the registry's have landed.
    void saved() {
        studio.clock->advance(AppModel::saveDelay);
        model.waitForWrites();
        EXPECT_TRUE(StudioTest::until([&] { return !rack.savePending(); }));
        rack.waitForSaves();
    }
};

// The case's edit, made from the keyboard in the popover, which stays open.
void edit(Studio& studio, const Case& c) {
    TrackEQPopover* popover = studio.open(c.scope == Scope::own ? 3 : 1);
    ASSERT_TRUE(popover);
    ASSERT_EQ(popover->songScope()->isVisibleTo(popover), c.scope != Scope::own);
    if (c.scope == Scope::song) user::click(popover->songScope());
    ASSERT_TRUE(Studio::tabTo("Bell 2 gain")) << StudioTest::focusName();
    user::key(Qt::Key_Up);
    if (c.back) user::key(Qt::Key_Down);
    ASSERT_EQ(QApplication::activePopupWidget(), popover);
}

// A point of the Tracks screen outside the popover.
QPoint outside(QWidget& view, const QWidget& popover) {
    const QRect covered(popover.mapToGlobal(QPoint()), popover.size());
    for (const QPoint at : {QPoint(view.width() - 5, view.height() - 5), QPoint(5, view.height() - 5), QPoint(view.width() - 5, 5)})
        if (!covered.contains(view.mapToGlobal(at))) return at;
    ADD_FAILURE() << "the popover covers the screen";
    return {};
}

struct TrackEQKeeps : ::testing::TestWithParam<Case> {};

// A kill's case runs in a test program of its own, told the parent's folder.
constexpr const char* folderVariable = "OXB_EQ_KEEP_FOLDER";

TEST_P(TrackEQKeeps, InTheFilesAfterARestart) {
    const Case& c = GetParam();
    const char* given = std::getenv(folderVariable);
    const fs::path folder = given ? fs::path(given) : StudioTest::scratch(std::string("eq-keeps-") + c.name);
    if (!given) ASSERT_NO_FATAL_FAILURE(prepare(folder));
    const Files before = restarted(folder);

    if (c.close == Close::kill) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        ::setenv(folderVariable, folder.c_str(), 1);
        EXPECT_EXIT(
            {
                Studio studio(folder);
                edit(studio, c);
                studio.saved();
                // Ended with the popover open: nothing closes it.
                std::raise(SIGKILL);
            },
            ::testing::KilledBySignal(SIGKILL), "");
        ::unsetenv(folderVariable);
    } else {
        Studio studio(folder);
        ASSERT_NO_FATAL_FAILURE(edit(studio, c));
        auto* popover = QApplication::activePopupWidget();
        if (c.close == Close::escape)
            user::key(Qt::Key_Escape);
        else
            user::click(studio.view.get(), outside(*studio.view, *popover));
        ASSERT_TRUE(StudioTest::until([] { return QApplication::activePopupWidget() == nullptr; }));
        studio.saved();
    }

    const Files after = restarted(folder);
    if (c.back) {
        EXPECT_EQ(after.song, before.song) << "the song's file changed";
        EXPECT_EQ(after.registry, before.registry) << "effects.json changed";
        return;
    }
    EQShape edited = EQShape::flat();
    edited.bands[3].gain = 0.5;
    const auto crunch = boardNamed(before.registry, "Crunch");
    ASSERT_TRUE(crunch);
    const std::int64_t track = c.scope == Scope::own ? 3 : 1;
    ASSERT_TRUE(after.song.eq(track)) << "the edit is not in the song's file";
    EXPECT_EQ(after.song.eq(track)->first, edited);
    const auto pedals = std::count_if(after.registry.pedals.begin(), after.registry.pedals.end(),
                                      [](const Pedal& p) { return p.component == EffectComponent::eq; });
    EXPECT_EQ(pedals, 1) << "the EQ pedal is registered once";
    switch (c.scope) {
    case Scope::own:
        EXPECT_EQ(after.registry.boards, before.registry.boards);
        EXPECT_EQ(after.song.board(1), before.song.board(1));
        break;
    case Scope::board:
        EXPECT_EQ(after.song.board(1)->id, crunch->id);
        EXPECT_EQ(after.song.eq(2), after.song.eq(1)) << "the other track on Crunch follows";
        EXPECT_EQ(eqOf(after.registry.board(crunch->id)), edited) << "Crunch in effects.json";
        EXPECT_EQ(after.registry.boards.size(), 1u);
        break;
    case Scope::song: {
        const auto copy = boardNamed(after.registry, "Crunch · Demo");
        ASSERT_TRUE(copy) << "no copy of Crunch in effects.json";
        EXPECT_EQ(after.song.board(1)->id, copy->id);
        EXPECT_EQ(eqOf(copy), edited);
        EXPECT_EQ(after.song.board(2), before.song.board(2)) << "the other track keeps Crunch as it was";
        EXPECT_EQ(after.registry.board(crunch->id), crunch) << "Crunch itself stays as it was";
        EXPECT_EQ(after.registry.boards.size(), 2u);
        break;
    }
    }
}

// What the track plays, read back from the file the engine has it in.
std::vector<float> heard(const AppModel& model, std::int64_t track) {
    const auto found = model.heardFiles.find(int(track));
    std::vector<float> samples(found != model.heardFiles.end() && found->second ? size_t(found->second->size()) : 0);
    if (!samples.empty()) found->second->read(0, samples.size(), samples.data());
    return samples;
}

// Keys held on a track's EQ make one print of each track of the song on its board, once they settle,
// not one a key: the edited track and the other track on Crunch both play through the new EQ then.
TEST(TrackEQPrints, HeldKeysPrintEachTrackOnTheBoardOnceTheySettle) {
    const fs::path folder = StudioTest::scratch("eq-prints");
    ASSERT_NO_FATAL_FAILURE(prepare(folder));
    {
        SongDocument doc = SongDocument::open(folder / songFolder);
        std::vector<float> tone(48000);
        for (size_t n = 0; n < tone.size(); ++n) tone[n] = 0.3f * std::sin(2 * 3.14159265f * 220.0f * float(n) / 48000);
        for (const std::int64_t track : {1, 2}) {
            const std::string file = "T0" + std::to_string(track) + ".wav";
            WAVFile::write(doc.audioURL() / file, {tone}, 48000);
            doc.song.takes.push_back(Take(track, file, 0, std::int64_t(tone.size())));
        }
        doc.save();
    }
    Studio studio(folder);
    AppModel& model = studio.model;
    model.engine.prepareHeadless(48000);
    model.rebuild({1, 2});
    ASSERT_TRUE(StudioTest::until([&] { return model.rendering.empty(); }));
    const std::vector<float> dry = heard(model, 2);
    ASSERT_FALSE(dry.empty());

    ASSERT_TRUE(studio.open(1));
    ASSERT_TRUE(Studio::tabTo("Bell 2 gain")) << StudioTest::focusName();
    const int began = model.tickets.counter;
    for (int i = 0; i < 6; ++i) user::key(Qt::Key_Up);
    ASSERT_EQ(model.doc->song.eq(1)->first.bands[3].gain, 3.0) << "each key is in the song";
    EXPECT_EQ(model.tickets.counter, began) << "a print began before the keys settled";
    studio.studio.clock->advance(0.6);
    EXPECT_EQ(model.tickets.counter, began + 2) << "one print for each track on Crunch";
    ASSERT_TRUE(StudioTest::until([&] { return model.rendering.empty(); }));
    EXPECT_NE(heard(model, 1), dry) << "the edited track plays through its EQ";
    EXPECT_EQ(heard(model, 2), heard(model, 1)) << "the other track on Crunch plays through it too";
    QApplication::activePopupWidget()->close();
    StudioTest::settle();
}

// Every scope, every way out, an edit kept and one that ends as it began.
std::vector<Case> cases() {
    return {
        {"own_changed_escape", Scope::own, false, Close::escape},
        {"own_changed_click", Scope::own, false, Close::clickOutside},
        {"own_changed_kill", Scope::own, false, Close::kill},
        {"own_back_escape", Scope::own, true, Close::escape},
        {"own_back_click", Scope::own, true, Close::clickOutside},
        {"own_back_kill", Scope::own, true, Close::kill},
        {"board_changed_escape", Scope::board, false, Close::escape},
        {"board_changed_click", Scope::board, false, Close::clickOutside},
        {"board_changed_kill", Scope::board, false, Close::kill},
        {"board_back_escape", Scope::board, true, Close::escape},
        {"board_back_click", Scope::board, true, Close::clickOutside},
        {"board_back_kill", Scope::board, true, Close::kill},
        {"song_changed_escape", Scope::song, false, Close::escape},
        {"song_changed_click", Scope::song, false, Close::clickOutside},
        {"song_changed_kill", Scope::song, false, Close::kill},
        {"song_back_escape", Scope::song, true, Close::escape},
        {"song_back_click", Scope::song, true, Close::clickOutside},
        {"song_back_kill", Scope::song, true, Close::kill},
    };
}

INSTANTIATE_TEST_SUITE_P(ScopesAndCloses, TrackEQKeeps, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
