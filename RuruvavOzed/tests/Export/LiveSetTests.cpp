/*
 * Checks the Live set document built from a list of tracks: its numbers, ids, names, paths and
 * volume automation, first as XML text and last as the gzipped file on disk. Small helpers build a
 * track, read the first matching value and count occurrences, so each test looks only at the parts
 * it is about. Track lengths in frames turn into beats through the sample rate and the tempo, and
 * most expected lengths follow from that.
 */
#include "RuruvavOzed/Export/Gzip.h"
#include "RuruvavOzed/Export/LiveSet.h"

#include "RuruvavOzed/tests/TestFiles.h"

#include <gtest/gtest.h>

#include <regex>

using namespace RuruvavOzed;

namespace {

// The default length is 384000 frames at 48000 per second, which is 8 seconds, or 16 beats at 120
// BPM. The fields are filled by position, so reordering them in LiveSet::Track would change what
// these values mean.
LiveSet::Track track(std::string name, std::filesystem::path file, std::int64_t frames = 384000)
{
    return LiveSet::Track{std::move(name), std::move(file), frames, 48000, 1, 0, false, {}};
}

std::string attribute(const std::string& xml, const std::string& element)
{
    std::smatch m;
    const std::regex re("<" + element + " Value=\"([^\"]*)\"");
    return std::regex_search(xml, m, re) ? m[1].str() : "<none>";
}

// Moves on by one character after each hit, so overlapping occurrences would be counted too.
int count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

} // namespace

TEST(LiveSet, NumbersCodesAndIndent)
{
    EXPECT_EQ(LiveSet::number(16), "16");
    EXPECT_EQ(LiveSet::number(0.8), "0.8");
    EXPECT_EQ(LiveSet::number(8.125), "8.125");
    // Ten decimal places are kept, with trailing zeros dropped.
    EXPECT_EQ(LiveSet::number(0.0003162277571), "0.0003162278");
    // The code is numerator - 1 plus 99 for each doubling of the denominator: 6/8 gives 5 + 3 * 99
    // = 302, and 5/1 gives 4.
    const std::pair<std::pair<int, int>, int> codes[] = {{{4, 4}, 201}, {{3, 4}, 200}, {{6, 8}, 302}, {{7, 8}, 303},
                                                        {{5, 1}, 4}, {{3, 2}, 101}};
    for (const auto& [sig, code] : codes)
        EXPECT_EQ(LiveSet::signatureCode(sig.first, sig.second), code) << sig.first << "/" << sig.second;
    // Empty lines are indented as well, including the one after the final newline.
    EXPECT_EQ(LiveSet::indent("a\n\nb\n", 2), "\t\ta\n\t\t\n\t\tb\n\t\t");
}

TEST(LiveSet, OneTrackAtOneTwentyAndTheMasterTrack)
{
    const std::string xml = LiveSet::xml("Song", 120, 4, 4, {track("Kick", "/p/01 Kick.wav")}, "", "/p");
    EXPECT_EQ(attribute(xml, "CurrentEnd"), "16");
    EXPECT_EQ(attribute(xml, "LoopEnd"), "16");
    // The clip's end is given both in seconds and in beats: 8 seconds at 120 BPM are 16 beats.
    EXPECT_NE(xml.find("SecTime=\"8\" BeatTime=\"16\""), std::string::npos);
    EXPECT_EQ(attribute(xml, "LoopLength"), "16");
    // Ids start at 39 and each track takes 26, so with one track the next free one is 39 + 26 =
    // 65.
    EXPECT_EQ(attribute(xml, "NextPointeeId"), "65");
    EXPECT_EQ(count(xml, "<TimeSignatureId Value=\"201\" />"), 8);
    EXPECT_EQ(count(xml, "<Tempo Value=\"120\" />"), 8);
    // Relative to the folder passed as the last argument, here "/p".
    EXPECT_EQ(attribute(xml, "RelativePath"), "01 Kick.wav");
    EXPECT_EQ(attribute(xml, "Path"), "/p/01 Kick.wav");
    EXPECT_EQ(attribute(xml, "Speaker>\\s*<LomId Value=\"0\" />\\s*<Manual"), "true");
}

