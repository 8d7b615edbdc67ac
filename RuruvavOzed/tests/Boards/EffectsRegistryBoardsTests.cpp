/*
 * Exercises the board side of the registry: making, copying, naming, deleting and replacing
 * boards, and editing the chain of the current one. Most steps build on the ones before them, so
 * their order within a test matters. The checks read the public board list and the current id
 * directly, and compare chains as strings of one-letter pedal names.
 */
#include "RuruvavOzed/Boards/EffectsRegistry.h"

#include <gtest/gtest.h>

using namespace RuruvavOzed;

namespace {

// A registry with pedals named A, B, C and so on. ids[i] belongs to the i-th letter, and the
// pedals start on no board.
struct Fixture {
    EffectsRegistry r;
    std::vector<QUuid> ids;
    explicit Fixture(int pedals) {
        for (int i = 0; i < pedals; ++i)
            ids.push_back(r.registerComponent({1, uint32_t(i + 1), 2}, "T", std::string(1, char('A' + i)), false).id);
    }
    // Follows the slots of the current board in order, so "CBAD" means C is played first.
    std::string chain() const {
        std::string names;
        for (const Pedal& p : r.boardPedals()) names += p.name;
        return names;
    }
};

std::vector<std::string> boardNames(const EffectsRegistry& r) {
    std::vector<std::string> list;
    for (const Board& b : r.boards) list.push_back(b.name);
    return list;
}

} // namespace

TEST(RegistryBoards, MakingCopyingNamingAndDeleting) {
    EffectsRegistry r;
    EXPECT_EQ(r.newBoard().name, "Board 1");
    const Board two = r.newBoard();
    EXPECT_EQ(two.name, "Board 2");
    EXPECT_EQ(r.current, two.id);
    // Names clash regardless of case. With two boards the next number is 3, "BOARD 3" already
    // holds it, and so the new board gets 4.
    r.renameBoard(two.id, "BOARD 3");
    EXPECT_EQ(r.newBoard().name, "Board 4");

    EffectsRegistry rock;
    const Board original = rock.newBoard();
    rock.renameBoard(original.id, "Rock");
    // Numbering starts from the count of boards plus one, not from the lowest free number: "Board
    // 1" is free here, yet the second board is "Board 2".
    EXPECT_EQ(rock.newBoard().name, "Board 2");
    const auto copy = rock.duplicateBoard(original.id);
    EXPECT_EQ(copy->name, "Rock copy");
    EXPECT_EQ(rock.duplicateBoard(original.id)->name, "Rock copy 2");
    // A copy goes to the end of the list and becomes current.
    EXPECT_EQ(rock.current, rock.boards.back().id);
    // A given name is made unique as well, by adding a number to the whole name, even one that
    // ends in a number.
    EXPECT_EQ(rock.duplicateBoard(original.id, "Board 2")->name, "Board 2 2");
    // An unknown id gives an empty result.
    EXPECT_FALSE(rock.duplicateBoard(QUuid::createUuid()));
    // A board does not clash with itself, so changing only the case works. The copy's rename to
    // "Rock" below does clash with it and becomes "Rock 2".
    rock.renameBoard(original.id, "rock");
    EXPECT_EQ(rock.boards[0].name, "rock");
    rock.renameBoard(copy->id, "Rock");
    EXPECT_EQ(rock.board(copy->id)->name, "Rock 2");

    // Deleting: the current board hands over to the first remaining; others leave current alone.
    EffectsRegistry three;
    const Board a = three.newBoard(), b = three.newBoard(), c = three.newBoard();
    // Making c left it current, so b has to be selected before the deletion of c can show that
    // current stays put.
    three.selectBoard(b.id);
    three.deleteBoard(c.id);
    EXPECT_EQ(three.current, b.id);
    three.deleteBoard(b.id);
    EXPECT_EQ(three.current, a.id);
    three.deleteBoard(a.id);
    EXPECT_FALSE(three.current);
    EXPECT_EQ(boardNames(three), std::vector<std::string>{});
}

