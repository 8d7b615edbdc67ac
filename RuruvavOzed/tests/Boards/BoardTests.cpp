/*
 * Checks the records that make up an effects board, from four-character component codes through
 * pedals and slots to whole boards and the shop's ready-made ones. The JSON tests build a record
 * in code, encode it, decode it and compare, then spoil a copy and expect the decode to throw. The
 * board tests run tables of slots through `sounding()` and `fileTag()`, which both pass over slots
 * that leave the sound alone. The tests share just one slot builder and one constant component, so
 * they can run in any order.
 */
#include "RuruvavOzed/Boards/Board.h"
#include "RuruvavOzed/Boards/Pedal.h"
#include "RuruvavOzed/Boards/ProfilePedals.h"
#include "RuruvavOzed/Shop/Shop.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace RuruvavOzed;
using nlohmann::json;

namespace {

// Each call draws a new id, so two slots built from equal arguments still differ in `pedal`; a
// test that compares must keep the slot it built.
BoardSlot boardSlot(const std::string& name, EffectComponent component, ParameterValues values = {{"0", 1}}, bool on = true) {
    BoardSlot s;
    s.pedal = QUuid::createUuid();
    s.name = name;
    s.component = component;
    s.values = std::move(values);
    s.on = on;
    return s;
}

const EffectComponent kDrive{EffectComponent::code("aufx"), EffectComponent::code("drv1"), EffectComponent::code("Oxbn")};

} // namespace

// A code packs up to four characters into 32 bits, the first one highest: "ab" is 0x61 * 256 +
// 0x62 = 24930, not padded out to four places. Characters after the fourth are dropped.
TEST(EffectComponent, FourCharacterCodes) {
    EXPECT_EQ(EffectComponent::code("aufx"), 1635083896u);
    EXPECT_EQ(EffectComponent::code("ab"), 24930u);
    EXPECT_EQ(EffectComponent::code(""), 0u);
    EXPECT_EQ(EffectComponent::code("aufxyz"), EffectComponent::code("aufx"));
    EXPECT_EQ(EffectComponent::code("\u0161"), 0x61u);   // U+0161: only its low byte
    EXPECT_EQ(EffectComponent::text(1635083896), "aufx");
    EXPECT_EQ(EffectComponent::text(0), std::string(4, '\0'));
    // Going back, each byte becomes one code point written as UTF-8, so 0xFF takes two bytes and
    // the text is five bytes long. The explicit length keeps the literal from ending at its first
    // NUL.
    EXPECT_EQ(EffectComponent::text(0xFF000041), std::string("\xc3\xbf\0\0A", 5));   // U+00FF, two U+0000, A
    EXPECT_EQ(EffectComponent::eq.codes(), "aufx nbeq appl");
}

// The three codes travel as unsigned 32-bit numbers. Text, a negative, a missing key and
// 4294967296, one more than 32 bits hold, are refused, not wrapped or defaulted.
TEST(EffectComponent, JSONNumbersOnly) {
    EXPECT_EQ(json(EffectComponent::eq), json::parse(R"({"type":1635083896,"subType":1851942257,"manufacturer":1634758764})"));
    EXPECT_EQ(json(EffectComponent::eq).get<EffectComponent>(), EffectComponent::eq);
    for (const char* text : {R"({"type":"aufx","subType":1,"manufacturer":1})", R"({"type":-1,"subType":1,"manufacturer":1})",
                             R"({"type":4294967296,"subType":1,"manufacturer":1})", R"({"type":1,"subType":1})"})
        EXPECT_THROW(json::parse(text).get<EffectComponent>(), std::exception) << text;
}

TEST(Pedal, OptionalPartsAreLeftOutAndReadAsNone) {
    Pedal pedal("Warm Drive", kDrive, "Oxbane: Warm Drive", "cream");
    // The last value is the largest a 64-bit unsigned integer holds; passing through a double or a
    // signed integer would change it and fail the comparison below.
    pedal.knobs = {0, 1, 18446744073709551615ull};
    pedal.presets = {PedalPreset("Crunch", {{"0", 0.1f}, {"1", 7}})};
    pedal.lastValues = {{"0", 0.3f}};
    const json encoded = pedal;
    for (const char* key : {"capture", "kind", "look"}) EXPECT_FALSE(encoded.contains(key)) << key;
    // Floats are written in their short form: 0.1f widened to a double would print as
    // 0.10000000149011612.
    EXPECT_EQ(encoded["presets"][0]["values"].dump(), R"({"0":0.1,"1":7})");
    // 36 characters is a UUID with its four hyphens and without the braces Qt adds by default.
    EXPECT_EQ(encoded["id"].get<std::string>().size(), 36u);
    EXPECT_EQ(encoded.get<Pedal>(), pedal);

    // An explicit null reads the same as an absent key for the optional parts.
    json withNulls = encoded;
    withNulls["capture"] = nullptr;
    withNulls["kind"] = nullptr;
    withNulls["look"] = nullptr;
    withNulls["somethingNewer"] = 3;   // keys a record does not have are ignored
    EXPECT_EQ(withNulls.get<Pedal>(), pedal);

    for (const char* key : {"id", "name", "component", "componentName", "paint", "knobs", "presets", "lastValues"}) {
        // A fresh copy each time, so exactly one required key is missing and the throw can be put
        // down to it.
        json missing = encoded;
        missing.erase(key);
        EXPECT_THROW(missing.get<Pedal>(), std::exception) << key;
    }
}