TEST(LiveSet, EmptySetAndLoopRounding)
{
    const std::string empty = LiveSet::xml("Dust", 92.5, 3, 4, {}, "", "/p");
    EXPECT_EQ(attribute(empty, "NextPointeeId"), "39");
    EXPECT_EQ(count(empty, "<AudioTrack "), 0);
    // Without tracks there is no length to derive, yet the loop must not be empty; it is 4 beats,
    // even in 3/4.
    EXPECT_EQ(attribute(empty, "LoopLength"), "4");
    // An empty note is replaced by a line made from the name, tempo and signature. A given note is
    // used as it is, as the end of this test shows.
    EXPECT_EQ(count(empty, "<Annotation Value=\"Dust \u2014 92.5 BPM 3/4\" />"), 1);
    // 16.2 beats at 120 BPM: 8.1 s
    const std::string longer = LiveSet::xml("Dust", 120, 4, 4, {track("A", "/p/a.wav", 388800)}, "note", "/p");
    // A loop that ends between beats is rounded up, so the end of the audio is not cut off.
    EXPECT_EQ(attribute(longer, "LoopLength"), "17");
    EXPECT_NE(longer.find("<Annotation Value=\"note\" />"), std::string::npos);
}

TEST(LiveSet, IdsColoursVolumesAndMutes)
{
    std::vector<LiveSet::Track> tracks;
    for (int k = 0; k < 13; ++k)
        tracks.push_back(track("T" + std::to_string(k), "/p/t.wav"));
    // Levels outside the accepted range are pulled to its ends: 0 becomes 0.0003162278 and 3
    // becomes 1.99526238.
    tracks[0].level = 0;
    tracks[1].level = 3;
    tracks[1].muted = true;
    const std::string xml = LiveSet::xml("S", 120, 4, 4, tracks, "", "/p");
    const auto second = xml.find("<AudioTrack Id=\"11\">");
    const auto third = xml.find("<AudioTrack Id=\"12\">");
    ASSERT_NE(second, std::string::npos);
    // Cut down to the second track alone, so that its ids and values can't be confused with a
    // neighbour's.
    const std::string t1 = xml.substr(second, third - second);
    // The second track owns ids 39 + 26 = 65 up to 90; 91 already belongs to the third.
    EXPECT_NE(t1.find("Id=\"65\""), std::string::npos);
    EXPECT_NE(t1.find("Id=\"90\""), std::string::npos);
    EXPECT_EQ(t1.find("Id=\"91\""), std::string::npos);
    EXPECT_EQ(attribute(t1, "Color"), "2");
    EXPECT_EQ(attribute(t1, "Volume>\\s*<LomId Value=\"0\" />\\s*<Manual"), "1.99526238");
    EXPECT_EQ(attribute(t1, "Speaker>\\s*<LomId Value=\"0\" />\\s*<Manual"), "false");
    EXPECT_EQ(attribute(xml, "Volume>\\s*<LomId Value=\"0\" />\\s*<Manual"), "0.0003162278");
    // This runs to the end of the document, but the first Color in it is still the thirteenth
    // track's.
    const std::string t12 = xml.substr(xml.find("<AudioTrack Id=\"22\">"));
    EXPECT_EQ(attribute(t12, "Color"), "16");
    EXPECT_EQ(attribute(xml, "NextPointeeId"), std::to_string(39 + 26 * 13));
}

