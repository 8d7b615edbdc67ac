/*
 * Reads media answers into records, translates the filter words, and searches a list of items by
 * text. Many members fall back on a default when they are missing or of the wrong type, so one odd
 * value need not cost the whole page. `MediaItem::search` relies on `matchRank` for both the match
 * and its order. The filter enums have their own words, and `admits` links them to the family
 * words that items carry.
 */
#include "VornAPIKit/Models/FileRecords.h"

#include "VornAPIKit/Core/JSONDecoder.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <algorithm>

namespace VornAPIKit {

// The one place that spells the family words; `mediaFamily` searches through it. A value outside
// the enum gives a null string.
QString rawValue(MediaFamily family)
{
    switch (family) {
    case MediaFamily::all:
        return QStringLiteral("all");
    case MediaFamily::images:
        return QStringLiteral("images");
    case MediaFamily::video:
        return QStringLiteral("video");
    case MediaFamily::audio:
        return QStringLiteral("audio");
    case MediaFamily::files:
        return QStringLiteral("files");
    }
    return {};
}

// Finds only what `allMediaFamilies` lists, so a new family must be added there too. Case matters,
// and an unknown word gives no value.
std::optional<MediaFamily> mediaFamily(const QString &word)
{
    for (MediaFamily family : allMediaFamilies)
        if (rawValue(family) == word)
            return family;
    return std::nullopt;
}

// An item whose family word is not one of the four known ones is admitted by `all` alone.
bool admits(MediaFamily family, const QString &itemFamily)
{
    // The filter words are plural where the item words are singular.
    switch (family) {
    case MediaFamily::all:
        return true;
    case MediaFamily::images:
        return itemFamily == MediaItem::familyImage;
    case MediaFamily::video:
        return itemFamily == MediaItem::familyVideo;
    case MediaFamily::audio:
        return itemFamily == MediaItem::familyAudio;
    case MediaFamily::files:
        return itemFamily == MediaItem::familyFile;
    }
    return false;
}

QString rawValue(MediaScope scope)
{
    switch (scope) {
    case MediaScope::mine:
        return QStringLiteral("mine");
    case MediaScope::workspace:
        return QStringLiteral("workspace");
    // The enumerator has an underscore because `public` is a C++ keyword; the wire word has none.
    case MediaScope::public_:
        return QStringLiteral("public");
    }
    return {};
}

std::optional<MediaScope> mediaScope(const QString &word)
{
    for (MediaScope scope : allMediaScopes)
        if (rawValue(scope) == word)
            return scope;
    return std::nullopt;
}

MediaAnalysis MediaAnalysis::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    MediaAnalysis analysis;
    // Tags are taken all or not at all: ["sea", 3] is ignored as a whole, while an empty array
    // passes as an empty list. Checking every entry first means `texts` meets only text.
    if (const std::optional<nlohmann::json> tags = r.find("tags"); tags && tags->is_array()) {
        bool allText = true;
        for (const nlohmann::json &tag : *tags)
            allText = allText && tag.is_string();
        if (allText)
            analysis.tags = r.texts("tags");
    }
    analysis.description = r.lenientText("description");
    analysis.text = r.lenientText("text");
    analysis.analyzedAt = r.lenientText("analyzed_at").value_or(QString());
    return analysis;
}

// The qualified name is needed: inside the class, the plain name would find this member, which
// takes no arguments, instead of the free function.
QString MediaItem::audioSubtitle() const { return VornAPIKit::audioSubtitle(sampleRate, bitDepth, channels, durationMs); }

// The kind is looked at before the category, so an image stays an image whatever its category
// says. Anything unrecognised is a plain file.
QString MediaItem::familyOf(const QString &kind, const QString &category)
{
    if (kind == kindImage)
        return familyImage;
    if (category == familyVideo)
        return familyVideo;
    if (category == familyAudio)
        return familyAudio;
    return familyFile;
}

// Lower ranks are better: 0 for a hit in the title or filename, 1 for one in the analysis, none
// for no match. The trimmed query is sought as one piece, ignoring case, so "red car" does not
// match "car, red". A blank query matches everything with rank 0.
std::optional<int> MediaItem::matchRank(const QString &query) const
{
    const QString q = query.trimmed().toLower();
    if (q.isEmpty())
        return 0;
    if (title.toLower().contains(q))
        return 0;
    if (originalFilename && originalFilename->toLower().contains(q))
        return 0;
    if (analysis) {
        if (analysis->description && analysis->description->toLower().contains(q))
            return 1;
        if (analysis->text && analysis->text->toLower().contains(q))
            return 1;
        for (const QString &tag : analysis->tags)
            if (tag.toLower().contains(q))
                return 1;
    }
    return std::nullopt;
}

QList<MediaItem> MediaItem::search(const QList<MediaItem> &items, const QString &query)
{
    struct Kept {
        int rank;
        qsizetype position;
    };
    // Holds positions instead of items, so the sort moves small pairs and each item kept is copied
    // once, into the result.
    std::vector<Kept> kept;
    for (qsizetype i = 0; i < items.size(); ++i)
        if (const std::optional<int> rank = items[i].matchRank(query))
            kept.push_back({*rank, i});
    // The sort must be stable to keep the list's order within a rank: items A, B, C, D with ranks
    // 1, 0, none, 0 come out as B, D, A.
    std::stable_sort(kept.begin(), kept.end(), [](const Kept &a, const Kept &b) { return a.rank < b.rank; });
    QList<MediaItem> found;
    found.reserve(qsizetype(kept.size()));
    for (const Kept &k : kept)
        found.append(items[k.position]);
    return found;
}

MediaItem MediaItem::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    MediaItem item;
    item.id = r.text("id");
    item.kind = r.text("kind", kindFile);
    item.family = r.text("family", familyFile);
    // The filename first: a title that is missing or not text falls back on it.
    item.originalFilename = r.lenientText("original_filename");
    // Only a missing or non-text title falls back on the filename; an empty title is kept. With
    // neither, the title is empty.
    item.title = r.lenientText("title").value_or(item.originalFilename.value_or(QString()));
    item.contentType = r.text("content_type", QString());
    item.sizeBytes = r.integer("size_bytes", 0);
    item.createdAt = r.text("created_at", QString());
    item.createdBy = r.lenientText("created_by").value_or(QString());
    // A missing state and an unknown word both count as ready.
    item.state = fileState(r.lenientText("state").value_or(QString())).value_or(FileState::ready);
    item.publicPath = r.text("public_path", QString());
    item.thumbPath = r.lenientText("thumb_path");
    item.usedBy = r.tolerantList<FileUse>("used_by");
    item.permissions = r.permissions();
    // The type is checked first, so an analysis that is not an object counts as missing and is
    // never handed to the decoder.
    if (const std::optional<nlohmann::json> analysis = r.find("analysis"); analysis && analysis->is_object())
        item.analysis = r.record<MediaAnalysis>("analysis");
    item.docId = r.lenientText("doc_id");
    item.durationMs = r.lenientWhole("duration_ms");
    item.sampleRate = r.lenientInt("sample_rate");
    item.bitDepth = r.lenientInt("bit_depth");
    item.channels = r.lenientInt("channels");
    return item;
}

MediaPage MediaPage::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The list is required, but an offset that is missing or unreadable does not fail the page.
    return {r.list<MediaItem>("media"), r.lenientInt("next_offset")};
}

} // namespace VornAPIKit