TEST(Pedal, CaptureKindAndLookRoundTrip) {
    Pedal pedal("Blue Box", EffectComponent{}, "", "blue");
    pedal.capture = PedalCapture{"/home/me/Pedals/blue-box", "fuzz", {"Drive", "Level"}, "direct"};
    pedal.kind = PedalKind::fuzz;
    pedal.look = PedalKit::PedalLook::made("Blue Box");
    pedal.look->fields.insert("paint", "blue");
    const json encoded = pedal;
    EXPECT_EQ(encoded["kind"], "fuzz");
    // The look's own fields, typed, and the field it does not know, kept.
    EXPECT_EQ(encoded["look"]["name"], json::parse(R"(["BLUE","BOX"])"));
    EXPECT_EQ(encoded["look"]["box"], "small");
    EXPECT_EQ(encoded["look"]["paint"], "blue");
    EXPECT_EQ(encoded["capture"]["knobNames"], json::parse(R"(["Drive","Level"])"));
    EXPECT_EQ(encoded.get<Pedal>(), pedal);

    // Kinds match by exact case, and an unknown one fails the whole pedal instead of reading as no
    // kind.
    json badKind = encoded;
    badKind["kind"] = "Fuzz";
    EXPECT_THROW(badKind.get<Pedal>(), std::exception);
}

// The id is the folder's last path part, with one trailing slash tolerated. Paths ending in "." or
// "..", the root and an empty path give an empty id, so callers must be ready for that.
TEST(PedalCapture, PedalIDIsABareName) {
    struct Case {
        const char* folder;
        const char* id;
    } cases[] = {{"/lib/Pedals/blue-box", "blue-box"}, {"/lib/Pedals/blue-box/", "blue-box"}, {"blue-box", "blue-box"},
                 {"/lib/Pedals/..", ""},                {"/lib/Pedals/.", ""},                {"", ""},
                 {"/", ""}};
    for (const Case& c : cases) EXPECT_EQ((PedalCapture{c.folder, "", {}, "direct"}.pedalID()), c.id) << c.folder;
}

TEST(PedalKind, RawValuesTitlesAndOrder) {
    ASSERT_EQ(PedalKind::allCases().size(), 9u);
    EXPECT_EQ(PedalKind::allCases().front().rawValue(), "fuzz");
    EXPECT_EQ(PedalKind(PedalKind::other).title(), "Other makers'");
    for (PedalKind kind : PedalKind::allCases()) EXPECT_EQ(json(kind).get<PedalKind>(), kind);
    EXPECT_FALSE(PedalKind::fromRawValue("Drive"));
}

TEST(BoardSlot, JSONNeedsEveryKey) {
    const BoardSlot s = boardSlot("Warm Drive", kDrive, {{"3", 0.25f}}, false);
    const json encoded = s;
    EXPECT_EQ(encoded.get<BoardSlot>(), s);
    json missingOn = encoded;
    missingOn.erase("on");
    EXPECT_THROW(missingOn.get<BoardSlot>(), std::exception);
    EXPECT_TRUE(BoardSlot{}.on);   // the default holds only for slots built in code
}

// A slot sounds when it is on, has a component behind it and is not an EQ that reads as flat. An
// EQ whose values cannot be read counts as sounding, so it stays in the chain.
TEST(Board, SoundingSlots) {
    const ParameterValues flatEQ = EQShape::flat().values();
    ParameterValues boosted = flatEQ;
    boosted["4003"] = 3;
    // One key short of a full set. This is not the same as an empty map, which reads as a flat EQ.
    ParameterValues unreadable = flatEQ;
    unreadable.erase("2003");
    struct Case {
        const char* what;
        BoardSlot slot;
        bool sounds;
    } cases[] = {
        {"a pedal that is on", boardSlot("Drive", kDrive), true},
        {"a bypassed pedal", boardSlot("Drive", kDrive, {{"0", 1}}, false), false},
        {"nothing behind it", boardSlot("Captured", EffectComponent{}), false},
        {"a flat EQ", boardSlot("EQ", EffectComponent::eq, flatEQ), false},
        {"an EQ with no values", boardSlot("EQ", EffectComponent::eq, {}), false},
        {"an EQ with a boost", boardSlot("EQ", EffectComponent::eq, boosted), true},
        {"an EQ whose values do not read back", boardSlot("EQ", EffectComponent::eq, unreadable), true},
        {"a bypassed boosted EQ", boardSlot("EQ", EffectComponent::eq, boosted, false), false},
    };
    for (const Case& c : cases) {
        const Board board("B", {c.slot});
        EXPECT_EQ(board.sounding().size(), c.sounds ? 1u : 0u) << c.what;
    }
    // `eq()` gives no shape both for unreadable values and for a slot that is not an EQ, so an
    // empty result alone does not tell the two apart.
    EXPECT_EQ(boardSlot("EQ", EffectComponent::eq, {}).eq(), EQShape::flat());
    EXPECT_FALSE(boardSlot("EQ", EffectComponent::eq, unreadable).eq());
    EXPECT_FALSE(boardSlot("Drive", kDrive).eq());
}