TEST(LiveSet, NamesAndPathsAreEscapedAndNeverReadAsPlaceholders)
{
    // The name and the path contain text shaped like template placeholders. Filling in
    // placeholders one after another over the whole text would replace these as well.
    auto t = track("Tom & \"Jerry\" <1> @VOLUME@ @P9@", "/p/sub/@TRACK_NAME@.wav");
    const std::string xml = LiveSet::xml("S", 120, 4, 4, {t, track("Far", "/elsewhere/far.wav")}, "", "/p");
    const std::string name = "Tom &amp; &quot;Jerry&quot; &lt;1&gt; @VOLUME@ @P9@";
    EXPECT_EQ(count(xml, "Value=\"" + name + "\""), 4); // three name fields and the clip
    EXPECT_EQ(attribute(xml, "RelativePath"), "sub/@TRACK_NAME@.wav");
    // A file outside the set's folder gets just its file name as the relative path.
    EXPECT_NE(xml.find("<RelativePath Value=\"far.wav\" />"), std::string::npos);
    EXPECT_EQ(xml.find("@P"), xml.find("@P9@")); // the only @P left is the one in the name
}

TEST(LiveSet, VolumeEnvelopeSortedOnTheVolumeTarget)
{
    // Points come out in time order with levels limited as for a track's volume. The one at -1
    // moves to time 0 but stays ahead of the point that was at 0 already. An extra event far
    // before the start repeats the first value, so the volume is defined before the first point.
    EXPECT_EQ(LiveSet::volumeEnvelope({{4, 0.5}, {0, 2}, {-1, 0}}, 48),
              "<AutomationEnvelopes><Envelopes><AutomationEnvelope Id=\"0\"><EnvelopeTarget><PointeeId Value=\"48\" />"
              "</EnvelopeTarget><Automation><Events><FloatEvent Id=\"0\" Time=\"-63072000\" Value=\"0.0003162278\" />"
              "<FloatEvent Id=\"1\" Time=\"0\" Value=\"0.0003162278\" /><FloatEvent Id=\"2\" Time=\"0\" Value=\"1.99526238\" />"
              "<FloatEvent Id=\"3\" Time=\"4\" Value=\"0.5\" /></Events><AutomationTransformViewState>"
              "<IsTransformPending Value=\"false\" /><TimeAndValueTransforms /></AutomationTransformViewState>"
              "</Automation></AutomationEnvelope></Envelopes></AutomationEnvelopes>");
    auto t = track("Vox", "/p/v.wav");
    t.volumeRide = {{4, 0.5}, {0, 1}};
    const std::string xml = LiveSet::xml("S", 120, 4, 4, {t}, "", "/p");
    EXPECT_NE(xml.find("<PointeeId Value=\"48\" />"), std::string::npos); // 39 + 9
    // The ride replaces the empty envelope list; both together would leave two such elements.
    EXPECT_EQ(count(xml, "<AutomationEnvelopes><Envelopes /></AutomationEnvelopes>"), 0);
}

TEST(LiveSet, WrittenFileIsGzipWellFormedXml)
{
    const auto dir = TestFiles::scratch("liveset");
    std::filesystem::create_directories(dir);
    // The content is not a real WAV. Only its size on disk matters, which must turn up as
    // OriginalFileSize.
    TestFiles::save(dir / "01 A.wav", std::vector<uint8_t>(1234, 0));
    const auto url = LiveSet::write("A & B", 100, 6, 8, {track("A <x>", dir / "01 A.wav")}, "", dir / "A.als");
    const auto bytes = TestFiles::bytes(url);
    const auto xmlBytes = Gzip::decompress(bytes);
    const std::string xml(xmlBytes.begin(), xmlBytes.end());
    EXPECT_EQ(attribute(xml, "OriginalFileSize"), "1234");
    EXPECT_EQ(count(xml, "<TimeSignatureId Value=\"302\" />"), 8);
    int status = -1;
    TestFiles::run("gzip -t " + TestFiles::quoted(url), &status);
    EXPECT_EQ(status, 0);
    // A pipeline reports the status of its last command, here xmllint, which is why gzip is
    // checked on its own above. The & and < in the names would break the XML if they were not
    // escaped.
    const std::string out = TestFiles::run("gzip -dc " + TestFiles::quoted(url) + " | xmllint --noout -", &status);
    EXPECT_EQ(status, 0) << out;
}
