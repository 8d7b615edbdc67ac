// An in-memory app's identity, icon, repository and look, and the site rewrites they make.
#include "TestSupport.h"

#include "VornAPIKit/Core/CredentialStore.h"
#include "VornAPIKit/Memory/MemoryAppsService.h"
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemorySeedParts.h"
#include "VornAPIKit/Memory/MemoryState.h"
#include "VornAPIKit/Memory/MemoryStyles.h"
#include "VornAPIKit/Models/AppRecords.h"
#include "VornAPIKit/Models/CodeRecords.h"
#include "VornAPIKit/Models/DocRecords.h"

#include <gtest/gtest.h>

#include "Platform/Settings/SettingsStore.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <atomic>
#include <set>
#include <thread>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

// Pairs an HTTP status with a service code, so a comparison against it fails when either of the
// two differs.
VornError identityRefused(int status, const char *code) { return VornError::rejected(status, QString::fromLatin1(code)); }

// Each test builds its own world from the default seed, so changes made in one test do not reach
// another. The members are initialised in the order they are declared, and apps is built from
// state and store, so it has to stay below both.
struct IdentityWorld {
    std::shared_ptr<MemoryCredentialStore> store = std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1});
    std::shared_ptr<MemoryState> state = MemoryState::create(MemorySeed::makeDefault(DemoSecrets{}));
    MemoryAppsService apps{state, store};

    // Returns a copy taken inside one transaction. Callers may index or change it freely, for
    // instance with operator[] on a map, without touching the state, but they have to call again
    // to see later changes.
    MemorySeed seed()
    {
        return state->transact([](MemoryState::Turn &turn) { return turn.fields.seed; });
    }
    // Finds the document by the id "site-" plus the app id, so "a-3" reads "site-a-3". A missing
    // document and an empty one both give an empty string, which is why hasSite exists beside it.
    QString site(const QString &app)
    {
        for (const DocDetail &doc : seed().docs)
            if (doc.id == "site-" + app)
                return doc.content;
        return {};
    }
    bool hasSite(const QString &app)
    {
        for (const DocDetail &doc : seed().docs)
            if (doc.id == "site-" + app)
                return true;
        return false;
    }
    // Puts the source straight into appSites instead of going through saveSite. The tests then
    // read it back with site(), which looks in docs, so the two have to agree by the time a later
    // call has finished.
    void setSource(const QString &app, const QString &source)
    {
        state->transact([&](MemoryState::Turn &turn) { turn.fields.seed.appSites[app] = source; });
    }
};

// Carries both locks, so the same text serves the colour test and the style test. It is compared
// whole, so even a changed blank or line break would fail.
const QString lockedSite = "::site\nname: Locked\naccent: #3b82f6\naccent-locked: true\nstyle: comic\nstyle-locked: true\n::\n::page[route=\"/\"]\n::";

} // namespace