TEST(RegistryBoards, ReplaceAndAdopt) {
    EffectsRegistry r;
    const Board mine = r.newBoard();
    Board incoming = mine;
    incoming.name = "Other";
    // The slot's pedal is not in the registry; replaceBoard takes the slot all the same.
    incoming.slots_.push_back(BoardSlot{QUuid::createUuid(), "X", {}, {}, true});
    r.replaceBoard(incoming);
    // replaceBoard finds the board by id and takes over the slots but keeps the registry's name.
    EXPECT_EQ(r.boards[0].name, "Board 1");
    EXPECT_EQ(r.boards[0].slots_.size(), 1u);
    r.adopt(Board(incoming));   // same id: nothing
    EXPECT_EQ(r.boards.size(), 1u);
    // A board with a new id is added under a unique name, without becoming current.
    r.adopt(Board("Board 1", {}));
    EXPECT_EQ(boardNames(r), (std::vector<std::string>{"Board 1", "Board 1 2"}));
    EXPECT_EQ(r.current, mine.id);
}

TEST(RegistryBoards, EditingTheCurrentChain) {
    Fixture f(4);
    auto& r = f.r;
    r.update(f.ids[0], [](Pedal& p) { p.lastValues = {{"a", 1}, {"b", 2}}; });
    r.addToBoard(f.ids[0], {{"b", 5}, {"c", 7}});   // no board yet: makes "Board 1"
    ASSERT_EQ(r.boards.size(), 1u);
    EXPECT_EQ(r.boards[0].name, "Board 1");
    // A new slot starts from the pedal's last values, and the values passed in win: b goes from 2
    // to 5, a stays and c is added.
    EXPECT_EQ(r.slot(f.ids[0])->values, (ParameterValues{{"a", 1}, {"b", 5}, {"c", 7}}));
    // The pedal is already on the board, so this adds no second slot; the chain below has one A.
    r.addToBoard(f.ids[0]);
    for (size_t i = 1; i < 4; ++i) r.addToBoard(f.ids[i]);
    EXPECT_EQ(f.chain(), "ABCD");

    struct Move {
        size_t pedal;
        int64_t amount;
        bool by;
        const char* after;
    };
    // The moves add up, each starting from the chain the last one left. Moving by an amount swaps
    // two slots: A by 2 turns ABCD into CBAD, not BCAD. If the target is off the board, nothing
    // changes. Moving to a position clamps instead, so 10 means the end and -3 the front.
    const Move moves[] = {{0, 2, true, "CBAD"}, {2, -1, true, "CBAD"}, {2, 10, false, "BADC"}, {2, -3, false, "CBAD"}, {3, 1, true, "CBAD"}};
    for (const Move& m : moves) {
        if (m.by) r.moveOnBoardBy(f.ids[m.pedal], m.amount);
        else r.moveOnBoardTo(f.ids[m.pedal], m.amount);
        EXPECT_EQ(f.chain(), m.after) << m.pedal << " " << m.amount;
    }

    r.removeFromBoard(f.ids[1]);
    r.removeFromBoard(f.ids[3]);
    std::vector<std::string> shelf;
    // The shelf holds the pedals that are not on the current board, in the order they were
    // registered.
    for (const Pedal& p : r.shelf()) shelf.push_back(p.name);
    EXPECT_EQ(shelf, (std::vector<std::string>{"B", "D"}));

    // Twice on one board (through a replace): setOn reaches the first only.
    Board twice = *r.currentBoard();
    twice.slots_.push_back(twice.slots_[0]);
    r.replaceBoard(twice);
    r.setOn(twice.slots_[0].pedal, false);
    EXPECT_FALSE(r.boards[0].slots_.front().on);
    EXPECT_TRUE(r.boards[0].slots_.back().on);

    // Boards exist but current names none: the first board takes the pedal, current stays.
    const QUuid stray = QUuid::createUuid();
    r.current = stray;
    r.addToBoard(f.ids[1]);
    EXPECT_EQ(r.current, stray);
    EXPECT_EQ(r.boards[0].slots_.back().pedal, f.ids[1]);
}
