// The bytes of whole packages, held as hashes: every stem, return, mix and text an export writes for
// a song with every kind of track, under the options that change what the mixes go through. They
// were taken from exports that held every track and mix whole in memory, so an export that works
// any other way must still write exactly these files. Only the date and time stamped into each
// WAV file, and the package's own folder and its files' dates inside the Live Set, are set aside.

#include "RuruvavOzed/Export/Gzip.h"
#include "RuruvavOzed/Export/SongExporter.h"
#include "RuruvavOzed/Song/SongDocument.h"
#include "RuruvavOzed/Song/WAVWriter.h"

#include "RuruvavOzed/tests/TestFiles.h"
#include "ExportBuses.h"
#include "SamplePrint.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace RuruvavOzed;
namespace fs = std::filesystem;

namespace {

// A take of `seconds`: a tone with a little noise, the same on every run.
void writeTake(const fs::path& url, double seconds, double hz, double gain, std::uint32_t seed)
{
    WAVWriter writer(url, 48000, 1, 0, std::nullopt, "take");
    // Seconds become frames at 48000 a second: 2.5 gives 120000, the length of the kick's take
    // below.
    std::vector<float> samples(static_cast<std::size_t>(seconds * 48000));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Unsigned 32-bit arithmetic wraps by definition, so a seed gives the same sequence on
        // every platform. Changing the constants or a seed changes nearly every hash below.
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits of the seed, centred on zero, span about -2^23 to 2^23. Divided by 2^28
        // that is at most 1/32, so the noise stays within about 0.031 of the tone.
        samples[i] = static_cast<float>(gain * std::sin(2 * M_PI * hz * double(i) / 48000.0) +
                                        double(std::int32_t(seed >> 8) - (1 << 23)) / double(1 << 28));
    }
    writer.append(samples);
    // Done before the song is exported, so the export finds a complete file.
    writer.finish();
}

// Builds the song that all the cases start from: it writes seven source files, lays takes over
// nine tracks, then sets roles, rides, sends, a board and the buses. The expected hashes depend on
// every name, number and order in here, so a change to any of them means new tables in all four
// cases.
SongDocument everyKindOfTrack(const std::string& folder)
{
    const fs::path dir = TestFiles::scratch(folder);
    // Cleared first because the cases share one folder name, and what an earlier case or run left
    // there must not reach the next package.
    fs::remove_all(dir);
    SongDocument doc = SongDocument::create(dir, "Bytes");
    doc.song = Song("Bytes", 9);
    Song& s = doc.song;
    const std::vector<std::string> names = {"Kick", "Snare", "Bass", "Guitar", "Vox", "Keys", "Muted", "Lost", "Pad"};
    for (std::size_t i = 0; i < names.size(); ++i)
        s.tracks[i].name = names[i];
    // Start, length and offset are all in frames. Tracks are numbered from 1 here but indexed from
    // 0 in s.tracks, so take(4, ...) belongs to s.tracks[3], the guitar.
    const auto take = [&](std::int64_t track, const std::string& file, std::int64_t start, std::int64_t length,
                          std::int64_t offset = 0) {
        Take t(track, file, start, length);
        t.fileOffset = offset;
        s.takes.push_back(t);
    };
    writeTake(doc.audioURL() / "kick.wav", 2.5, 55, 0.7, 1);
    writeTake(doc.audioURL() / "snare.wav", 2.5, 180, 0.3, 2);
    writeTake(doc.audioURL() / "bass.wav", 3, 82, 0.5, 3);
    writeTake(doc.audioURL() / "guitar.wav", 2, 196, 0.4, 4);
    writeTake(doc.audioURL() / "vox.wav", 3.5, 440, 0.35, 5);
    writeTake(doc.audioURL() / "keys.wav", 1.5, 330, 0.3, 6);
    writeTake(doc.audioURL() / "pad.wav", 4, 220, 0.2, 7);
    take(1, "kick.wav", 0, 120000);
    // Starts half a second in and ends at frame 144000.
    take(2, "snare.wav", 24000, 120000);
    // Two takes on one track: the later one covers the middle of the first, from further in its file.
    take(3, "bass.wav", 0, 144000);
    // Covers frames 60000 to 110000 of the track with frames 7000 to 57000 of the same file; the
    // first take is heard again after that.
    take(3, "bass.wav", 60000, 50000, 7000);
    take(4, "guitar.wav", 10000, 96000);
    take(5, "vox.wav", 0, 168000);
    take(6, "keys.wav", 96000, 72000);
    // Plays the keys' file again on the muted track, which still gets a stem of its own in every
    // case.
    take(7, "keys.wav", 0, 72000);
    take(8, "gone.wav", 0, 48000); // its file is missing: silence
    // Ends at 5000 + 190000 = 195000, later than any other take, and stays inside the 192000
    // frames of its file.
    take(9, "pad.wav", 5000, 190000);

    // Only the kick gets a role; the snare is left with nothing but its name.
    s.tracks[0].role = TrackRole::kick;
    s.tracks[2].setRide(RideParam::pan, {{0, -0.5}, {100000, 0.5}});
    // The level ride starts and ends at other frames than the pan ride, so for part of the track
    // only one of the two is moving.
    s.tracks[2].setRide(RideParam::level, {{20000, -3.0}, {130000, 2.0}});
    s.tracks[4].room = 0.3;
    s.tracks[4].setRide(RideParam::level, {{0, 0.0}, {150000, -6.0}});
    s.tracks[5].plate = 0.4;
    s.tracks[5].pan = 0.3;
    // The room ride begins where the keys' take begins, at 96000, and stops at 160000, before the
    // take ends at 168000.
    s.tracks[5].setRide(RideParam::room, {{96000, 0.0}, {160000, 0.7}});
    s.tracks[6].muted = true;
    s.tracks[8].plate = 0.2;
    s.tracks[8].level = 0.7;
    // Components are named by four-character codes; aufx is the Audio Unit type for effects.
    const EffectComponent drive{EffectComponent::code("aufx"), EffectComponent::code("Sdrv"),
                                EffectComponent::code("Oxbn")};
    // The slot gets a new random id on every run, so the hashes can hold only while no exported
    // file carries that id. The guitar is the one track given a board here, which is why it alone
    // has a separate dry stem in the first case.
    s.attach(Board("Crunch", {BoardSlot{QUuid::createUuid(), "Warm Drive", drive, {}, true}}), s.tracks[3].id);
    OxbaneTestSupport::addExportBuses(s);
    // The cases change the returned document after this save, so the export has to go by the
    // document it is handed and not by what is on disk.
    doc.save();
    return doc;
}