TEST(MemoryIdentity, IdentityIsCheckedThenSetAndRecoloursAnUnlockedSite)
{
    IdentityWorld world;
    // The rows fix the order of the checks. With the unknown app "a-404", blank values and a
    // wrongly cased colour still give 400, so the input is judged before the app is looked up; a
    // valid colour then gives 404. The last row shows that setIdentity wants an id:
    // "beach-report", which setStyle accepts further down, is not found here.
    const struct {
        const char *id;
        std::optional<QString> icon, color, title;
        VornError error;
    } refusals[] = {
        {"a-404", QString(" \t"), QString::fromUtf16(u"\u3000"), std::nullopt, identityRefused(400, "nothing_to_set")},
        {"a-404", std::nullopt, QString("Teal-Green"), std::nullopt, identityRefused(400, "invalid_identity")},
        {"a-404", std::nullopt, QString("teal-green"), std::nullopt, identityRefused(404, "not_found")},
        {"beach-report", QString("waves"), std::nullopt, std::nullopt, identityRefused(404, "not_found")},
    };
    for (const auto &c : refusals)
        EXPECT_EQ(errorOf(world.apps.setIdentity(c.id, c.icon, c.color, c.title)), c.error) << c.error.text().toStdString();

    // No website: the colour sticks to the app and no site document is made.
    const AppIdentityResult bare = run(world.apps.setIdentity("a-1", QString(" star "), QString(" teal-green\t"), std::nullopt));
    // The icon went in as " star " and the colour with a blank before and a tab after; both come
    // back trimmed.
    EXPECT_EQ(bare.icon, "star");
    EXPECT_EQ(bare.color, "teal-green");
    EXPECT_FALSE(bare.siteUpdated);
    EXPECT_FALSE(world.hasSite("a-1"));

    // The beach site already shows the blue accent "blue-purple" gives.
    const AppIdentityResult same = run(world.apps.setIdentity("a-3", std::nullopt, QString("blue-purple"), QString("Beach")));
    EXPECT_FALSE(same.siteUpdated);
    EXPECT_EQ(same.displayName, "Beach");
    // Comparing the whole text shows that an accent which already matches leaves the site as it
    // was, not merely reported as unchanged.
    EXPECT_EQ(world.site("a-3"), MemorySeed::beachReportSite());

    // The title is left out here, so the "Beach" set by the call before must survive. The new
    // colour maps to #14b8a6, and the one rewrite takes the site from version 1 to 2.
    const AppIdentityResult recoloured = run(world.apps.setIdentity("a-3", std::nullopt, QString("teal-green"), std::nullopt));
    EXPECT_TRUE(recoloured.siteUpdated);
    EXPECT_EQ(recoloured.siteVersion, 2);
    EXPECT_EQ(recoloured.displayName, "Beach");
    // The line breaks on both sides make this match a whole line, so an indented accent line or
    // one with text after the value would not pass.
    EXPECT_TRUE(world.site("a-3").contains("\naccent: #14b8a6\n"));

    world.setSource("a-2", lockedSite);
    // The accent lock guards the site text alone: the app still takes "red-pink", while the source
    // keeps its own accent.
    const AppIdentityResult locked = run(world.apps.setIdentity("a-2", std::nullopt, QString("red-pink"), std::nullopt));
    EXPECT_FALSE(locked.siteUpdated);
    EXPECT_EQ(locked.color, "red-pink");
    EXPECT_EQ(world.site("a-2"), lockedSite);
}

