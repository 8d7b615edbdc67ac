/*
 * Fills the app, code delivery, domain, site and device fields of a seed through fillDemoApps, and
 * supplies the markup and accent colours of app sites. The rows are fixed literals, but clone
 * addresses are put together from the seed's code origin while the fill runs, so a different
 * origin has to be set beforehand. Records in separate fields are tied by id: the id of an app,
 * site or device is the key under which its code, checks, files or TV state is stored. The
 * MemorySeed functions at the end read no seed and can be called on their own.
 */
#include "VornAPIKit/Memory/MemorySeed.h"
#include "VornAPIKit/Memory/MemorySeedFill.h"

// The part of the demo the app, site, domain, code delivery and device services work on: four
// apps with their files and one seeded site, pull requests with checks and a branch rule, two
// custom domains and three websites, four devices with one readable file and a TV.

namespace VornAPIKit {

namespace {

// Shared by two colour names in accentStops() and by the fallback in accent(). beachReportSite()
// spells the same value out inside its markup, so a change here does not reach that text.
const QString blueAccent = QStringLiteral("#3b82f6");

// The name doubles as the slug and later as the repository part of the clone address, so it must
// already be in that form, such as "my-repair-app". A readable title goes in displayName, which
// the caller sets.
VornApp app(const QString &id, const QString &name, bool provisioned, const QString &createdAt)
{
    VornApp row;
    row.id = id;
    row.name = name;
    row.slug = name;
    row.provider = QStringLiteral("vorn");
    row.repoProvisioned = provisioned;
    row.createdAt = createdAt;
    return row;
}

// Builds the four rows first, then the tables keyed by their ids. Everything from the pull
// requests to the branch rule belongs to "a-3", so a lookup for another app finds no entry there.
void fillApps(MemorySeed &seed)
{
    VornApp portal = app(QStringLiteral("a-1"), QStringLiteral("art-show-portal"), true, QStringLiteral("2026-07-23 06:41"));
    portal.description = QStringLiteral("Gallery submissions");

    VornApp repair = app(QStringLiteral("a-2"), QStringLiteral("my-repair-app"), true, QStringLiteral("2026-09-06 19:29"));
    repair.icon = QStringLiteral("wrench");
    repair.color = QStringLiteral("orange-yellow");
    repair.displayName = QStringLiteral("My Repair App");

    VornApp beach = app(QStringLiteral("a-3"), QStringLiteral("beach-report"), true, QStringLiteral("2026-08-19 11:02"));
    beach.description = QStringLiteral("Surf conditions");
    beach.icon = QStringLiteral("waves");
    // "blue" is not a key of accentStops(), so accent() gives it the default, which is the accent
    // written in this app's seeded site.
    beach.color = QStringLiteral("blue");
    beach.displayName = QStringLiteral("Beach Report");
    beach.targets = QStringList{QStringLiteral("web")};

    // The one app without a repository: it gets no clone address below and has no entry in
    // appCode.
    VornApp notes = app(QStringLiteral("a-4"), QStringLiteral("zephyr-notes"), false, QStringLiteral("2026-06-04 08:10"));
    seed.apps = {portal, repair, beach, notes};
    // Runs over the rows in the seed, by reference, because the list holds copies: setting the
    // address on portal or beach would not reach it. For "beach-report" the address is the code
    // origin followed by "/code/beach-report.git".
    for (VornApp &row : seed.apps)
        if (row.repoProvisioned)
            row.cloneUrl = seed.cloneUrl(row.name);

    seed.appCode[portal.id] = {
        {QStringLiteral("README.md"), QStringLiteral("# art-show-portal\n\nGallery submissions.\n")},
        {QStringLiteral("vorncontext.json"),
         QStringLiteral("{\n  \"name\": \"art-show-portal\",\n  \"targets\": [\n    \"web\"\n  ]\n}\n")},
        {QStringLiteral("site/index.vorn"), QStringLiteral("# Art Show Portal\n\nSubmit your work by Friday.\n")},
        {QStringLiteral("site/pages/about.vorn"), QStringLiteral("# About\n\nA gallery's front door.\n")},
    };
    seed.appCode[repair.id] = {
        {QStringLiteral("README.md"), QStringLiteral("# my-repair-app\n")},
        {QStringLiteral("site/index.vorn"), QStringLiteral("# My Repair App\n\nBook a repair.\n")},
    };
    seed.appCode[beach.id] = {
        {QStringLiteral("README.md"), QStringLiteral("# beach-report\n\nSurf conditions.\n")},
        {QStringLiteral("vorncontext.json"), QStringLiteral("{\n  \"name\": \"beach-report\"\n}\n")},
        {QStringLiteral("src/main.rs"), QStringLiteral("fn main() {\n    println!(\"Surf's up at the point.\");\n}\n")},
        {QStringLiteral("site/index.vorn"), QStringLiteral("# Beach Report\n")},
    };
    seed.appSites[beach.id] = MemorySeed::beachReportSite();

    seed.appPRs[beach.id] = {
        {12, QStringLiteral("Show today's banner on the report"), QStringLiteral("open"), QStringLiteral("vorny/banner"),
         QStringLiteral("main"), true, std::nullopt},
        {9, QStringLiteral("Fix tide table"), QStringLiteral("merged"), QStringLiteral("fix/tide"), QStringLiteral("main"),
         false, DemoPeople::userLogin},
    };
    seed.appChecks[beach.id] = {QStringLiteral("unit")};
    // The rule on "main" names the check "unit", the same one appChecks lists for new pull
    // requests. Rename both together, or the rule will name a check that is not queued.
    seed.branchRules[beach.id] = {{QStringLiteral("main"), {QStringLiteral("unit")}, true, false,
                                   {QStringLiteral("admin"), QStringLiteral("editor")}, true}};
    seed.deployOnMerge = true;
}

void fillDomainsAndSites(MemorySeed &seed)
{
    const QString company = DemoPeople::companyDomain;
    const QString launch = QStringLiteral("launch.") + company;
    // These rows are filled by position, so a field added or moved in the record types shifts the
    // values. "dom-1" refers to "site-1" in the site list below, while the pending "dom-2" has no
    // site.
    seed.domains = {
        {QStringLiteral("dom-1"), company, QStringLiteral("active"), QStringLiteral("issued"), true, QStringLiteral("site-1"),
         std::nullopt, QStringLiteral("Harbex"), std::nullopt, Permissions{}},
        {QStringLiteral("dom-2"), launch, QStringLiteral("pending"), QStringLiteral("none"), false, std::nullopt, std::nullopt,
         std::nullopt, std::nullopt, Permissions{}},
    };
    seed.domainsTakenElsewhere = {QStringLiteral("taken.example.com")};
    // Keyed by the full domain name, not by the "dom-" id, so the keys reuse the strings the
    // domain rows were built from.
    seed.domainGuess = {{launch, QStringLiteral("namecheap")}, {company, QStringLiteral("cloudflare")}};
    seed.sites = {
        {QStringLiteral("site-1"), QStringLiteral("Harbex"), true, QStringLiteral("harbex"), QStringLiteral("ocean"), 4,
         QStringLiteral("Sep 12, 2026")},
        {QStringLiteral("site-2"), QStringLiteral("Launch page"), false, std::nullopt, QStringLiteral("sand"), 1,
         QStringLiteral("Sep 15, 2026")},
        {QStringLiteral("site-empty"), QStringLiteral("Untitled"), false, std::nullopt, QStringLiteral("ocean"), 0,
         QStringLiteral("Sep 16, 2026")},
    };
}

// Here seen is an age in seconds, not a point in time, so a larger number means a device that has
// been away longer.
Device device(const QString &id, const QString &key, const QString &name, const QString &platform, bool inference,
              int64_t seen, QStringList capabilities)
{
    Device row;
    row.id = id;
    row.deviceKey = key;
    row.name = name;
    row.platform = platform;
    row.useForInference = inference;
    row.secondsSinceSeen = seen;
    row.capabilities = std::move(capabilities);
    return row;
}

// Joins folder and name with one slash, so folder must not end in one: "/Users/mara" and
// "notes.vorn" give "/Users/mara/notes.vorn". Directories are passed without a size.
DeviceFileEntry entry(const QString &folder, const QString &name, bool directory, std::optional<int64_t> size)
{
    return {name, folder + QLatin1Char('/') + name, directory, size, std::nullopt};
}

void fillDevices(MemorySeed &seed)
{
    using namespace DemoPeople;
    const QString infer = QStringLiteral("infer"), build = QStringLiteral("build"), shell = QStringLiteral("shell");
    Device mini = device(QStringLiteral("d-mini"), QStringLiteral("dk-mini"), miniHost, QStringLiteral("macos"), false, 8,
                         {infer, build, shell, QStringLiteral("tv")});
    // The TV fields go with the "tv" capability above and the deviceTv row stored under this
    // device's id; no other device here has any of the three.
    mini.tvRuntime = QStringLiteral("vornstream/1.0");
    mini.tvWidevine = true;
    mini.tvDisplays = QList<TvDisplay>{{3840, 2160}};
    Device laptop = device(QStringLiteral("d-mbp"), QStringLiteral("dk-mbp"), laptopHost, QStringLiteral("macos"), false, 16,
                           {infer, shell, QStringLiteral("fs")});
    Device gx10 = device(QStringLiteral("d-gx10"), QStringLiteral("dk-gx10"), gx10Host, QStringLiteral("linux"), true, 12,
                         {infer, build});
    gx10.model = QStringLiteral("laguna-s");
    gx10.modelDisplayName = QStringLiteral("Laguna S 2.1");
    // Last seen 1793590 seconds ago, about 20.8 days, against 8 to 16 seconds for the others, and
    // with no capabilities.
    Device air = device(QStringLiteral("d-air"), QStringLiteral("dk-air"), airHost, QStringLiteral("macos"), false, 1793590, {});
    seed.devices = {mini, laptop, gx10, air};

    // Must equal the path entry() gives the "Projects" folder in the home listing, since the
    // listing of that folder is stored under this string.
    const QString projects = userHome + QStringLiteral("/Projects");
    const DeviceFileEntry notes = entry(userHome, QStringLiteral("notes.vorn"), false, 812);
    seed.deviceFiles[laptop.id] = {
        {userHome, {entry(userHome, QStringLiteral("Projects"), true, std::nullopt), notes}},
        {projects, {entry(projects, QStringLiteral("harbex"), true, std::nullopt)}},
    };
    // Uses the path of the entry itself as the key, so the listed file and its text cannot drift
    // apart.
    seed.deviceFileContents[notes.path] = QStringLiteral("# Notes\n\nHello from the memory device.");
    seed.deviceModelFits[laptop.id] = DeviceModelFits::memorySample(laptop.id);
    seed.deviceTv[mini.id] = {QStringLiteral("youtube"), true,
                              {{QStringLiteral("youtube"), QStringLiteral("YouTube")},
                               {QStringLiteral("netflix"), QStringLiteral("Netflix")}}};
}

} // namespace

// The first three calls write separate fields and read nothing from each other, so their order
// does not matter.
void fillDemoApps(MemorySeed &seed)
{
    fillApps(seed);
    fillDomainsAndSites(seed);
    fillDevices(seed);
    fillStyles(seed);
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. In the markup each page closes with its own "::" after the blocks inside it have closed.
const QString &MemorySeed::beachReportSite()
{
    static const QString site = QStringLiteral(
        "::site\n"
        "name: Beach Report\n"
        "description: Clean lines at dawn, glassy.\n"
        "accent: #3b82f6\n"
        "theme: light\n"
        "::\n"
        "\n"
        "::nav[id=nav]\n"
        "- [Home](/)\n"
        "- [About](/about)\n"
        "::\n"
        "\n"
        "::page[route=\"/\" title=\"Home\"]\n"
        "::hero[id=hero badge=\"Today\" align=left]\n"
        "# Clean lines at dawn, glassy.\n"
        "Wind, swell and tide for the beaches you ride.\n"
        "::\n"
        "\n"
        "::features[id=features columns=3]\n"
        "- **Swell** \u2014 height and period\n"
        "- **Wind** \u2014 direction and speed\n"
        "- **Tide** \u2014 the day's curve\n"
        "::\n"
        "::\n"
        "\n"
        "::page[route=\"/about\" title=\"About\"]\n"
        "::hero[id=hero]\n"
        "# About Beach Report\n"
        "Made by surfers who check the sea.\n"
        "::\n"
        "::");
    return site;
}

QString MemorySeed::standInSite(const QString &title, const QString &description, const QString &accent)
{
    QString site;
    // Title and description are counted twice because each is inserted twice. The fixed text is a
    // little over 150 characters, so 160 covers it and the string need not grow while it is put
    // together.
    site.reserve(160 + title.size() * 2 + description.size() * 2 + accent.size());
    site += QStringLiteral("::site\nname: ") + title;
    site += QStringLiteral("\ndescription: ") + description;
    site += QStringLiteral("\naccent: ") + accent;
    site += QStringLiteral("\ntheme: light\n::\n\n::nav[id=nav]\n- [Home](/)\n::\n\n::page[route=\"/\" title=\"Home\"]\n"
                           "::hero[id=hero align=left]\n# ") +
            title;
    site += QLatin1Char('\n') + description;
    site += QStringLiteral("\n::\n::");
    return site;
}

// The keys are whole gradient-style names, matched exactly: "blue-cyan" is found, while "blue" or
// "cyan" alone is not.
const std::map<QString, QString> &MemorySeed::accentStops()
{
    static const std::map<QString, QString> stops = {
        {QStringLiteral("blue-cyan"), blueAccent},
        {QStringLiteral("purple-indigo"), QStringLiteral("#a855f7")},
        {QStringLiteral("pink-orange"), QStringLiteral("#ec4899")},
        {QStringLiteral("orange-yellow"), QStringLiteral("#f97316")},
        {QStringLiteral("teal-green"), QStringLiteral("#14b8a6")},
        {QStringLiteral("red-pink"), QStringLiteral("#ef4444")},
        {QStringLiteral("indigo-blue"), QStringLiteral("#6366f1")},
        {QStringLiteral("green-mint"), QStringLiteral("#22c55e")},
        {QStringLiteral("cyan-blue"), QStringLiteral("#06b6d4")},
        {QStringLiteral("mint-teal"), QStringLiteral("#4ade80")},
        {QStringLiteral("brown-orange"), QStringLiteral("#a16207")},
        {QStringLiteral("blue-purple"), blueAccent},
    };
    return stops;
}

// A missing colour and an unknown one take the same path to the default, so the caller always gets
// a usable accent. "teal-green" gives "#14b8a6".
QString MemorySeed::accent(const std::optional<QString> &color)
{
    if (color) {
        const auto &stops = accentStops();
        if (const auto found = stops.find(*color); found != stops.end())
            return found->second;
    }
    return blueAccent;
}

} // namespace VornAPIKit
