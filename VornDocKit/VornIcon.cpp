/*
 * Names the kit's icons and translates between the enum, its raw names, authored words, system
 * symbol names and picture paths. The raw name array is the source: the list of icons is counted
 * out by number, and the reverse table is built from that list and the array on first use.
 * resolve() normalises a word, tries the raw names and then the aliases. The tables are
 * function-local statics, built once and only read afterwards.
 */
#include "VornDocKit/VornIcon.h"

#include "VornDocKit/VornDocResources.h"

#include <array>

namespace VornDocKit {

namespace {

// The position in this array is the icon's numeric value, so the order must follow the enum
// exactly: VornIcon(0) is "accessibility" and VornIcon(1) is "activity". Inserting a name in one
// place and its enumerator in another shifts the names between the two. Too many entries fail to
// compile, but too few do not: the array fills its tail with null pointers.
constexpr std::array<const char16_t*, vornIconCount> rawValues = {
    u"accessibility",
    u"activity",
    u"air-vent",
    u"alarm-smoke",
    u"album",
    u"alert-circle",
    u"ambulance",
    u"amphora",
    u"anchor",
    u"angry",
    u"annoyed",
    u"antenna",
    u"anvil",
    u"aperture",
    u"apple",
    u"apps",
    u"archive",
    u"armchair",
    u"arrow-down",
    u"arrow-left",
    u"arrow-right",
    u"arrow-up",
    u"atom",
    u"audio-lines",
    u"audio-waveform",
    u"award",
    u"axe",
    u"baby",
    u"backpack",
    u"badge",
    u"baggage-claim",
    u"banana",
    u"bandage",
    u"banknote",
    u"bar-chart",
    u"barcode",
    u"bath",
    u"bean",
    u"bed",
    u"bed-double",
    u"bed-single",
    u"beef",
    u"beer",
    u"bell-electric",
    u"biceps-flexed",
    u"bike",
    u"binoculars",
    u"biohazard",
    u"bird",
    u"blend",
    u"blinds",
    u"bolt",
    u"bone",
    u"book",
    u"book-a",
    u"book-copy",
    u"book-image",
    u"book-marked",
    u"book-open",
    u"bookmark",
    u"bot",
    u"box",
    u"boxes",
    u"brain",
    u"brain-circuit",
    u"brick-wall",
    u"briefcase",
    u"briefcase-business",
    u"briefcase-conveyor-belt",
    u"briefcase-medical",
    u"brush",
    u"bug",
    u"bug-play",
    u"building",
    u"bus",
    u"bus-front",
    u"cable",
    u"cable-car",
    u"cake",
    u"cake-slice",
    u"calendar",
    u"camera",
    u"candy",
    u"candy-cane",
    u"cannabis",
    u"captions",
    u"car",
    u"car-front",
    u"car-taxi-front",
    u"caravan",
    u"carrot",
    u"castle",
    u"cat",
    u"cctv",
    u"chart-candlestick",
    u"check",
    u"check-check",
    u"check-circle",
    u"chef-hat",
    u"cherry",
    u"chevron-down",
    u"chevron-left",
    u"chevron-right",
    u"chevron-up",
    u"church",
    u"cigarette",
    u"circle",
    u"circuit-board",
    u"citrus",
    u"clapperboard",
    u"clipboard",
    u"clock",
    u"cloud",
    u"cloud-drizzle",
    u"cloud-fog",
    u"cloud-hail",
    u"cloud-lightning",
    u"cloud-moon",
    u"cloud-moon-rain",
    u"cloud-rain",
    u"cloud-rain-wind",
    u"cloud-snow",
    u"cloud-sun",
    u"cloud-sun-rain",
    u"cloudy",
    u"clover",
    u"club",
    u"code",
    u"code-repos",
    u"coffee",
    u"coins",
    u"compass",
    u"computer",
    u"concierge-bell",
    u"contact",
    u"container",
    u"contrast",
    u"cookie",
    u"cooking-pot",
    u"copy",
    u"create",
    u"credit-card",
    u"croissant",
    u"crop",
    u"crosshair",
    u"crown",
    u"cuboid",
    u"cup-soda",
    u"currency",
    u"dam",
    u"database",
    u"deploy",
    u"dessert",
    u"devices",
    u"diameter",
    u"diamond",
    u"diamond-percent",
    u"dice-1",
    u"dices",
    u"disc",
    u"dna",
    u"docs",
    u"dog",
    u"dollar-sign",
    u"domains",
    u"donut",
    u"download",
    u"drafting-compass",
    u"drama",
    u"drill",
    u"droplet",
    u"droplets",
    u"drum",
    u"dumbbell",
    u"ear",
    u"eclipse",
    u"edit",
    u"egg",
    u"egg-fried",
    u"ethernet-port",
    u"euro",
    u"external-link",
    u"eye",
    u"factory",
    u"fan",
    u"feather",
    u"fence",
    u"file",
    u"file-text",
    u"files",
    u"film",
    u"filter",
    u"fingerprint",
    u"fire-extinguisher",
    u"fish",
    u"fish-symbol",
    u"flag",
    u"flame",
    u"flame-kindling",
    u"flashlight",
    u"flask",
    u"flask-conical",
    u"flask-round",
    u"flower",
    u"focus",
    u"folder",
    u"forklift",
    u"forward",
    u"frame",
    u"frown",
    u"fuel",
    u"fullscreen",
    u"gamepad",
    u"gauge",
    u"gavel",
    u"gem",
    u"ghost",
    u"gift",
    u"github",
    u"glass-water",
    u"globe",
    u"goal",
    u"graduation-cap",
    u"grape",
    u"guitar",
    u"hammer",
    u"hand-coins",
    u"hand-helping",
    u"hand-metal",
    u"hand-platter",
    u"handshake",
    u"hard-hat",
    u"hash",
    u"haze",
    u"hdmi-port",
    u"headphones",
    u"headset",
    u"heart",
    u"heart-crack",
    u"heart-handshake",
    u"heart-pulse",
    u"heater",
    u"history",
    u"home",
    u"hop",
    u"hospital",
    u"hotel",
    u"hourglass",
    u"house-plug",
    u"ice-cream-bowl",
    u"ice-cream-cone",
    u"image",
    u"images",
    u"inbox",
    u"indian-rupee",
    u"infinity",
    u"info",
    u"japanese-yen",
    u"joystick",
    u"kanban",
    u"key",
    u"lamp",
    u"lamp-ceiling",
    u"lamp-desk",
    u"lamp-floor",
    u"land-plot",
    u"landmark",
    u"laugh",
    u"layers",
    u"layout",
    u"leaf",
    u"leafy-green",
    u"lectern",
    u"library",
    u"life-buoy",
    u"lightbulb",
    u"link",
    u"list",
    u"loader",
    u"lock",
    u"lollipop",
    u"luggage",
    u"mail",
    u"mailbox",
    u"mails",
    u"map",
    u"map-pin",
    u"map-pin-check-inside",
    u"map-pin-house",
    u"map-pin-minus-inside",
    u"map-pin-plus-inside",
    u"map-pin-x-inside",
    u"map-pinned",
    u"martini",
    u"medal",
    u"megaphone",
    u"meh",
    u"memory-stick",
    u"menu",
    u"message-circle",
    u"message-square",
    u"messages",
    u"mic",
    u"microscope",
    u"microwave",
    u"milestone",
    u"milk",
    u"minus",
    u"monitor",
    u"moon",
    u"more",
    u"mountain",
    u"mountain-snow",
    u"music",
    u"new-chat",
    u"newspaper",
    u"nfc",
    u"notebook",
    u"notifications",
    u"nut",
    u"omega",
    u"orbit",
    u"origami",
    u"oxbane",
    u"package",
    u"paint-bucket",
    u"paint-roller",
    u"paintbrush",
    u"paintbrush-vertical",
    u"palette",
    u"paperclip",
    u"parking-meter",
    u"party-popper",
    u"pause",
    u"paw-print",
    u"pen",
    u"pen-line",
    u"pencil-line",
    u"pencil-ruler",
    u"percent",
    u"person-standing",
    u"philippine-peso",
    u"phone",
    u"piano",
    u"pickaxe",
    u"pie-chart",
    u"piggy-bank",
    u"pill",
    u"pill-bottle",
    u"pipette",
    u"pizza",
    u"plane",
    u"plane-landing",
    u"plane-takeoff",
    u"play",
    u"plus",
    u"plus-circle",
    u"pocket-knife",
    u"podcast",
    u"popcorn",
    u"popsicle",
    u"pound-sterling",
    u"presentation",
    u"projector",
    u"proportions",
    u"puzzle",
    u"pyramid",
    u"rabbit",
    u"radar",
    u"radiation",
    u"radio",
    u"radius",
    u"rail-symbol",
    u"rainbow",
    u"rat",
    u"ratio",
    u"receipt",
    u"receipt-cent",
    u"receipt-euro",
    u"receipt-indian-rupee",
    u"receipt-japanese-yen",
    u"receipt-pound-sterling",
    u"receipt-russian-ruble",
    u"receipt-swiss-franc",
    u"recycle",
    u"refresh-cw",
    u"refrigerator",
    u"repeat",
    u"reply",
    u"rewind",
    u"ribbon",
    u"rocket",
    u"rocking-chair",
    u"router",
    u"rss",
    u"ruler",
    u"russian-ruble",
    u"sailboat",
    u"salad",
    u"sandwich",
    u"satellite",
    u"scan",
    u"scan-barcode",
    u"scan-line",
    u"school",
    u"scissors",
    u"scroll",
    u"search",
    u"send",
    u"settings",
    u"shapes",
    u"share",
    u"shell",
    u"shield",
    u"shield-alert",
    u"shield-ban",
    u"shield-half",
    u"ship",
    u"ship-wheel",
    u"shirt",
    u"shopping-bag",
    u"shopping-basket",
    u"shopping-cart",
    u"shovel",
    u"shower-head",
    u"shrub",
    u"shuffle",
    u"sigma",
    u"signpost",
    u"signpost-big",
    u"siren",
    u"skull",
    u"smartphone",
    u"smartphone-nfc",
    u"smile",
    u"snail",
    u"snowflake",
    u"sofa",
    u"soup",
    u"spade",
    u"sparkles",
    u"speaker",
    u"speech",
    u"spray-can",
    u"sprout",
    u"squirrel",
    u"stamp",
    u"star",
    u"stethoscope",
    u"sticker",
    u"store",
    u"sun",
    u"sun-dim",
    u"sun-medium",
    u"sun-snow",
    u"sunrise",
    u"sunset",
    u"swatch-book",
    u"swiss-franc",
    u"sword",
    u"swords",
    u"syringe",
    u"tablet-smartphone",
    u"tablets",
    u"tag",
    u"tally-1",
    u"tangent",
    u"target",
    u"tasks",
    u"telescope",
    u"tent",
    u"tent-tree",
    u"test-tube",
    u"test-tube-diagonal",
    u"test-tubes",
    u"theater",
    u"thermometer",
    u"thermometer-snowflake",
    u"thermometer-sun",
    u"thumbs-down",
    u"thumbs-up",
    u"ticket",
    u"ticket-percent",
    u"ticket-slash",
    u"tickets",
    u"tickets-plane",
    u"tier-free",
    u"tier-premium",
    u"tier-pro",
    u"tier-ultra",
    u"timer",
    u"toilet",
    u"tornado",
    u"torus",
    u"tower-control",
    u"toy-brick",
    u"tractor",
    u"traffic-cone",
    u"train-front",
    u"train-front-tunnel",
    u"train-track",
    u"tram-front",
    u"trash",
    u"tree-deciduous",
    u"tree-palm",
    u"tree-pine",
    u"trees",
    u"trending-up",
    u"trophy",
    u"truck",
    u"turtle",
    u"tv",
    u"umbrella",
    u"university",
    u"upload",
    u"usb",
    u"user",
    u"users",
    u"utensils",
    u"utensils-crossed",
    u"utility-pole",
    u"vault",
    u"vegan",
    u"venetian-mask",
    u"video",
    u"videotape",
    u"view",
    u"voicemail",
    u"volleyball",
    u"volume",
    u"vorn-emblem",
    u"vorny",
    u"vote",
    u"wallet",
    u"wallet-cards",
    u"wallet-minimal",
    u"wand",
    u"wand-sparkles",
    u"warehouse",
    u"washing-machine",
    u"watch",
    u"waves",
    u"waves-ladder",
    u"waypoints",
    u"webcam",
    u"webhook",
    u"wheat",
    u"wind",
    u"wine",
    u"workspace",
    u"worm",
    u"wrench",
    u"x",
    u"zap",
};

}  // namespace

// Indexes the array without a range check, so the icon must lie between 0 and vornIconCount - 1. A
// value cast from stored or computed numbers has to be checked before it comes here. The text is
// read up to its terminating zero and a new string is built on each call.
QString rawValue(VornIcon icon) { return QString::fromUtf16(rawValues[size_t(icon)]); }

// Matches the raw name exactly, with no trimming and no change of case: "map-pin" is found, while
// "Map-Pin" and "map_pin" are not. Authored words should go through resolve(), which brings them
// into this form first and also knows the aliases.
std::optional<VornIcon> vornIcon(const QString& raw) {
    // The reverse of rawValue(), filled on the first call and kept for the life of the process, so
    // later calls cost one hash lookup and not a walk over the names. Initialisation of a local
    // static is guarded by the language, so threads calling at the same time still build it once.
    static const QHash<QString, VornIcon> byRawValue = [] {
        QHash<QString, VornIcon> table;
        // insert() replaces the value of a key already present, so raw names must be distinct.
        // With a duplicate, the later icon would win and the earlier one could no longer be found
        // by its name.
        for (VornIcon icon : allVornIcons()) table.insert(rawValue(icon), icon);
        return table;
    }();
    const auto it = byRawValue.constFind(raw);
    // The end iterator must not be dereferenced, so the miss is answered first. An empty optional
    // is the normal reply for an unknown name and lets resolve() go on to the aliases.
    if (it == byRawValue.constEnd()) return std::nullopt;
    return *it;
}

// Gives the icons in the order of their numeric values, so the element at position i is
// VornIcon(i). The reference stays valid until the statics are destroyed at exit, and callers
// share the one list.
const QList<VornIcon>& allVornIcons() {
    static const QList<VornIcon> all = [] {
        QList<VornIcon> icons;
        // Counts through the numbers and casts them, which relies on the enumerators running from
        // 0 to vornIconCount - 1 without gaps. An enumerator given an explicit value outside that
        // run would be left out of this list, and so out of the reverse table too.
        for (int i = 0; i < vornIconCount; ++i) icons.append(VornIcon(i));
        return icons;
    }();
    return all;
}

namespace VornIcons {

// Other words for the icons, consulted by resolve() after the raw names. Keys must be in
// normalised form, lower case with hyphens, because the word has been changed to that form before
// the lookup: a key written "trash_2" could never match, while an author's "trash_2" finds
// "trash-2". A key equal to a raw name would have no effect, as the raw name is found first.
const QHash<QString, VornIcon>& aliases() {
    // Several words may share an icon, as "warning" and "circle-alert" do, but a word has one
    // icon. Words here also win over the symbol catalogue in the document resolver: "person" gives
    // the user icon and is never looked up as the system symbol of that name. A word that should
    // yield to a symbol belongs in the resolver's own aliases instead.
    static const QHash<QString, VornIcon> table = {
        {QStringLiteral("circle-alert"), VornIcon::alertCircle},
        {QStringLiteral("warning"), VornIcon::alertCircle},
        {QStringLiteral("grid"), VornIcon::apps},
        {QStringLiteral("chart-column"), VornIcon::barChart},
        {QStringLiteral("chart-bar"), VornIcon::barChart},
        {QStringLiteral("done-all"), VornIcon::checkCheck},
        {QStringLiteral("double-check"), VornIcon::checkCheck},
        {QStringLiteral("circle-check"), VornIcon::checkCircle},
        {QStringLiteral("repo"), VornIcon::codeRepos},
        {QStringLiteral("repos"), VornIcon::codeRepos},
        {QStringLiteral("compose"), VornIcon::create},
        {QStringLiteral("square-pen"), VornIcon::create},
        {QStringLiteral("dollar"), VornIcon::dollarSign},
        {QStringLiteral("pencil"), VornIcon::edit},
        {QStringLiteral("document"), VornIcon::file},
        {QStringLiteral("funnel"), VornIcon::filter},
        {QStringLiteral("beaker"), VornIcon::flask},
        {QStringLiteral("house"), VornIcon::home},
        {QStringLiteral("photo"), VornIcon::image},
        {QStringLiteral("layout-dashboard"), VornIcon::layout},
        {QStringLiteral("dashboard"), VornIcon::layout},
        {QStringLiteral("pin"), VornIcon::mapPin},
        {QStringLiteral("location"), VornIcon::mapPin},
        {QStringLiteral("chat"), VornIcon::messageCircle},
        {QStringLiteral("more-horizontal"), VornIcon::more},
        {QStringLiteral("ellipsis"), VornIcon::more},
        {QStringLiteral("news"), VornIcon::newspaper},
        {QStringLiteral("bell"), VornIcon::notifications},
        {QStringLiteral("chart-pie"), VornIcon::pieChart},
        {QStringLiteral("add"), VornIcon::plus},
        {QStringLiteral("add-plus"), VornIcon::plus},
        {QStringLiteral("circle-plus"), VornIcon::plusCircle},
        {QStringLiteral("presentations"), VornIcon::presentation},
        {QStringLiteral("refresh"), VornIcon::refreshCw},
        {QStringLiteral("gear"), VornIcon::settings},
        {QStringLiteral("cog"), VornIcon::settings},
        {QStringLiteral("mobile"), VornIcon::smartphone},
        {QStringLiteral("vorn"), VornIcon::vornEmblem},
        {QStringLiteral("dyra"), VornIcon::vorny},
        {QStringLiteral("dislike"), VornIcon::thumbsDown},
        {QStringLiteral("like"), VornIcon::thumbsUp},
        {QStringLiteral("trash-2"), VornIcon::trash},
        {QStringLiteral("delete"), VornIcon::trash},
        {QStringLiteral("grow"), VornIcon::trendingUp},
        {QStringLiteral("person"), VornIcon::user},
        {QStringLiteral("workspaces"), VornIcon::workspace},
        {QStringLiteral("tool"), VornIcon::wrench},
        {QStringLiteral("close"), VornIcon::x},
    };
    return table;
}

// Turns an authored word into an icon, tolerating case, outer spaces and the choice of separator.
// " Map_Pin " becomes "map_pin", then "map-pin", and matches a raw name; "Circle Alert" becomes
// "circle-alert", misses the raw names and reaches alertCircle through the aliases. A missing,
// blank or unknown word gives no icon, leaving the choice of a fallback to the caller.
std::optional<VornIcon> resolve(const std::optional<QString>& word) {
    if (!word) return std::nullopt;
    // Trimming has to come before the separators are replaced: a trailing space would otherwise
    // turn into a hyphen, and "home " would be looked up as "home-".
    QString key = word->trimmed().toLower();
    if (key.isEmpty()) return std::nullopt;
    // Characters are replaced one for one and runs are not collapsed, so "map pin" matches but the
    // same words with two spaces between them become "map--pin" and do not.
    key.replace(u'_', u'-').replace(u' ', u'-');
    // Raw names come first, so adding an alias cannot change what an existing icon name means.
    if (auto icon = vornIcon(key)) return icon;
    const auto it = aliases().constFind(key);
    if (it == aliases().constEnd()) return std::nullopt;
    // An alias leads straight to an icon and not to another word, so one lookup is enough and
    // aliases cannot form a chain or a loop.
    return *it;
}

// Gives the system symbol that stands in for an icon where pictures cannot be shown. It only names
// the symbol and does not ask whether the catalogue has it; sfSymbol() makes that check and uses
// the fallback symbol if it fails. The mapping goes one way: several icons share a symbol, so an
// icon cannot be recovered from the name returned.
std::optional<QString> sfFallback(VornIcon icon) {
    switch (icon) {
        case VornIcon::activity: return QStringLiteral("waveform.path.ecg");
        case VornIcon::alertCircle: return QStringLiteral("exclamationmark.circle");
        case VornIcon::apps: return QStringLiteral("square.grid.2x2");
        case VornIcon::archive: return QStringLiteral("archivebox");
        case VornIcon::arrowDown: return QStringLiteral("arrow.down");
        case VornIcon::arrowLeft: return QStringLiteral("arrow.left");
        case VornIcon::arrowRight: return QStringLiteral("arrow.right");
        case VornIcon::arrowUp: return QStringLiteral("arrow.up");
        case VornIcon::award: return QStringLiteral("rosette");
        case VornIcon::barChart: return QStringLiteral("chart.bar");
        case VornIcon::book: return QStringLiteral("book");
        // The open book takes the same symbol as the plain one, while the notebook further down
        // gets "book.closed", so those two remain distinguishable as symbols.
        case VornIcon::bookOpen: return QStringLiteral("book");
        case VornIcon::bookmark: return QStringLiteral("bookmark");
        case VornIcon::box: return QStringLiteral("shippingbox");
        case VornIcon::briefcase: return QStringLiteral("briefcase");
        case VornIcon::calendar: return QStringLiteral("calendar");
        case VornIcon::camera: return QStringLiteral("camera");
        case VornIcon::check: return QStringLiteral("checkmark");
        // Shares the single tick with check, so the difference between one tick and two is lost
        // where only symbols are shown.
        case VornIcon::checkCheck: return QStringLiteral("checkmark");
        case VornIcon::checkCircle: return QStringLiteral("checkmark.circle");
        case VornIcon::chevronDown: return QStringLiteral("chevron.down");
        case VornIcon::chevronLeft: return QStringLiteral("chevron.left");
        case VornIcon::chevronRight: return QStringLiteral("chevron.right");
        case VornIcon::chevronUp: return QStringLiteral("chevron.up");
        case VornIcon::circle: return QStringLiteral("circle");
        case VornIcon::clipboard: return QStringLiteral("list.clipboard");
        case VornIcon::clock: return QStringLiteral("clock");
        case VornIcon::cloud: return QStringLiteral("cloud");
        case VornIcon::code: return QStringLiteral("chevron.left.forwardslash.chevron.right");
        case VornIcon::codeRepos: return QStringLiteral("chevron.left.forwardslash.chevron.right");
        case VornIcon::coffee: return QStringLiteral("cup.and.saucer");
        case VornIcon::compass: return QStringLiteral("safari");
        case VornIcon::copy: return QStringLiteral("doc.on.doc");
        // Shared with newChat, since both stand for starting something new; edit has the bare
        // "pencil", which keeps changing apart from creating.
        case VornIcon::create: return QStringLiteral("square.and.pencil");
        case VornIcon::creditCard: return QStringLiteral("creditcard");
        case VornIcon::database: return QStringLiteral("cylinder.split.1x2");
        case VornIcon::deploy: return QStringLiteral("icloud.and.arrow.up");
        case VornIcon::devices: return QStringLiteral("laptopcomputer.and.iphone");
        // docs and fileText both give the page with text, whereas file gives the plain "doc". The
        // word "document" is an alias of file and therefore ends at "doc".
        case VornIcon::docs: return QStringLiteral("doc.text");
        case VornIcon::dollarSign: return QStringLiteral("dollarsign.circle");
        case VornIcon::domains: return QStringLiteral("globe");
        case VornIcon::download: return QStringLiteral("arrow.down.circle");
        case VornIcon::edit: return QStringLiteral("pencil");
        case VornIcon::externalLink: return QStringLiteral("arrow.up.right.square");
        case VornIcon::file: return QStringLiteral("doc");
        case VornIcon::fileText: return QStringLiteral("doc.text");
        // Several files are shown as a folder, the same symbol as the folder icon, and not as a
        // page like the single file.
        case VornIcon::files: return QStringLiteral("folder");
        case VornIcon::filter: return QStringLiteral("line.3.horizontal.decrease");
        case VornIcon::flag: return QStringLiteral("flag");
        case VornIcon::flask: return QStringLiteral("flask");
        case VornIcon::folder: return QStringLiteral("folder");
        case VornIcon::gift: return QStringLiteral("gift");
        case VornIcon::globe: return QStringLiteral("globe");
        case VornIcon::heart: return QStringLiteral("heart");
        case VornIcon::home: return QStringLiteral("house");
        case VornIcon::image: return QStringLiteral("photo");
        case VornIcon::images: return QStringLiteral("photo");
        case VornIcon::inbox: return QStringLiteral("tray");
        case VornIcon::info: return QStringLiteral("info.circle");
        case VornIcon::layers: return QStringLiteral("square.3.layers.3d");
        case VornIcon::layout: return QStringLiteral("rectangle.3.group");
        case VornIcon::link: return QStringLiteral("link");
        case VornIcon::list: return QStringLiteral("list.bullet");
        case VornIcon::lock: return QStringLiteral("lock");
        case VornIcon::mail: return QStringLiteral("envelope");
        case VornIcon::map: return QStringLiteral("map");
        case VornIcon::mapPin: return QStringLiteral("mappin.and.ellipse");
        case VornIcon::menu: return QStringLiteral("line.3.horizontal");
        // The three message icons fall together into one bubble, so a view limited to symbols
        // shows "chat" and "messages" alike.
        case VornIcon::messageCircle: return QStringLiteral("bubble.left");
        case VornIcon::messageSquare: return QStringLiteral("bubble.left");
        case VornIcon::messages: return QStringLiteral("bubble.left");
        case VornIcon::mic: return QStringLiteral("mic");
        case VornIcon::minus: return QStringLiteral("minus");
        case VornIcon::monitor: return QStringLiteral("display");
        case VornIcon::moon: return QStringLiteral("moon");
        case VornIcon::more: return QStringLiteral("ellipsis");
        case VornIcon::music: return QStringLiteral("music.note");
        case VornIcon::newChat: return QStringLiteral("square.and.pencil");
        case VornIcon::newspaper: return QStringLiteral("newspaper");
        case VornIcon::notebook: return QStringLiteral("book.closed");
        case VornIcon::notifications: return QStringLiteral("bell");
        case VornIcon::oxbane: return QStringLiteral("water.waves");
        case VornIcon::package: return QStringLiteral("shippingbox");
        case VornIcon::phone: return QStringLiteral("phone");
        case VornIcon::pieChart: return QStringLiteral("chart.pie");
        case VornIcon::play: return QStringLiteral("play");
        case VornIcon::plus: return QStringLiteral("plus");
        case VornIcon::plusCircle: return QStringLiteral("plus.circle");
        case VornIcon::refreshCw: return QStringLiteral("arrow.clockwise");
        case VornIcon::ruler: return QStringLiteral("ruler");
        case VornIcon::scissors: return QStringLiteral("scissors");
        case VornIcon::search: return QStringLiteral("magnifyingglass");
        case VornIcon::send: return QStringLiteral("paperplane");
        case VornIcon::settings: return QStringLiteral("gearshape");
        case VornIcon::share: return QStringLiteral("square.and.arrow.up");
        case VornIcon::shield: return QStringLiteral("shield");
        case VornIcon::shoppingBag: return QStringLiteral("bag");
        case VornIcon::shoppingCart: return QStringLiteral("cart");
        case VornIcon::smartphone: return QStringLiteral("iphone");
        case VornIcon::star: return QStringLiteral("star");
        case VornIcon::sun: return QStringLiteral("sun.max");
        case VornIcon::tag: return QStringLiteral("tag");
        case VornIcon::target: return QStringLiteral("target");
        case VornIcon::tasks: return QStringLiteral("checklist");
        case VornIcon::thumbsDown: return QStringLiteral("hand.thumbsdown");
        case VornIcon::thumbsUp: return QStringLiteral("hand.thumbsup");
        // The tier icons borrow symbols named after other things: flame, diamond, bolt and crown.
        // The icons that carry those names themselves have no case here and reach the default, so
        // tierFree gives "flame" while the flame icon gives nothing.
        case VornIcon::tierFree: return QStringLiteral("flame");
        case VornIcon::tierPremium: return QStringLiteral("diamond");
        case VornIcon::tierPro: return QStringLiteral("bolt");
        case VornIcon::tierUltra: return QStringLiteral("crown");
        case VornIcon::trash: return QStringLiteral("trash");
        case VornIcon::trendingUp: return QStringLiteral("chart.line.uptrend.xyaxis");
        case VornIcon::trophy: return QStringLiteral("trophy");
        case VornIcon::truck: return QStringLiteral("truck.box");
        case VornIcon::upload: return QStringLiteral("arrow.up.circle");
        case VornIcon::user: return QStringLiteral("person");
        case VornIcon::users: return QStringLiteral("person.2");
        case VornIcon::video: return QStringLiteral("video");
        case VornIcon::wallet: return QStringLiteral("wallet.pass");
        case VornIcon::waves: return QStringLiteral("water.waves");
        case VornIcon::wind: return QStringLiteral("wind");
        case VornIcon::workspace: return QStringLiteral("circle.hexagongrid");
        case VornIcon::wrench: return QStringLiteral("wrench.adjustable");
        case VornIcon::x: return QStringLiteral("xmark");
        case VornIcon::zap: return QStringLiteral("bolt");
        // Icons without a counterpart, such as baby or anvil, give nothing, and the caller chooses
        // what to show. Because of this label a compiler's check for unhandled enumerators stays
        // quiet: a new icon builds without a case, and one must be added by hand if it has a
        // fitting symbol.
        default: return std::nullopt;
    }
}

// Joins the bundle root, the Icons folder, the icon's asset name and the extension into a Qt
// resource path beginning ":/VornDocKit_VornDocKit.bundle/Icons/". Both paint paths, the plain
// icon view and drawGlyph(), get their picture through it. Only the root folder is checked, on its
// first use in the process; whether the picture itself exists is not tested here, so a new icon
// needs an SVG under its asset name.
QString imagePath(VornIcon icon) {
    return VornDocResources::bundleRoot() + QStringLiteral("/Icons/") + assetName(icon) + QStringLiteral(".svg");
}

}  // namespace VornIcons

}  // namespace VornDocKit