TEST(MemoryIdentity, TheAccentLineIsReplacedOrAddedInTheHeaderOnly)
{
    // No accent in the header: one is added just before the closing "::". Two indented accents:
    // both are replaced and lose their indent, while the accent inside "::hero" stays #000. A
    // header that is not closed, or a text that does not start with "::site", gives no result
    // instead of a guess.
    const struct {
        QString source;
        std::optional<QString> rewritten;
    } cases[] = {
        {"::site\nname: A\n::\n::page\n::", "::site\nname: A\naccent: #fff\n::\n::page\n::"},
        {"::site\n  accent: #000\nname: A\n  accent: #000\n::\n::hero\naccent: #000\n::",
         "::site\naccent: #fff\nname: A\naccent: #fff\n::\n::hero\naccent: #000\n::"},
        {"::site\nname: A\naccent: #000\n", std::nullopt},
        {"name: A\n::page\n::", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MemoryAppsService::withAccent(c.source, "#fff"), c.rewritten) << c.source.toStdString();
}

TEST(MemoryIdentity, OnlyPictureHeadsPassAndFileAgrees)
{
    // Takes ints because a value such as 0x89 does not fit a signed char, and a braced list
    // refuses that narrowing; the cast inside makes the conversion explicit.
    const auto bytes = [](std::initializer_list<int> values) {
        QByteArray out;
        for (int v : values)
            out.append(char(v));
        return out;
    };
    // Accepted heads stand beside ones that just miss: eight PNG bytes pass and seven fail, three
    // JPEG bytes pass and two fail. "RIFF" alone decides nothing, since "WEBP" must follow at
    // offset 8, so WAVE and an 11-byte head fail. The lengths 12 and 11 are spelled out because
    // the zero bytes would otherwise end the string after "RIFF".
    const std::pair<QByteArray, bool> heads[] = {
        {bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}), false},
        {bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}), true},
        {bytes({0xFF, 0xD8, 0xFF}), true},
        {bytes({0xFF, 0xD8}), false},
        {"GIF89a", true},
        {"GIF8", false},
        {QByteArray("RIFF\0\0\0\0WEBP", 12), true},
        {QByteArray("RIFF\0\0\0\0WAVE", 12), false},
        {QByteArray("RIFF\0\0\0\0WEB", 11), false},
        {"<svg/>", false},
        {{}, false},
    };
    for (const auto &[head, raster] : heads)
        EXPECT_EQ(MemoryAppsService::sniffsAsRaster(head), raster) << head.toHex().toStdString();

    // Real files from the image tools and Qt's writers, and non-images, against `file`.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ppm = dir.filePath("dot.ppm");
    QProcess make;
    make.setStandardOutputFile(ppm);
    // ppmmake prints the picture to standard output, so the redirection into the file has to be
    // set before the start. A tool that is absent, fails or takes over a minute ends the test
    // here, as the converters below need this file.
    make.start("ppmmake", {"rgb:20/80/c0", "4", "3"});
    ASSERT_TRUE(make.waitForFinished(60000) && make.exitCode() == 0) << "ppmmake from netpbm";
    // The four pictures have to be the first entries: the loop that cuts heads short takes entries
    // 0 to 3.
    QStringList files;
    for (const auto &[tool, name] : {std::pair("pnmtopng", "dot.png"), std::pair("pnmtojpeg", "dot.jpg"), std::pair("ppmtogif", "dot.gif")}) {
        QProcess convert;
        convert.setStandardInputFile(ppm);
        convert.setStandardOutputFile(dir.filePath(name));
        convert.start(tool, {});
        ASSERT_TRUE(convert.waitForFinished(60000) && convert.exitCode() == 0) << tool;
        files << dir.filePath(name);
    }
    QImage picture(5, 4, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QImageWriter webp(dir.filePath("dot.webp"), "webp");
    ASSERT_TRUE(webp.write(picture)) << webp.errorString().toStdString();
    files << dir.filePath("dot.webp");
    // The WAV file shares its "RIFF" start with WebP, which makes it the closest non-image here.
    // Its length of 44 is given because the body is full of zero bytes.
    const std::pair<const char *, QByteArray> others[] = {
        {"note.txt", "just text\n"}, {"page.html", "<html><body>x</body></html>\n"}, {"empty.bin", ""},
        {"wave.wav", QByteArray("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\1\0\1\0\x44\xac\0\0\x88\x58\1\0\2\0\x10\0data\0\0\0\0", 44)}};
    for (const auto &[name, body] : others) {
        // The QFile closes at the end of each pass, which writes its bytes out before `file` and
        // the later read open the same path.
        QFile out(dir.filePath(name));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(body);
        files << out.fileName();
    }
    // Heads cut short: a picture's first bytes alone are not a picture.
    for (const QString &full : QStringList(files.mid(0, 4))) {
        // The loop walks a copy of the first four entries because it appends to files as it goes,
        // and growing the list being walked could invalidate its iterators. Two bytes are kept,
        // one fewer than the shortest head accepted above, the three of JPEG.
        QFile in(full);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray head = in.read(2);
        QFile cut(full + ".cut");
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(head);
        files << cut.fileName();
    }
    for (const QString &path : files) {
        QProcess file;
        // The two options reduce the answer to the bare type, and trimming drops the line break
        // after it. The expected result comes from that type, so sniffsAsRaster is measured
        // against an independent judge and not against a list kept in the test.
        file.start("file", {"--brief", "--mime-type", path});
        ASSERT_TRUE(file.waitForFinished(60000) && file.exitCode() == 0) << "file";
        const QString mime = QString::fromUtf8(file.readAllStandardOutput()).trimmed();
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        const bool raster = QStringList{"image/png", "image/jpeg", "image/gif", "image/webp"}.contains(mime);
        EXPECT_EQ(MemoryAppsService::sniffsAsRaster(in.readAll()), raster) << path.toStdString() << " " << mime.toStdString();
    }
}

