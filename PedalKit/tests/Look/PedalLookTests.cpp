#include "PedalKit/Look/PedalLook.h"
#include "PedalKit/Look/PedalLooks.h"
#include "PedalKit/Look/PedalTypes.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace PedalKit;

TEST(PedalLook, LinesSplitWhereTheTwoLinesDifferLeast) {
    struct Case {
        const char* name;
        QStringList lines;
    } cases[] = {
        {"fuzz", {"FUZZ"}},
        {"", {""}},
        {"Tape Echo", {"TAPE", "ECHO"}},
        {"Big  Muff Pi", {"BIG", "MUFF PI"}},                 // 3 vs 7, 8 vs 2: the first cut
        {"The Warm Overdrive", {"THE WARM", "OVERDRIVE"}},
        {"ab cd ef gh", {"AB CD", "EF GH"}},
        {"a bb c", {"A", "BB C"}},                            // tie (1 vs 4, 4 vs 1): earliest cut
        {"Überdrive deluxe", {"ÜBERDRIVE", "DELUXE"}},
    };
    for (const Case& c : cases) EXPECT_EQ(PedalLook::lines(c.name), c.lines) << c.name;
}

TEST(PedalLook, KeptWholeThroughJSON) {
    const QByteArray text = R"({"name":["TAPE","ECHO"],"paint":"cream","knobs":{"style":"chicken"},"v":2})";
    const auto look = PedalLook::fromJSON(QJsonDocument::fromJson(text).object());
    ASSERT_TRUE(look);
    EXPECT_EQ(look->name, (QStringList{"TAPE", "ECHO"}));
    EXPECT_EQ(look->toJSON(), QJsonDocument::fromJson(text).object());
    EXPECT_EQ(PedalLook::made("tape echo"), *PedalLook::fromJSON(QJsonObject{{"name", QJsonArray{"TAPE", "ECHO"}}}));
    EXPECT_FALSE(PedalLook::fromJSON(QJsonObject{{"name", "TAPE ECHO"}}));
    EXPECT_FALSE(PedalLook::fromJSON(QJsonObject{{"name", QJsonArray{1}}}));
}

TEST(PedalLooks, UnknownNamesAreCurrent) {
    EXPECT_EQ(PedalLooks::currentName("Tape Echo"), "Tape Echo");
    for (const auto& [former, current] : PedalLooks::renamed()) {
        EXPECT_EQ(PedalLooks::currentName(former.toUpper()), current);
    }
}

TEST(PedalTypes, LookIDsAndUnknownPedals) {
    EXPECT_EQ(PedalTypes::lookID("Tape -- Echo!"), "tape-echo");
    EXPECT_EQ(PedalTypes::lookID("  Überdrive 2 "), "überdrive-2");
    EXPECT_FALSE(PedalTypes::of("No Such Pedal"));
}