// The tag joins the names of the first two sounding slots, lowercased, with each run of spaces or
// punctuation turned into one hyphen and none left at the ends. Silent slots go before the two are
// counted: flat EQ, Fuzz, Verb gives "fuzz-verb". A sounding name with nothing usable in it gives
// "track", while a board where nothing sounds gives an empty tag.
TEST(Board, FileTags) {
    const ParameterValues flatEQ = EQShape::flat().values();
    struct Case {
        std::vector<BoardSlot> pieces;
        const char* tag;
    } cases[] = {
        {{boardSlot("Warm Drive", kDrive), boardSlot("EQ 2", kDrive)}, "warm-drive-eq-2"},
        {{boardSlot("Warm Drive", kDrive), boardSlot("EQ 2", kDrive), boardSlot("Third", kDrive)}, "warm-drive-eq-2"},
        {{boardSlot("!!", kDrive)}, "track"},
        {{boardSlot("Tape -- Echo!", kDrive)}, "tape-echo"},
        {{boardSlot("Überdrive", kDrive)}, "überdrive"},
        {{boardSlot("EQ", EffectComponent::eq, flatEQ), boardSlot("Off", kDrive, {}, false)}, ""},
        {{boardSlot("EQ", EffectComponent::eq, flatEQ), boardSlot("Fuzz", kDrive), boardSlot("Verb", kDrive)}, "fuzz-verb"},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Board("B", c.pieces).fileTag(), c.tag);
}

TEST(Board, JSONRoundTripAndPrivacy) {
    const Board board("Lead", {boardSlot("Drive", kDrive), boardSlot("EQ", EffectComponent::eq, EQShape::flat().values())});
    EXPECT_EQ(json(board).get<Board>(), board);
    EXPECT_FALSE(board.isPrivate());
    EXPECT_TRUE(Board("", {}).isPrivate());
    json bad = board;
    bad["slots"][0].erase("component");
    EXPECT_THROW(bad.get<Board>(), std::exception);
    // Back to the good record, so the next throw can come only from the id.
    bad = board;
    bad["id"] = "not-a-uuid";
    EXPECT_THROW(bad.get<Board>(), std::exception);
}

TEST(Shop, RoleBoardsMatchTheRolesBoardNames) {
    int found = 0;
    for (TrackRole role : TrackRole::allCases()) {
        const auto board = Shop::roleBoard(role);
        EXPECT_EQ(board.has_value(), role.boardName().has_value()) << role.rawValue();
        if (!board) continue;
        ++found;
        EXPECT_EQ(board->name, *role.boardName());
        // The EQ heads every role board, dialled to the role's shape; the rest are built-ins.
        ASSERT_GE(board->slots_.size(), 2u);
        EXPECT_EQ(board->slots_[0].pedal.component(), EffectComponent::eq);
        EXPECT_EQ(EQShape::fromValues(board->slots_[0].values), EQShape::role(role));
        for (size_t i = 1; i < board->slots_.size(); ++i) {
            const auto& slot = board->slots_[i];
            // Stops here if the slot is not a built-in effect, since the checks below read
            // `effect`. They also hold component and effect to mapping back to each other.
            ASSERT_TRUE(slot.pedal.isEffect());
            EXPECT_EQ(SpacePedals::of(slot.pedal.component()), slot.pedal.effect);
            EXPECT_EQ(slot.name, SpacePedals::name(slot.pedal.effect));
            EXPECT_EQ(slot.pedal.paint(), SpacePedals::paint(slot.pedal.effect));
        }
    }
    // The loop alone would pass if no role had a board or a board name; the count rules that out.
    EXPECT_EQ(found, 9);
    EXPECT_EQ(Shop::roleBoards().size(), 9u);
    EXPECT_FALSE(Shop::roleBoard(TrackRole::electric));
}

TEST(Shop, ReferencesResolveToTheirComponents) {
    const std::string id = "5F0C4B7E-1D2A-4C3B-9E8F-0A1B2C3D4E5F";
    EXPECT_EQ(ShopRef::equaliser().component(), EffectComponent::eq);
    EXPECT_EQ(ShopRef::fitted(id).component(), ProfilePedals::component(id));
    EXPECT_EQ(ShopRef::fitted(id).paint(), "");
    EXPECT_EQ(ShopRef::builtIn(SpacePedal::plate).component(), SpacePedals::component(SpacePedal::plate));
    // References of the same kind are still unequal when they point at different effects or ids.
    EXPECT_NE(ShopRef::builtIn(SpacePedal::plate), ShopRef::builtIn(SpacePedal::tape));
    EXPECT_NE(ShopRef::fitted(id), ShopRef::fitted("other"));
    EXPECT_EQ(ShopRef::equaliser(), ShopRef::equaliser());
}