TEST(MemoryIdentity, IconsAreCheckedByTheirHeadAndRepositoriesMarkedOnce)
{
    IdentityWorld world;
    // Eight signature bytes with no image data behind them are enough for the upload to be
    // accepted.
    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // With the same unknown app, an empty body gives 400, a body that is no picture 415, and only
    // a good one gets as far as the 404. Further down, a PNG head declared as "text/plain" is
    // accepted, so the bytes count and not the declared type.
    EXPECT_EQ(errorOf(world.apps.uploadIcon("a-404", "x.png", "image/png", {})), identityRefused(400, "missing_file"));
    EXPECT_EQ(errorOf(world.apps.uploadIcon("a-404", "x.png", "image/png", "hello")), identityRefused(415, "bad_image"));
    EXPECT_EQ(errorOf(world.apps.uploadIcon("a-404", "x.png", "image/png", png)), identityRefused(404, "not_found"));
    EXPECT_EQ(run(world.apps.uploadIcon("a-2", "x", "text/plain", png)).iconUrl, "/images/mem-icon-a-2/file");
    EXPECT_EQ(world.seed().apps[1].iconUrl, "/images/mem-icon-a-2/file");
    EXPECT_EQ(run(world.apps.removeIcon("a-2")), (AppIconResult{"a-2", std::nullopt}));
    // Removing an icon that is already gone succeeds with the same answer, so a repeated call does
    // no harm.
    EXPECT_EQ(run(world.apps.removeIcon("a-2")), (AppIconResult{"a-2", std::nullopt}));
    EXPECT_EQ(errorOf(world.apps.removeIcon("my-repair-app")), identityRefused(404, "not_found"));

    // createRepo takes a name as well as an id: "zephyr-notes" and the later "a-4" reach the same
    // app. The second call therefore answers "exists" and has no exportSha, since nothing was
    // exported.
    const AppRepoCreated first = run(world.apps.createRepo("zephyr-notes"));
    EXPECT_EQ(first.appId, "a-4");
    EXPECT_EQ(first.status, "created");
    EXPECT_TRUE(first.repoProvisioned);
    EXPECT_EQ(first.cloneUrl, world.seed().cloneUrl("zephyr-notes"));
    ASSERT_TRUE(first.exportSha);
    EXPECT_TRUE(first.exportSha->startsWith("mem-"));
    const std::map<QString, QString> files = world.seed().appCode["a-4"];
    // The count has to hold before the at() calls, which throw on a missing key. It also shows
    // that a new repository holds the README and the site source and nothing else.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files.at("README.md"), "# zephyr-notes\n");
    EXPECT_EQ(files.at("site/index.vorn"), world.site("a-4"));
    const AppRepoCreated again = run(world.apps.createRepo("a-4"));
    EXPECT_EQ(again.status, "exists");
    EXPECT_FALSE(again.exportSha);

    // Seeded code keeps its files and gains the site's.
    const std::map<QString, QString> seeded = world.seed().appCode["a-3"];
    ASSERT_FALSE(seeded.empty());
    run(world.apps.createRepo("a-3"));
    // The whole map is compared, so a seeded file that was changed or dropped fails the test, as
    // does one added beside the site's.
    std::map<QString, QString> expected = seeded;
    expected["site/index.vorn"] = MemorySeed::beachReportSite();
    EXPECT_EQ(world.seed().appCode["a-3"], expected);
}

TEST(MemoryIdentity, RepositoriesAreClonedFromTheCodeOriginSetting)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // An INI file in the temporary folder keeps this test away from the user's own settings, and
    // it starts with no value stored, so the first read gives the default.
    Platform::Settings::SettingsStore settings(folder.filePath("code.ini"), QSettings::IniFormat);
    EXPECT_EQ(MemorySeed::codeOriginFromSettings(&settings), "https://vorn.example.com");
    // The blanks and the closing slash are dropped. With the slash kept, adding "/code/" would put
    // a double slash into the clone address.
    settings.setValue(MemorySeed::codeOriginKey, " https://git.example.net/ ");
    EXPECT_EQ(MemorySeed::codeOriginFromSettings(&settings), "https://git.example.net");

    MemorySeed seed = MemorySeed::makeDefault(DemoSecrets{});
    EXPECT_EQ(seed.apps[0].cloneUrl, seed.codeOrigin + "/code/art-show-portal.git");
    // The origin is changed on the seed before the state is made from it, and createRepo then
    // builds the address from the new value.
    seed.codeOrigin = "https://git.example.net";
    const auto state = MemoryState::create(seed);
    MemoryAppsService apps{state, std::make_shared<MemoryCredentialStore>(VornTokens{"a", "r", 1})};
    EXPECT_EQ(run(apps.createRepo("a-4")).cloneUrl, "https://git.example.net/code/zephyr-notes.git");
}