// A board print that changes every sample on its own, as a drive does.
const Exporter::Print crunch = OxbaneTestSupport::samplePrint([](float x) { return 0.6f * std::tanh(3.0f * x); });

// The file's SHA-256 in hex, with a WAV file's date and time and the Live Set's folder and dates set aside.
std::string digest(const fs::path& file, const fs::path& folder)
{
    std::vector<std::uint8_t> bytes = TestFiles::bytes(file);
    // The stamp fills the 18 bytes from 340 to 357. The place is fixed by what the WAV writer puts
    // before it, so a chunk added or moved ahead of it would leave the stamp in the hash and make
    // it differ on every run. The size check keeps the fill inside the file; a shorter one is
    // hashed as it is.
    if (file.extension() == ".wav" && bytes.size() > 358)
        std::fill(bytes.begin() + 340, bytes.begin() + 358, std::uint8_t(0));
    if (file.extension() == ".als") {
        // A Live Set is gzipped XML. Its text has to be unpacked before the folder and dates can
        // be found, and the hash then covers the text and not how it was compressed.
        const std::vector<std::uint8_t> xml = Gzip::decompress(bytes);
        std::string text(xml.begin(), xml.end());
        const std::string where = folder.string();
        // The search resumes where the replacement starts. That ends, because the placeholder does
        // not contain the folder's path.
        for (std::size_t at = text.find(where); at != std::string::npos; at = text.find(where, at))
            text.replace(at, where.size(), "<package>");
        const std::string stamp = "<LastModDate Value=\"";
        // Empties the value but keeps the attribute, so Value="123" becomes Value="". The searched
        // text is still there afterwards, so the search must move on by one or it would find the
        // same place forever.
        for (std::size_t at = text.find(stamp); at != std::string::npos; at = text.find(stamp, at + 1))
            text.erase(at + stamp.size(), text.find('"', at + stamp.size()) - at - stamp.size());
        // From here on the edited text stands in for the file's own bytes.
        bytes.assign(text.begin(), text.end());
    }
    // Files of other kinds, such as the MIDI, text and JSON ones, reach this point unaltered, so
    // any change in them shows.
    return QCryptographicHash::hash(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

struct PackageCase {
    const char* name;
    ExportPreset preset;
    // Changes the fresh document and the default options before the export; a plain function
    // pointer, so the cases below capture nothing.
    void (*configure)(SongDocument&, ExportOptions&);
    std::map<std::string, std::string> digests; // by file name
};

} // namespace

TEST(PackageBytes, EveryFileIsWrittenAsTheWholeBufferExportWroteIt)
{
    const std::vector<PackageCase> cases = {
        {"buses and a matched master", ExportPreset::pellor,
         [](SongDocument& doc, ExportOptions& options) {
             // Both kinds of stem: the guitar is written once through its board and once as
             // "(dry)". The dry hash here is the one "05 Guitar.wav" has in the next case, which
             // asks for dry stems only.
             options.stems = ExportStems::both;
             // Tracks to leave out are given by id. The next case leaves out the kick, so the
             // list, not a track's name, decides what the "(no vocals)" mix lacks.
             options.withoutVocals = {doc.song.tracks[4].id};
             // Adds the "Bytes - DistroKid.wav" file, which the cases without this option do not
             // list.
             options.distroKid = true;
         },
         {
          {"01 Click.wav", "594668a77abc0223ef4a7f24651885fc67f3868c4bd8af4fbb047084dd1a3691"},
          {"02 Kick.wav", "b234899f82c6f4cec0e68f53c339852ba4a9e09cb298875d946a758083c6b191"},
          {"03 Snare.wav", "0d2c39652c9133e290c543a450708749a1bf641049938c57d2b4ef9c312b497a"},
          {"04 Bass.wav", "6d3c51b9414979458f28f9600f3ce134d5128fd4f82828ee4ca036ceeb930daa"},
          {"05 Guitar (dry).wav", "910689afd2dfd120f87e22b0d496bd8105c59135791ed179d7f27526c433be02"},
          {"05 Guitar.wav", "afce18efbe8dcd0a197bde120088b8e54877d463fb4afe3b077178fd1b1aaa01"},
          {"06 Vox.wav", "03d8f9cab57f0caf6599178a009d36500c4185746782fade7302936963f39a02"},
          {"07 Keys.wav", "95fcdbe0823580e6041a7a64c5b3c6f1cf3b865a673742e647acaf85bd0163b9"},
          {"08 Muted.wav", "dc8be9699c7a4d722357cc18024e79144e0a031eaa37752c202344f049269a74"},
          {"09 Lost.wav", "8a16709a3f0321648833aa9897500d0a08ac0b64936fd5b3d05086ccae250717"},
          {"10 Pad.wav", "85752a85ddbb39b254e4d47a0b68925eaf7350b63402548de0298f540200c800"},
          {"Bytes - DistroKid.wav", "6b7e21d25ff6e5686f4f90652d4a256b2d2d554449db241eb755f736b1c29c1c"},
          {"Bytes tempo.mid", "42475b0813fb0af8bd33d17e0c125c8bafe211c8c0583a1a6d2ffdc5ebc08cca"},
          {"Bytes.als", "41620f103ad48850aa9fdad044393cb8d05865a74c611c404f0195d8696fe05a"},
          {"Plate return.wav", "300237c2e8f0155fd146cf72c389adb17cb3ed64627c2a2cd96dd95b9528b3e0"},
          {"Reference mix (no vocals).wav", "10bfe3e28cff1bb5b993afe93651b826afa71c20bcad47bfbaf6f1805964dc9a"},
          {"Reference mix.wav", "97ce0743822de968d2f3eed33e5c206222c0981ab42663d8b4c312a2f9f1694d"},
          {"Room return.wav", "3d08e2e6f48b20f568e0e0fcbe881cc83a989c7568e2cb47c84a204025e6c069"},
          {"SONG.txt", "2007431b995572be25ab6acb7392c303ec2e00c0643ac24a50f893c61f9d130b"},
          {"song.json", "71a9133282cda3d72897d076f083a78aea98ad746431a33b643e74c04cda18cc"}}},
        {"master off, loud enough to be scaled", ExportPreset::pellor,
         [](SongDocument& doc, ExportOptions& options) {
             Master master = doc.song.masterBus();
             master.on = false;
             doc.song.setMaster(master);
             // Replaces the pad's 0.7 as well. The stems do not follow the track level: the pad's
             // hash is the same as in the first case, while the mixes and returns change.
             for (Track& t : doc.song.tracks)
                 t.level = 1.6;
             options.stems = ExportStems::dry;
             // Puts rides into the stems, so the bass and vox hashes differ from the first case.
             // The keys ride only their room send, and their stem stays the same.
             options.ridesIntoStems = true;
             options.withoutVocals = {doc.song.tracks[0].id};
             options.distroKid = true;
         },
         {
          {"01 Click.wav", "594668a77abc0223ef4a7f24651885fc67f3868c4bd8af4fbb047084dd1a3691"},
          {"02 Kick.wav", "b234899f82c6f4cec0e68f53c339852ba4a9e09cb298875d946a758083c6b191"},
          {"03 Snare.wav", "0d2c39652c9133e290c543a450708749a1bf641049938c57d2b4ef9c312b497a"},
          {"04 Bass.wav", "f3b830c3271fa53ecae9f8e35625193b317c3bd495ee0869acb8bfba45a7abc7"},
          {"05 Guitar.wav", "910689afd2dfd120f87e22b0d496bd8105c59135791ed179d7f27526c433be02"},
          {"06 Vox.wav", "1ed1568066eacb0e4f045052293eb11505ff49f3315547aca2d67afbe3e27d74"},
          {"07 Keys.wav", "95fcdbe0823580e6041a7a64c5b3c6f1cf3b865a673742e647acaf85bd0163b9"},
          {"08 Muted.wav", "dc8be9699c7a4d722357cc18024e79144e0a031eaa37752c202344f049269a74"},
          {"09 Lost.wav", "8a16709a3f0321648833aa9897500d0a08ac0b64936fd5b3d05086ccae250717"},
          {"10 Pad.wav", "85752a85ddbb39b254e4d47a0b68925eaf7350b63402548de0298f540200c800"},
          {"Bytes - DistroKid.wav", "7fd4db442d290b31c4ffecbd329dda0dc68dfb73b1249e8b2e14441ed24ed15c"},
          {"Bytes tempo.mid", "42475b0813fb0af8bd33d17e0c125c8bafe211c8c0583a1a6d2ffdc5ebc08cca"},
          {"Bytes.als", "8d0e5047612bd13800286fca54b7a65237cd33368a822202917477551366b53f"},
          {"Plate return.wav", "6e3d475cb85473f204d085831a0002fe2953553481735a2f804c24a053fb2932"},
          {"Reference mix (no vocals).wav", "f8e6bac6d952d38364c8860405cc2747cb6b6fa5d6880fbbf7f0c1919e82bece"},
          {"Reference mix.wav", "9dcbd6317b4bec29b60f3f90bdad6b41be918d0d88736f77bc0df5b32f008624"},
          {"Room return.wav", "8412e1c1718491e0cac63d6058a05f0447a7ca911755525dc71093fd862e297a"},
          {"SONG.txt", "b171000c19843800b9aa0faf3ee18ff683020d81c2fea53227fc6863fe3b0123"},
          {"song.json", "3c2fa222c0065ae99be7e201f280dd72e233b0ba4529e91970280bd4821e1688"}}},
        {"master without a target, soloed, no drum bus", ExportPreset::pellor,
         [](SongDocument& doc, ExportOptions& options) {
             Master master = doc.song.masterBus();
             // With no target there is nothing to match, so the gain set on the next line is what
             // the master uses.
             master.target.reset();
             master.gain = 3;
             doc.song.setMaster(master);
             Master drums = doc.song.drumBus();
             drums.on = false;
             doc.song.setDrumBus(drums);
             // Solo works on the mixes and returns, not on the stems: Kick, Snare and Pad keep
             // their hashes. The tracks given a room send, Vox and Keys, are both soloed and the
             // room return equals the first case's, while the plate return changes as the pad's
             // send drops out.
             doc.song.tracks[2].solo = true;
             doc.song.tracks[5].solo = true;
             doc.song.tracks[4].solo = true;
             options.stems = ExportStems::wet;
             options.ridesIntoStems = true;
             // The vox is soloed and left out at once, and leaving out has to win in the mix
             // without vocals.
             options.withoutVocals = {doc.song.tracks[4].id};
         },
         {
          {"01 Click.wav", "594668a77abc0223ef4a7f24651885fc67f3868c4bd8af4fbb047084dd1a3691"},
          {"02 Kick.wav", "b234899f82c6f4cec0e68f53c339852ba4a9e09cb298875d946a758083c6b191"},
          {"03 Snare.wav", "0d2c39652c9133e290c543a450708749a1bf641049938c57d2b4ef9c312b497a"},
          {"04 Bass.wav", "f3b830c3271fa53ecae9f8e35625193b317c3bd495ee0869acb8bfba45a7abc7"},
          {"05 Guitar.wav", "afce18efbe8dcd0a197bde120088b8e54877d463fb4afe3b077178fd1b1aaa01"},
          {"06 Vox.wav", "1ed1568066eacb0e4f045052293eb11505ff49f3315547aca2d67afbe3e27d74"},
          {"07 Keys.wav", "95fcdbe0823580e6041a7a64c5b3c6f1cf3b865a673742e647acaf85bd0163b9"},
          {"08 Muted.wav", "dc8be9699c7a4d722357cc18024e79144e0a031eaa37752c202344f049269a74"},
          {"09 Lost.wav", "8a16709a3f0321648833aa9897500d0a08ac0b64936fd5b3d05086ccae250717"},
          {"10 Pad.wav", "85752a85ddbb39b254e4d47a0b68925eaf7350b63402548de0298f540200c800"},
          {"Bytes tempo.mid", "42475b0813fb0af8bd33d17e0c125c8bafe211c8c0583a1a6d2ffdc5ebc08cca"},
          {"Bytes.als", "6d70c8fded9cecc863c569d197249b7c08c465fde1e491bcc3721bbf3b16b0a7"},
          {"Plate return.wav", "c16174a01cc3d9f84d12569087e3984e4307bf64129d9e0c016bd4aa41d1479e"},
          {"Reference mix (no vocals).wav", "04f41fd9a208de1061ed6f04285d5b5fcda11185e46f3c71b34acc6d2e6b8671"},
          {"Reference mix.wav", "b4871c051b42f8ad45329f9449431488a1b1bad7bb4a1ff1ebb8484f3827e568"},
          {"Room return.wav", "3d08e2e6f48b20f568e0e0fcbe881cc83a989c7568e2cb47c84a204025e6c069"},
          {"SONG.txt", "6f76be69f552fa18d574834dc66a6ef7c7cf32e5d6be736064c25c4e45604736"},
          {"song.json", "d1610e7d35e68057ed4f8567e4d469420b72398e742b5a006973b86764ac829b"}}},
        {"the mix preset", ExportPreset::mix, [](SongDocument&, ExportOptions&) {},
         {
          {"01 Kick.wav", "b234899f82c6f4cec0e68f53c339852ba4a9e09cb298875d946a758083c6b191"},
          {"02 Snare.wav", "0d2c39652c9133e290c543a450708749a1bf641049938c57d2b4ef9c312b497a"},
          {"03 Bass.wav", "6d3c51b9414979458f28f9600f3ce134d5128fd4f82828ee4ca036ceeb930daa"},
          {"04 Guitar.wav", "afce18efbe8dcd0a197bde120088b8e54877d463fb4afe3b077178fd1b1aaa01"},
          {"05 Vox.wav", "03d8f9cab57f0caf6599178a009d36500c4185746782fade7302936963f39a02"},
          {"06 Keys.wav", "95fcdbe0823580e6041a7a64c5b3c6f1cf3b865a673742e647acaf85bd0163b9"},
          {"07 Muted.wav", "dc8be9699c7a4d722357cc18024e79144e0a031eaa37752c202344f049269a74"},
          {"08 Lost.wav", "8a16709a3f0321648833aa9897500d0a08ac0b64936fd5b3d05086ccae250717"},
          {"09 Pad.wav", "85752a85ddbb39b254e4d47a0b68925eaf7350b63402548de0298f540200c800"},
          {"SONG.txt", "4887f8e037c19d656280f7a1705401fe9d4a296f46ac8b45f0376bef6d81cbf5"},
          {"song.json", "37b3a5c56fffbae3297e9416a87f06422bf6061231427694bab07d8758e74671"}}},
    };

    for (const PackageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, because configure changes the document and those changes must
        // not carry over.
        SongDocument doc = everyKindOfTrack("package-bytes");
        ExportOptions options;
        c.configure(doc, options);
        // The crunch print stands in for running the board's real effect, so the wet guitar does
        // not depend on a plug-in being installed.
        const ExportResult result = Exporter::exportSong(doc, c.preset, false, options, crunch);
        std::map<std::string, std::string> digests;
        // Takes every entry in the package folder, so a file that is missing or was not expected
        // fails the comparison just as a changed one does.
        for (const std::string& name : TestFiles::entries(result.folder))
            digests[name] = digest(result.folder / name, result.folder);
        // On a difference the whole table is printed, ready to be read against the one above.
        std::string table;
        for (const auto& [name, hash] : digests)
            table += "{\"" + name + "\", \"" + hash + "\"},\n";
        // EXPECT rather than ASSERT, so one differing case does not keep the others from running
        // and printing their tables.
        EXPECT_EQ(digests, c.digests) << table;
    }
}
