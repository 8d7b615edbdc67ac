// Every link, picture and media source the page grammars keep passes the one URL gate: a refused
// link becomes "#", a refused picture is dropped, and media sources also take library references.
#include "vorn-parse/tests/grammars/GrammarTestSupport.h"

#include <map>

using namespace vorn_parse;

namespace {

using Fields = std::map<std::string, std::optional<std::string>>;

// A document holding every kept target once, "@" standing for the target.
std::string document_with(const std::string& target)
{
    // The blocks here must match what kept_targets reads. Attribute targets stand in quotes so
    // that one holding a blank or a tab stays a single value.
    std::string doc = "::hero[image=\"@\" video=\"@\" poster=\"@\"]\n# H\n[B](@)\n::\n"
                      "::hero-image[src=\"@\"]\n::\n"
                      "::banner\n[B](@)\n::\n"
                      "::cta[label=C href=\"@\"]\n::\n"
                      "::features\n## F\n[L](@)\n::\n"
                      "::footer\n## S\n- [L](@)\n@social @\n::\n"
                      "::embed[src=\"@\" type=generic]\n::\n"
                      "::video[src=\"@\" poster=\"@\"]\n::\n"
                      "::logo[src=\"@\"]\n::\n"
                      "::post-grid\n- [P](@) | meta | excerpt | @\n::\n"
                      "::product-card[title=T]\n[Buy](@)\n::\n"
                      "::product-grid\n- N | @ | @ | tag | bg | [A](@) | [B](@)\n::\n"
                      "::nav[cta-label=C cta-href=\"@\"]\n- [N](@) {image=@}\n::\n"
                      "::gallery\n![g](@)\n::\n"
                      "::gate[action=\"@\"]\n::\n";
    std::string out;
    for (std::size_t i = 0; i < doc.size(); ++i) {
        if (doc[i] != '@') {
            // This "@" belongs to the footer markup and must stay. The step of 7 plus the loop's
            // own increment skips the eight characters of "@social ".
            out.push_back(doc[i]);
        } else if (doc.compare(i, 8, "@social ") == 0) {
            out += "@social ";
            i += 7;
        } else {
            out += target;
        }
    }
    doc = std::move(out);
    return doc;
}

// Returns the first block of type T. When there is none, the test is marked as failed and a static
// empty value is returned, so the reference stays valid and the caller can go on.
template <typename T> const T& block(const VornDoc& doc)
{
    for (const Block& b : doc.blocks)
        if (const T* t = b.get_if<T>()) return *t;
    ADD_FAILURE() << "missing block";
    static const T empty{};
    return empty;
}

// Parses the document for one target and copies what each field holds into a map. The keys must be
// the same as those in field_kinds, since the tests look fields up by name.
Fields kept_targets(const std::string& target)
{
    const auto result = parse(document_with(target));
    const VornDoc& d = result.doc;
    Fields f;
    const Hero& hero = block<Hero>(d);
    // A missing button is stored as nullopt instead of indexing an empty list. For a link field
    // that matches neither "#" nor an accepted target, so the loss shows up as a failed
    // comparison.
    f["hero.button"] = hero.buttons.empty() ? std::nullopt : std::optional(hero.buttons[0].href);
    f["hero.image"] = hero.media->image;
    f["hero.video"] = hero.media->video;
    f["hero.poster"] = hero.media->poster;
    f["hero-image.src"] = block<HeroImage>(d).src;
    const Banner& banner = block<Banner>(d);
    f["banner.button"] = banner.buttons.empty() ? std::nullopt : std::optional(banner.buttons[0].href);
    f["cta.href"] = block<Cta>(d).href;
    const Features& features = block<Features>(d);
    f["features.link"] = features.cards.empty() ? std::nullopt : features.cards[0].link_href;
    const Footer& footer = block<Footer>(d);
    f["footer.link"] = footer.sections.empty() || footer.sections[0].links.empty()
                           ? std::nullopt
                           : std::optional(footer.sections[0].links[0].href);
    f["footer.social"] = footer.social.empty() ? std::nullopt : std::optional(footer.social[0].href);
    f["embed.src"] = block<Embed>(d).src;
    const Video& video = block<Video>(d);
    f["video.src"] = video.src;
    f["video.poster"] = video.poster;
    f["logo.src"] = block<Logo>(d).src;
    const PostGrid& posts = block<PostGrid>(d);
    f["post.href"] = posts.items.empty() ? std::nullopt : std::optional(posts.items[0].href);
    // A missing post and a refused picture both give nullopt here. The test with accepted targets
    // tells them apart, as it expects the picture to be present.
    f["post.image"] = posts.items.empty() ? std::nullopt : posts.items[0].image;
    f["product-card.cta"] = block<ProductCard>(d).cta_href;
    const ProductGrid& grid = block<ProductGrid>(d);
    // Both the group and its item list are checked before indexing. With either empty, a default
    // item stands in and the comparisons below report the difference.
    const ProductItem item = grid.groups.empty() || grid.groups[0].items.empty() ? ProductItem{} : grid.groups[0].items[0];
    f["product.href"] = item.href;
    f["product.emblem"] = item.emblem;
    f["product.cta1"] = item.cta1_href;
    f["product.cta2"] = item.cta2_href;
    const Nav& nav = block<Nav>(d);
    f["nav.href"] = nav.items.empty() ? std::nullopt : std::optional(nav.items[0].href);
    f["nav.image"] = nav.items.empty() ? std::nullopt : nav.items[0].image;
    f["nav.cta"] = nav.cta ? std::optional((*nav.cta)->href) : std::nullopt;
    const Gallery& gallery = block<Gallery>(d);
    f["gallery.src"] = gallery.items.empty() ? std::nullopt : std::optional(gallery.items[0].src);
    f["gate.action"] = block<Gate>(d).action;
    return f;
}

// The kind decides what a refused target leaves behind and whether "media:" references are
// accepted. The optional kinds end up without a value, the plain ones with an empty string.
enum class Kind { Link, Picture, OptionalPicture, Media, OptionalMedia };

const std::map<std::string, Kind>& field_kinds()
{
    // Built once, on the first call, and shared by both tests. A field added to kept_targets needs
    // an entry here, or the size check fails.
    static const std::map<std::string, Kind> kinds{
        {"hero.button", Kind::Link},        {"hero.image", Kind::OptionalPicture}, {"hero.video", Kind::OptionalMedia},
        {"hero.poster", Kind::OptionalMedia}, {"hero-image.src", Kind::Picture},   {"banner.button", Kind::Link},
        {"cta.href", Kind::Link},           {"features.link", Kind::Link},         {"footer.link", Kind::Link},
        {"footer.social", Kind::Link},      {"embed.src", Kind::Media},            {"video.src", Kind::Media},
        {"video.poster", Kind::OptionalMedia}, {"logo.src", Kind::Picture},        {"post.href", Kind::Link},
        {"post.image", Kind::OptionalPicture}, {"product-card.cta", Kind::Link},   {"product.href", Kind::Link},
        {"product.emblem", Kind::OptionalPicture}, {"product.cta1", Kind::Link},   {"product.cta2", Kind::Link},
        {"nav.href", Kind::Link},           {"nav.image", Kind::OptionalPicture},  {"nav.cta", Kind::Link},
        {"gallery.src", Kind::Picture},     {"gate.action", Kind::Link},
    };
    return kinds;
}

// What each field holds for a target the policy refuses (media references aside).
std::optional<std::string> refused_value(Kind kind)
{
    // The default branch covers the two optional kinds, which hold nothing after a refusal.
    switch (kind) {
    case Kind::Link: return "#";
    case Kind::Picture:
    case Kind::Media: return "";
    default: return std::nullopt;
    }
}

TEST(LinkPolicy, HostileTargetsInEveryKeptField)
{
    // Besides other schemes, the list has the script scheme in mixed case and split by a tab or a
    // blank, so comparing the raw prefix would not be enough to pass.
    const char* hostile[] = {
        "javascript:x", "JaVaScRiPt:x", "java\tscript:x", "java script:x", "data:text/html;base64,PHNjcmlwdD4=",
        "file:///etc/passwd", "vbscript:msgbox", "blob:https://a.example/1", "ftp://a.example/f",
    };
    for (const char* target : hostile) {
        const Fields fields = kept_targets(target);
        // Equal sizes together with the lookup by name below mean that both tables hold the same
        // keys. ASSERT stops the test here, before at() could throw for a missing one.
        ASSERT_EQ(fields.size(), field_kinds().size());
        for (const auto& [name, kind] : field_kinds()) {
            // Example: "java script:x" is refused as nav.href and gives "#", but the image token
            // of the same line is only "java", which is kept as a path.
            std::optional<std::string> expected = refused_value(kind);
            // A token of a navigation link ends at the first blank: what is left is a plain path.
            if (name == "nav.image" && std::string_view(target).find_first_of(" \t") != std::string_view::npos)
                expected = std::string(target).substr(0, std::string_view(target).find_first_of(" \t"));
            EXPECT_EQ(fields.at(name), expected) << name << " for " << target;
        }
    }
}

TEST(LinkPolicy, AcceptedTargetsAndMediaReferences)
{
    for (const char* target : {"/ok/page", "https://a.example/x", "mailto:a@b.example"}) {
        const Fields fields = kept_targets(target);
        // Accepted targets must come through unchanged in every field, whatever its kind; even the
        // mailto address is kept as a picture source.
        for (const auto& [name, kind] : field_kinds()) EXPECT_EQ(fields.at(name), target) << name << " for " << target;
    }
    // A media reference may carry a part after a slash, and both forms are treated alike.
    for (const char* target : {"media:clip_01", "media:clip_01/poster"}) {
        const Fields fields = kept_targets(target);
        for (const auto& [name, kind] : field_kinds()) {
            const bool media = kind == Kind::Media || kind == Kind::OptionalMedia;
            // Only the media kinds keep the reference. For links and pictures it counts as
            // refused, so cta.href becomes "#" and logo.src becomes "", while video.src holds
            // "media:clip_01".
            EXPECT_EQ(fields.at(name), media ? std::optional<std::string>(target) : refused_value(kind))
                << name << " for " << target;
        }
    }
}

} // namespace