TEST(MemoryIdentity, LooksAndPalettesAreOfferedCheckedAndLocked)
{
    IdentityWorld world;
    const StyleRegistry looks = run(MemoryStylesService(world.state, world.store).list());
    QStringList keys;
    for (const StyleEntry &entry : looks.styles)
        keys << entry.key;
    EXPECT_EQ(keys, (QStringList{"vorn", "comic", "novus", "renaissance", "plain", "terminal", "studio", "midnight-neon"}));

    // The source field tells where the look was found, and this test passes through its three
    // values: "default" with nothing chosen, "row" once a palette is stored for the app, and "doc"
    // once the site text names a style.
    const AppStyle fresh = run(world.apps.style("a-3"));
    EXPECT_EQ(fresh.style, "vorn");
    EXPECT_EQ(fresh.palette, "vorn");
    EXPECT_EQ(fresh.source, "default");
    EXPECT_EQ(fresh.siteVersion, 1);

    // Blank input is refused before the app is looked up, as with setIdentity. Keys are matched by
    // exact case, so "Comic" fails although "comic" is offered, and an unknown palette shares the
    // code of an unknown look.
    const struct {
        const char *id;
        std::optional<QString> look, palette;
        VornError error;
    } refusals[] = {
        {"a-404", QString(" "), QString("\t"), identityRefused(400, "nothing_to_set")},
        {"a-404", QString("comic"), std::nullopt, identityRefused(404, "not_found")},
        {"a-3", QString("Comic"), std::nullopt, identityRefused(400, "invalid_style")},
        {"a-3", std::nullopt, QString("sunset"), identityRefused(400, "invalid_style")},
    };
    for (const auto &c : refusals)
        EXPECT_EQ(errorOf(world.apps.setStyle(c.id, c.look, c.palette)), c.error) << c.error.text().toStdString();

    // A palette lives beside the site and not in its text, so no rewrite happens and no site
    // version is reported.
    const AppStyleResult paletteOnly = run(world.apps.setStyle("a-3", std::nullopt, QString(" ocean ")));
    EXPECT_EQ(paletteOnly, (AppStyleResult{"a-3", "vorn", "ocean", false, std::nullopt}));
    EXPECT_EQ(run(world.apps.style("a-3")).source, "row");

    // A look is written into the site text, which moves from version 1 to 2. The "ocean" palette
    // from the call before stays because none is given here.
    const AppStyleResult look = run(world.apps.setStyle("beach-report", QString("novus"), std::nullopt));
    EXPECT_EQ(look, (AppStyleResult{"a-3", "novus", "ocean", true, 2}));
    EXPECT_EQ(MemorySiteStyle::key(world.site("a-3")), "novus");
    const AppStyle read = run(world.apps.style("a-3"));
    EXPECT_EQ(read.source, "doc");
    EXPECT_EQ(read.siteVersion, 2);
    EXPECT_EQ(run(world.apps.setStyle("a-3", QString("novus"), std::nullopt)).siteUpdated, false);

    world.setSource("a-2", lockedSite);
    // The lock refuses the whole call: "forest" is a valid palette, yet no row for the app is left
    // behind. The same palette passes on its own just below.
    EXPECT_EQ(errorOf(world.apps.setStyle("a-2", QString("plain"), QString("forest"))), identityRefused(409, "style_locked"));
    EXPECT_FALSE(world.seed().appStyleRows.contains("a-2"));
    EXPECT_EQ(run(world.apps.setStyle("a-2", std::nullopt, QString("forest"))), (AppStyleResult{"a-2", "vorn", "forest", false, std::nullopt}));
    const AppStyle lockedRead = run(world.apps.style("a-2"));
    EXPECT_TRUE(lockedRead.styleLocked);
    // The look comes from the site text, "comic", although setStyle has just answered "vorn" for
    // this app.
    EXPECT_EQ(lockedRead.style, "comic");
}

