/*
 * Checks two text forms in both directions: a list of durations packed into one prefixed string
 * with bars between the items, and a band's title packed as an extra first stat item. Tables pin
 * the exact forms and the refusals, and seeded random lists check that decoding undoes encoding.
 */
#include "VornDocKit/Blocks/Board/VornDocMacEncodings.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace VornDocKit;
using VorndocRender::NativeStatItem;

namespace {

TEST(MacStepper, EncodesAndDecodesDurations)
{
    const std::pair<QStringList, QString> encodings[] = {
        {{}, "vorndoc-mac-stepper:"},
        {{""}, "vorndoc-mac-stepper:"},
        {{"", ""}, "vorndoc-mac-stepper:|"},
        {{"2 min", "45 s", "a|b"}, "vorndoc-mac-stepper:2 min|45 s|a/b"},
    };
    // A bar inside a duration is written as a slash, or it would read as a separator: "a|b" goes
    // out as "a/b" and cannot come back.
    for (const auto& [durations, source] : encodings) EXPECT_EQ(VornDocMacStepper::encode(durations), source);

    // An optional that holds a null string is refused just like an empty optional, and the prefix
    // is matched by case.
    const std::pair<std::optional<QString>, std::optional<QStringList>> decodings[] = {
        {"vorndoc-mac-stepper:", QStringList()},
        {"vorndoc-mac-stepper:|", QStringList{"", ""}},
        {"vorndoc-mac-stepper:a||b", QStringList{"a", "", "b"}},
        {"vorndoc-mac-stepper:a|", QStringList{"a", ""}},
        {"vorndoc-mac-stepper: a ", QStringList{" a "}},
        {std::nullopt, std::nullopt},
        {QString(), std::nullopt},
        {"/api/progress", std::nullopt},
        {"Vorndoc-mac-stepper:a", std::nullopt},
    };
    for (const auto& [source, durations] : decodings) EXPECT_EQ(VornDocMacStepper::decode(source), durations) << source.value_or("(none)").toStdString();

    // Any list without "|" comes back as it went, but a single empty text.
    QRandomGenerator random(61);
    for (int round = 0; round < 200; ++round) {
        QStringList durations;
        const int count = int(random.bounded(1, 6));
        // The upper bounds are exclusive, so a list has 1 to 5 texts of 0 to 4 characters.
        for (int i = 0; i < count; ++i) {
            QString text;
            const int length = int(random.bounded(0, 5));
            for (int c = 0; c < length; ++c) text += QChar(u" a1:/é\t"[random.bounded(7)]);
            durations << text;
        }
        // This list encodes to the bare prefix, which decodes as no durations.
        if (durations == QStringList{""}) continue;
        EXPECT_EQ(VornDocMacStepper::decode(VornDocMacStepper::encode(durations)), durations);
    }
}

TEST(StatBand, TheHeadMarkerCarriesTheTitle)
{
    // The last item carries the marker too, but only a marker in first place is the title.
    const std::vector<NativeStatItem> items{{"12", "Open", std::nullopt}, {"3", "Now", "current"}, {"Q4", "", "vorndoc-mac-band-head"}};
    for (const auto& stats : {std::vector<NativeStatItem>{}, items}) {
        const VorndocRender::NativeBlock block = VornDocStatBand::encode("Q3", stats);
        const auto* encoded = block.get_if<VorndocRender::block::Stats>();
        ASSERT_NE(encoded, nullptr);
        ASSERT_EQ(encoded->items.size(), stats.size() + 1);
        EXPECT_EQ(encoded->items.front(), (NativeStatItem{"Q3", "", "vorndoc-mac-band-head"}));
        EXPECT_EQ(VornDocStatBand::decode(encoded->items), (VornDocStatBand::Band{"Q3", stats}));
    }
    const std::vector<std::vector<NativeStatItem>> refused{
        {}, {{"Q3", "", std::nullopt}}, {{"Q3", "", "current"}}, {{"Q3", "", "Vorndoc-mac-band-head"}}};
    for (const auto& list : refused) EXPECT_EQ(VornDocStatBand::decode(list), std::nullopt);
}

} // namespace
