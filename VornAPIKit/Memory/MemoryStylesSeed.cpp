// The style registry of the demo: four built-in and four curated looks.
#include "VornAPIKit/Memory/MemorySeedFill.h"

#include "VornAPIKit/Memory/MemorySeed.h"

namespace VornAPIKit {

namespace {

using Tokens = std::map<QString, QString>;

// These are CSS font lists, tried from left to right. Each ends in a generic family, so text still
// gets a face when none of the named ones is installed. Names with spaces keep their inner quotes.
const QString vornFace = QStringLiteral("'Vorn Display', -apple-system, BlinkMacSystemFont, \"Segoe UI\", Roboto, sans-serif");
// Used both for the look's display token and for its font record, so the two can't drift apart;
// the same holds for the body list below.
const QString novusDisplay = QStringLiteral("\"Didot\", \"Bodoni MT\", \"Playfair Display\", \"Hoefler Text\", Garamond, \"Times New Roman\", serif");
const QString novusBody = QStringLiteral("\"Helvetica Neue\", \"Inter\", system-ui, -apple-system, sans-serif");
const QString garamond = QStringLiteral("\"EB Garamond\", Garamond, \"Hoefler Text\", Palatino, \"Times New Roman\", serif");
const QString palatino = QStringLiteral("\"Palatino Linotype\", \"Book Antiqua\", Palatino, Georgia, serif");
const QString mono = QStringLiteral("'JetBrains Mono', monospace");
const QString playfair = QStringLiteral("'Playfair Display', Georgia, serif");
const QString systemBody = QStringLiteral("-apple-system, BlinkMacSystemFont, \"Segoe UI\", Roboto, Oxygen, sans-serif");
// An unfinished address: each use appends the family, with "+" for a space, then the weights and
// the display mode.
const QString webFonts = QStringLiteral("https://fonts.googleapis.com/css2?family=");

// Without an address the look relies on faces already present on the reader's device or supplied
// by the page.
std::optional<StyleFonts> fonts(const QString &display, const QString &body, const std::optional<QString> &importUrl = std::nullopt)
{
    return StyleFonts{display, body, importUrl};
}

// The ten short tokens, in the order radius card, button, chip, image, prose, control; border
// width and style; heading weight and tracking. An empty text is a token the look lacks.
Tokens shortTokens(std::initializer_list<const char *> values)
{
    // Matched to the values by position alone, so the order here and in each call must change
    // together. A call may pass at most ten values, one for each name.
    static const char *const names[] = {"--ws-radius-card",   "--ws-radius-btn",     "--ws-radius-chip",
                                        "--ws-radius-img",    "--ws-radius-prose",   "--ws-control-radius",
                                        "--ws-border-w",      "--ws-border-style",   "--ws-heading-weight",
                                        "--ws-heading-tracking"};
    Tokens tokens;
    int i = 0;
    for (const char *value : values) {
        // Tests for an empty text, not for zero: "0" is a real value and is stored, which is how
        // square corners are set.
        if (*value)
            tokens.emplace(QString::fromLatin1(names[i]), QString::fromUtf8(value));
        // Advances for skipped values too. In the Comic look the sixth text is empty, so
        // "--ws-control-radius" is left out and the "3px" after it still lands on "--ws-border-w".
        ++i;
    }
    return tokens;
}

// Takes the map by value and returns the extended copy, so a call can wrap shortTokens() directly.
Tokens with(Tokens tokens, std::initializer_list<std::pair<const char *, QString>> more)
{
    for (const auto &[name, value] : more)
        tokens.emplace(QString::fromLatin1(name), value);
    return tokens;
}

// The plain texts are read as UTF-8, which the dashes in some preview sentences need. The key is
// what a site header names in its "style:" line, so renaming one detaches the sites that use it.
StyleEntry look(const char *key, const char *label, const char *origin, const char *description, Tokens tokens,
                std::optional<StyleFonts> faces, std::optional<QString> accent, QStringList tags, const char *heading, const char *sentence)
{
    StyleEntry entry;
    entry.key = QString::fromUtf8(key);
    entry.label = QString::fromUtf8(label);
    entry.description = QString::fromUtf8(description);
    entry.origin = QString::fromUtf8(origin);
    entry.tokens = std::move(tokens);
    // A look without its own faces or accent keeps these empty rather than holding a made-up
    // default.
    entry.fonts = std::move(faces);
    entry.accent = std::move(accent);
    entry.tags = std::move(tags);
    // A small Markdown page, for example "# Comic", a blank line, then the sentence. The blank
    // line makes the sentence a paragraph of its own.
    entry.previewDoc = QStringLiteral("# ") + QString::fromUtf8(heading) + QStringLiteral("\n\n") + QString::fromUtf8(sentence);
    return entry;
}

const std::map<QString, QString> &renaissanceTokens()
{
    // Built on the first call and then shared; look() takes its tokens by value, so the entry
    // holds its own copy.
    static const Tokens tokens = with(
        shortTokens({"4px", "3px", "3px", "3px", "3px", "3px", "1px", "solid", "600", "0.005em"}),
        {{"--ws-shadow", QStringLiteral("0 1px 0 rgba(120, 90, 40, 0.12)")},
         {"--ws-shadow-hover", QStringLiteral("0 10px 28px rgba(120, 90, 40, 0.20)")},
         {"--ws-bg-texture", QStringLiteral("repeating-linear-gradient(0deg, rgba(120, 90, 40, 0.022) 0 1px, transparent 1px 3px)")},
         {"--ws-hero-bg", QStringLiteral("linear-gradient(135deg, color-mix(in srgb, var(--accent) 65%, #5a4220), #241a0b)")},
         {"--ws-divider", QStringLiteral("3px double color-mix(in srgb, var(--accent) 45%, var(--border))")},
         {"--ws-font-display", garamond},
         {"--ws-font-body", palatino}});
    return tokens;
}

// The order of the appends below is the order in which the looks are listed.
const QList<StyleEntry> &demoStyles()
{
    // The lambda runs once, on the first call, which lets the list be filled in steps and still be
    // const afterwards.
    static const QList<StyleEntry> styles = [] {
        const QString none = QStringLiteral("none");
        // Resolved by the browser, so a hero painted with it follows whatever accent the page
        // sets.
        const QString accentInk = QStringLiteral("var(--accent)");
        const QString white = QStringLiteral("#ffffff");
        QList<StyleEntry> list;
        // Carries no tokens at all: the entry itself sets only the faces and the accent, and the
        // page's defaults decide the rest.
        list << look("vorn", "Vorn", "builtin",
                     "The Vorn base look: frosted 22%-surface card glass over a light sky, iOS-rounded 18/16/12 corners, pill "
                     "CTAs, and the Vorn Display face.",
                     {}, fonts(vornFace, vornFace), QStringLiteral("#2563eb"),
                     {"vorn", "frosted-glass", "ios-rounded", "pill-cta", "light"}, "Vorn",
                     "Frosted glass over a summer sky — rounded cards, pill buttons, crisp type.");
        // The shadows have an offset but no blur, which gives the hard edge; on hover the offset
        // grows from 4px to 6px. With no faces, accent or heading tokens, the type and colour stay
        // those of the page.
        list << look("comic", "Comic", "builtin",
                     "The dramatic second voice: tight radii, comic-thick borders, hard-offset panel shadows, flat hero ink, a "
                     "light diagonal hatch.",
                     with(shortTokens({"4px", "6px", "6px", "4px", "4px", "", "3px", "solid", "", ""}),
                          {{"--ws-shadow", QStringLiteral("4px 4px 0 rgba(15, 23, 42, 0.85)")},
                           {"--ws-shadow-hover", QStringLiteral("6px 6px 0 rgba(15, 23, 42, 0.85)")},
                           {"--ws-bg-texture", QStringLiteral("repeating-linear-gradient(45deg, rgba(15, 23, 42, 0.025) 0 2px, transparent 2px 12px)")},
                           {"--ws-hero-bg", accentInk}}),
                     std::nullopt, std::nullopt, {"bold", "playful", "hard-shadow", "panel"}, "Comic",
                     "Thick borders, hard shadows, panels that punch.");
        // Cards are flat at rest and gain a shadow only on hover. Images alone have a 2px corner;
        // the other radii are 0.
        list << look("novus", "Novus Modus", "builtin",
                     "Fashion-editorial: square corners, hairline rules, flat surfaces with a soft hover lift, an elegant serif "
                     "display over a clean sans body.",
                     with(shortTokens({"0", "0", "0", "2px", "0", "0", "1px", "solid", "400", "0.01em"}),
                          {{"--ws-shadow", none},
                           {"--ws-shadow-hover", QStringLiteral("0 12px 30px rgba(15, 23, 42, 0.10)")},
                           {"--ws-bg-texture", none},
                           {"--ws-hero-bg", accentInk},
                           {"--ws-divider", QStringLiteral("1px solid var(--border)")},
                           {"--ws-font-display", novusDisplay},
                           {"--ws-font-body", novusBody}}),
                     fonts(novusDisplay, novusBody), std::nullopt, {"editorial", "serif", "fashion", "square"}, "Novus Modus",
                     "Square corners, hairline rules, serif display — reads Vogue.");
        // The tokens come from the function above, and the faces given here are the same two lists
        // its font tokens use, so change them together. Its 3px double divider draws two thin
        // lines with a gap between them.
        list << look("renaissance", "Renaissance", "builtin",
                     "Refined classical: humanist serif display over a warm serif body, gentle corners, engraved shadows, faint "
                     "paper grain, double-rule dividers.",
                     renaissanceTokens(), fonts(garamond, palatino), std::nullopt, {"classical", "serif", "warm", "museum"},
                     "Renaissance", "Old-master warmth: garamond headings, paper grain, double rules.");
        // The four empty texts leave the prose and control radii and the heading weight and
        // tracking to the page. The 999px chip radius exceeds any usual chip height, so its ends
        // become round. In the hero the first gradient is painted on top, a pale highlight over
        // the accent blend.
        list << look("plain", "Plain", "builtin",
                     "The original Vorn identity look (D-SS1 rekey): soft 16px cards, quiet shadows, no texture. The zero-pack "
                     "vorndoc defaults, preserved as a switchable style.",
                     with(shortTokens({"16px", "10px", "999px", "10px", "", "", "1px", "solid", "", ""}),
                          {{"--ws-shadow", QStringLiteral("0 1px 2px rgba(15, 23, 42, 0.04)")},
                           {"--ws-shadow-hover", QStringLiteral("0 10px 30px rgba(15, 23, 42, 0.10)")},
                           {"--ws-bg-texture", none},
                           {"--ws-hero-bg", QStringLiteral("radial-gradient(120% 80% at 50% 0%, rgba(255, 255, 255, 0.12), transparent 60%), "
                                                           "linear-gradient(160deg, var(--accent), color-mix(in oklab, var(--accent) 68%, #0b1023))")}}),
                     std::nullopt, std::nullopt, {"classic", "minimal", "light"}, "Plain",
                     "The quiet default: soft corners, hairline borders, nothing shouting.");
        // With both shadows and the hover transform set to none, a feature card neither lifts nor
        // casts a shadow under the pointer. The font address loads weights 400 and 500 only, so
        // heavier text would be synthesised by the browser.
        list << look("terminal", "Terminal", "curated",
                     "Mono type and hard edges: zero radii, hairline borders, no shadows, JetBrains Mono throughout. For tools, "
                     "docs, and things that mean business.",
                     with(shortTokens({"0", "0", "0", "0", "0", "0", "1px", "solid", "", ""}),
                          {{"--ws-shadow", none},
                           {"--ws-shadow-hover", none},
                           {"--ws-bg-texture", none},
                           {"--ws-hero-bg", accentInk},
                           {"--ws-feature-card-hover-transform", none},
                           {"--ws-font-display", mono},
                           {"--ws-font-body", mono}}),
                     fonts(mono, mono, webFonts + QStringLiteral("JetBrains+Mono:wght@400;500&display=swap")),
                     QStringLiteral("#16a34a"), {"terminal", "mono", "hard-edges", "technical"}, "Terminal",
                     "$ hard edges, mono type, zero chrome_");
        // The surfaces are fixed to white instead of a page variable, so they stay white whatever
        // palette surrounds them. Heading weight 500 is among the weights the address loads;
        // dropping it there would change the headings. The body list is only in the font record,
        // with no body token.
        list << look("studio", "Studio", "curated",
                     "Gallery whites: Playfair Display headings on clean system body, near-square corners, flat white surfaces, "
                     "one deep-ink accent. Hang the work, hide the frame.",
                     with(shortTokens({"2px", "2px", "2px", "2px", "2px", "2px", "1px", "solid", "500", "0.01em"}),
                          {{"--ws-shadow", none},
                           {"--ws-shadow-hover", QStringLiteral("0 16px 40px rgba(15, 23, 42, 0.08)")},
                           {"--ws-bg-texture", none},
                           {"--ws-hero-bg", accentInk},
                           {"--ws-tile-surface-bg", white},
                           {"--ws-feature-card-bg", white},
                           {"--ws-post-card-bg", white},
                           {"--ws-details-bg", white},
                           {"--ws-font-display", playfair}}),
                     fonts(playfair, systemBody, webFonts + QStringLiteral("Playfair+Display:wght@400;500;600;700&display=swap")),
                     QStringLiteral("#1a1a2e"), {"gallery", "serif", "white", "elegant"}, "Studio",
                     "White walls, serif headlines, work front and center.");
        // The glow colour rgba(34, 211, 238) is the accent #22d3ee written in decimal. The shadows
        // and the hero hold it as fixed numbers, so a new accent must be entered in each of them,
        // and a site's own accent does not recolour the glow. The hero button and call to action
        // get pill ends from their own tokens, while the general button radius stays 10px.
        list << look("midnight-neon", "Midnight Neon", "curated",
                     "Dark with a saturated electric accent: rounded cards ringed in neon glow, pill CTAs, a starless-night hero. "
                     "Pairs naturally with the midnight palette.",
                     with(shortTokens({"14px", "10px", "999px", "10px", "", "", "1px", "solid", "", ""}),
                          {{"--ws-shadow", QStringLiteral("0 0 0 1px rgba(34, 211, 238, 0.25), 0 0 24px rgba(34, 211, 238, 0.18)")},
                           {"--ws-shadow-hover", QStringLiteral("0 0 0 1px rgba(34, 211, 238, 0.45), 0 0 36px rgba(34, 211, 238, 0.30)")},
                           {"--ws-bg-texture", none},
                           {"--ws-hero-bg", QStringLiteral("radial-gradient(120% 80% at 50% 0%, rgba(34, 211, 238, 0.25), transparent 60%), "
                                                           "linear-gradient(160deg, #0b1023, #050510)")},
                           {"--ws-hero-btn-radius", QStringLiteral("999px")},
                           {"--ws-cta-radius", QStringLiteral("999px")}}),
                     std::nullopt, QStringLiteral("#22d3ee"), {"dark", "neon", "vivid", "electric"}, "Midnight Neon",
                     "Electric cyan on deep night — cards that glow.");
        return list;
    }();
    return styles;
}

} // namespace

// Replaces whatever styles the seed held. The list is implicitly shared, so the copy is cheap, and
// a later change to the seed's list detaches it and leaves the static one as it was.
void fillStyles(MemorySeed &seed) { seed.styles = demoStyles(); }

} // namespace VornAPIKit