// Saves race recolourings and restylings of one site: no save answered "saved" is lost under a
// rewrite made from the text it replaced.
TEST(MemoryIdentity, RewritesNeverLoseASaveMadeMeanwhile)
{
    IdentityWorld world;
    constexpr int savers = 6;
    constexpr int savesEach = 1000;
    const QStringList colours{"teal-green", "red-pink", "blue-cyan", "orange-yellow"};
    const QStringList looks{"comic", "novus", "plain", "terminal"};
    std::atomic<bool> saving{true};
    // Each saver appends to its own list, and the vector has its full size before any thread
    // starts, so no lock is needed.
    std::vector<QStringList> saved(savers);
    std::vector<std::thread> threads;
    for (int t = 0; t < savers; ++t)
        threads.emplace_back([&, t] {
            for (int n = 0; n < savesEach; ++n) {
                // Saver and save number make each of the 6 × 1000 texts different, which the final
                // count relies on.
                const QString source = QStringLiteral("::site\nname: saver %1 save %2\n::\n::page[route=\"/\"]\n::").arg(t).arg(n);
                if (run(world.apps.saveSite("a-3", source)).saved())
                    saved[t] << source;
            }
        });
    // The two rewriters run until the flag clears, going round four colours and four looks so that
    // the rewrites keep changing.
    threads.emplace_back([&] {
        for (int n = 0; saving; ++n)
            run(world.apps.setIdentity("a-3", std::nullopt, colours[n % colours.size()], std::nullopt));
    });
    threads.emplace_back([&] {
        for (int n = 0; saving; ++n)
            run(world.apps.setStyle("a-3", looks[n % looks.size()], std::nullopt));
    });
    // The savers finish first, then the flag is cleared, and only then are the rewriters joined,
    // at the two places after the savers. Joining them before clearing the flag would wait
    // forever.
    for (int t = 0; t < savers; ++t)
        threads[t].join();
    saving = false;
    threads[savers].join();
    threads[savers + 1].join();

    // Every version is a save, or a rewrite of the version right before it.
    const MemorySeed seed = world.seed();
    const std::map<int, QString> &versions = seed.docVersions.at("site-a-3");
    std::set<QString> saves;
    for (const QStringList &list : saved)
        saves.insert(list.begin(), list.end());
    std::set<QString> stored;
    QString previous;
    // The map is ordered by version number, so previous is always the text of the version just
    // before. Version 1 is the starting text and is taken as it is.
    for (const auto &[number, text] : versions) {
        stored.insert(text);
        if (number == 1 || saves.contains(text)) {
            previous = text;
            continue;
        }
        // Tries the four colours and four looks on the previous text. If version 7 were a save and
        // version 8 a recolouring of version 6, none of the eight would give version 8, and the
        // lost save would show.
        bool rewritten = false;
        for (const QString &colour : colours)
            rewritten = rewritten || MemoryAppsService::withAccent(previous, MemorySeed::accentStops().at(colour)) == text;
        for (const QString &look : looks)
            rewritten = rewritten || MemorySiteStyle::with(previous, look) == text;
        ASSERT_TRUE(rewritten) << "version " << number << " is neither a save nor a rewrite of version " << number - 1;
        previous = text;
    }
    for (const QString &source : saves)
        ASSERT_TRUE(stored.contains(source)) << source.toStdString();
    // Reaching 6000 distinct texts means that each save was answered as saved; without this,
    // refused saves would shrink the test unnoticed.
    EXPECT_EQ(saves.size(), size_t(savers * savesEach));
    EXPECT_EQ(world.site("a-3"), versions.rbegin()->second);
}
