/*
 * Converts an app, its site document and the results of site searches, edits and creation between
 * JSON and records. Each decoder wraps its input in a WireReader and decides field by field
 * whether a value has a fallback; the matching `toWire` writes the record through a WireWriter.
 * Some fallbacks come from fields read just before, so the order of those reads matters. Because
 * the record stores the resolved value, writing it out gives that value even where the input had
 * none. A few helpers turn block and slot data into short readable lines.
 */
#include "VornAPIKit/Models/AppRecords.h"

#include "VornAPIKit/Core/CanonicalText.h"
#include "VornAPIKit/Models/WireRecord.h"

namespace VornAPIKit {

// --- Apps ---

QString rawValue(AppListOrder order)
{
    // Whatever is not `created` comes out as "name", so a new order needs its own branch here as
    // well as in `appListOrder`.
    return order == AppListOrder::created ? QStringLiteral("created") : QStringLiteral("name");
}

std::optional<AppListOrder> appListOrder(const QString &raw)
{
    // The comparison is exact and case-sensitive: "Name" gives no order, and the choice of a
    // default is left to the caller.
    if (raw == u"name")
        return AppListOrder::name;
    if (raw == u"created")
        return AppListOrder::created;
    return std::nullopt;
}

AppDeployment AppDeployment::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The values are matched to the members by position. Neighbours such as "version" and "status"
    // have the same type, so swapping them would still compile and silently mix up the record.
    return {r.text("id"),        r.optionalText("component"), r.text("version", {}),    r.text("status", {}),
            r.optionalText("head_sha"), r.optionalText("error"), r.text("created_at", {}), r.optionalText("completed_at")};
}

nlohmann::ordered_json AppDeployment::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("component", component)
        .text("version", version)
        .text("status", status)
        .text("head_sha", headSha)
        .text("error", error)
        .text("created_at", createdAt)
        .text("completed_at", completedAt)
        .done();
}

AppLinkedTask AppLinkedTask::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Two spellings are accepted for each of these fields, and each is chosen on its own: {"id":
    // "7", "name": "Menu"} gives id "7" and title "Menu". Where both spellings are present,
    // "task_id" wins over "id" and "name" over "title".
    QString id = r.has("task_id") ? r.text("task_id", {}) : r.text("id", {});
    QString title = r.has("name") ? r.text("name", {}) : r.text("title", {});
    return {std::move(id), std::move(title), r.optionalText("status"), r.optionalText("task_type")};
}

nlohmann::ordered_json AppLinkedTask::toWire() const
{
    // Only the preferred spellings are written, so a task read from "id" and "title" goes out as
    // "task_id" and "name", which `decode` looks for first.
    return WireWriter().text("task_id", id).text("name", title).text("status", status).text("task_type", taskType).done();
}

const QStringList &VornApp::visibilities()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList words{QStringLiteral("private"), QStringLiteral("workspace"), QStringLiteral("public")};
    return words;
}

Permissions VornApp::permissionsFor(const std::optional<QString> &visibility)
{
    Permissions permissions;
    // No word at all leaves the default-built permissions untouched. A word that
    // `permissionsVisibilityWord` does not know is a different case and becomes `workspace`.
    if (visibility)
        permissions.visibility = permissionsVisibilityWord(*visibility).value_or(PermissionsVisibility::workspace);
    return permissions;
}

VornApp VornApp::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    VornApp app;
    app.id = r.text("id");
    app.name = r.text("name");
    // `name` must already be read here, since it stands in for a missing slug: an app named "shop"
    // without a "slug" gets the slug "shop".
    app.slug = r.text("slug", app.name);
    app.provider = r.text("provider", QStringLiteral("vorn"));
    app.description = r.optionalText("description");
    app.repoProvisioned = r.flag("repo_provisioned", false);
    app.cloneUrl = r.optionalText("clone_url");
    app.createdAt = r.text("created_at", {});
    app.icon = r.optionalText("icon");
    app.color = r.optionalText("color");
    app.displayName = r.optionalText("display_name");
    app.iconUrl = r.optionalText("icon_url");
    app.targets = r.textsOr("targets");
    app.status = r.optionalText("status");
    app.repoFullName = r.optionalText("repo_full_name");
    app.defaultBranch = r.text("default_branch", {});
    app.specDocId = r.optionalText("spec_doc_id");
    app.webDocId = r.optionalText("web_doc_id");
    app.publicUrl = r.optionalText("public_url");
    app.deployments = r.tolerantList<AppDeployment>("deployments");
    app.prs = r.tolerantList<AppPR>("prs");
    app.tasks = r.tolerantList<AppLinkedTask>("tasks");
    app.visibility = r.optionalText("visibility");
    // A "permissions" key decides alone, even null or unreadable; only without one does the
    // visibility word count.
    if (decoder.json().contains("permissions"))
        app.permissions = Permissions::decode(r.at("permissions"));
    else
        app.permissions = permissionsFor(app.visibility);
    return app;
}

nlohmann::ordered_json VornApp::toWire() const
{
    // Both the visibility word and the permissions are handed to the writer. When the result is
    // read back, a "permissions" key overrules the word, so code that changes `visibility` on a
    // record has to change `permissions` to match.
    return WireWriter()
        .text("id", id)
        .text("name", name)
        .text("slug", slug)
        .text("provider", provider)
        .text("description", description)
        .flag("repo_provisioned", repoProvisioned)
        .text("clone_url", cloneUrl)
        .text("created_at", createdAt)
        .text("icon", icon)
        .text("color", color)
        .text("display_name", displayName)
        .text("icon_url", iconUrl)
        .texts("targets", targets)
        .text("status", status)
        .text("repo_full_name", repoFullName)
        .text("default_branch", defaultBranch)
        .text("spec_doc_id", specDocId)
        .text("web_doc_id", webDocId)
        .text("public_url", publicUrl)
        .records("deployments", deployments)
        .records("prs", prs)
        .records("tasks", tasks)
        .text("visibility", visibility)
        .value("permissions", permissionsWire(permissions))
        .done();
}

AppsEnvelope AppsEnvelope::decode(const JSONDecoder &decoder)
{
    // The apps are read with `list`, while the deployments, prs and tasks inside each app use
    // `tolerantList`; keep that difference in mind when moving a field from one to the other.
    return {WireReader(decoder).list<VornApp>("apps")};
}

nlohmann::ordered_json AppsEnvelope::toWire() const
{
    return WireWriter().records("apps", apps).done();
}

// --- Site documents ---

QString AppSiteBlock::indexLine() const
{
    // The id names the block, or its kind when there is no id. A block of kind "card" with no id,
    // the text "Plans" and a count of 3 gives: card “Plans” (3). An empty text adds no quotes, and
    // a count of 1 adds no number, since it would tell the reader nothing.
    QString line = id.value_or(kind);
    if (text && !text->isEmpty())
        line += QStringLiteral(" \u201C") + *text + QChar(0x201D);
    if (count && *count >= 2)
        line += QStringLiteral(" (") + QString::number(*count) + u')';
    return line;
}

AppSiteBlock AppSiteBlock::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    AppSiteBlock block;
    block.id = r.optionalText("id");
    // `kind`, `depth` and `lines` are read without a fallback, while the other fields of a block
    // are optional.
    block.kind = r.text("kind");
    block.route = r.optionalText("route");
    block.depth = r.integer("depth");
    // Read by hand, element by element, because the entries are numbers and not texts or records.
    // Their order is kept, and a list with no entries leaves `lines` empty.
    const JSONDecoder lines = r.at("lines");
    const size_t count = lines.count();
    for (size_t index = 0; index < count; ++index)
        block.lines.append(lines.element(index).int64());
    block.text = r.optionalText("text");
    block.label = r.optionalText("label");
    block.count = r.optionalInteger("count");
    return block;
}

nlohmann::ordered_json AppSiteBlock::toWire() const
{
    // Starts as an explicit array because a default-built JSON value is null: a block without
    // lines would then be written as null instead of [], which `decode` expects to walk as an
    // array.
    nlohmann::ordered_json lineNumbers = nlohmann::ordered_json::array();
    for (const int64_t line : lines)
        lineNumbers.push_back(line);
    return WireWriter()
        .text("id", id)
        .text("kind", kind)
        .text("route", route)
        .integer("depth", depth)
        .value("lines", std::move(lineNumbers))
        .text("text", text)
        .text("label", label)
        .integer("count", count)
        .done();
}

AppSiteDoc AppSiteDoc::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Filled by position, with runs of the same type such as "repo_provisioned" and
    // "accent_locked", so a new field must go in at the same place here as in the struct. The app
    // and document ids have no fallback; a missing version reads as 0.
    return {r.text("app_id"),
            r.text("web_doc_id"),
            r.optionalText("site_id"),
            r.integer("version", 0),
            r.optionalText("title"),
            r.text("content", {}),
            r.textsOr("routes"),
            r.tolerantList<AppSiteBlock>("blocks"),
            r.flag("repo_provisioned", false),
            r.flag("accent_locked", false),
            r.optionalText("style"),
            r.flag("style_locked", false)};
}

nlohmann::ordered_json AppSiteDoc::toWire() const
{
    return WireWriter()
        .text("app_id", appId)
        .text("web_doc_id", webDocId)
        .text("site_id", siteId)
        .integer("version", version)
        .text("title", title)
        .text("content", content)
        .texts("routes", routes)
        .records("blocks", blocks)
        .flag("repo_provisioned", repoProvisioned)
        .flag("accent_locked", accentLocked)
        .text("style", styleKey)
        .flag("style_locked", styleLocked)
        .done();
}

QString AppTextHit::slotWords(const QString &slot)
{
    // Keeps just the text between the parentheses. The 6 is the length of "attr(" plus ")":
    // "attr(href)" has 10 characters, so the 4 from position 5 are taken, giving "href".
    if (slot.startsWith(u"attr(") && slot.endsWith(u')') && slot.size() >= 6)
        return slot.mid(5, slot.size() - 6);
    // "cell(2,3)" becomes "row 2 col 3". With any other number of pieces nothing is returned here
    // and the general form below takes over, so "cell(2)" becomes "cell 2". Empty pieces are
    // dropped before counting, and blanks around a piece are kept.
    if (slot.startsWith(u"cell(") && slot.endsWith(u')') && slot.size() >= 6) {
        const QStringList pieces = slot.mid(5, slot.size() - 6).split(u',', Qt::SkipEmptyParts);
        if (pieces.size() == 2)
            return QStringLiteral("row ") + pieces[0] + QStringLiteral(" col ") + pieces[1];
    }
    // The general form puts a space in place of the opening parenthesis and drops the closing one:
    // "body(1)" has its parenthesis at 4 and gives "body 1". A slot without this shape is returned
    // unchanged below.
    const qsizetype open = slot.indexOf(u'(');
    if (open >= 0 && slot.endsWith(u')') && open < slot.size() - 1)
        return slot.left(open) + u' ' + slot.mid(open + 1, slot.size() - open - 2);
    return slot;
}

QString AppTextHit::defaultLabel(const std::optional<QString> &id, const QString &kind, const QString &slot)
{
    // The id comes first, or the kind when there is none: kind "block" with slot "body(1)" gives
    // "block › body 1".
    return id.value_or(kind) + QStringLiteral(" \u203A ") + slotWords(slot);
}

AppTextHit AppTextHit::make(std::optional<QString> id, QString kind, std::optional<QString> route, QString slot,
                            int64_t line, int64_t col, int64_t len, int64_t startOffset, int64_t endOffset, bool exact,
                            QString snippet, std::optional<QString> label)
{
    // Must be worked out before the return statement, which moves `id`, `kind` and `slot` away;
    // the default label is built from all three. A label that was given is used as it is, even if
    // empty.
    QString shown = label ? *label : defaultLabel(id, kind, slot);
    return {std::move(id), std::move(kind), std::move(route), std::move(slot), line,  col, len,
            startOffset,   endOffset,       exact,            std::move(snippet), std::move(shown)};
}

AppTextHit AppTextHit::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Going through `make` gives a hit without a "label" a default one. With kind and slot missing
    // too, their fallbacks here yield "block › body 1".
    return make(r.optionalText("id"), r.text("kind", QStringLiteral("block")), r.optionalText("route"),
                r.text("slot", QStringLiteral("body(1)")), r.integer("line", 0), r.integer("col", 0), r.integer("len", 0),
                r.integer("start_offset", 0), r.integer("end_offset", 0), r.flag("exact", false), r.text("snippet", {}),
                r.optionalText("label"));
}

nlohmann::ordered_json AppTextHit::toWire() const
{
    // The label goes out as stored, whether it was given or made up. It is not rebuilt, so
    // changing `slot` or `kind` afterwards leaves the old label in place.
    return WireWriter()
        .text("id", id)
        .text("kind", kind)
        .text("route", route)
        .text("slot", slot)
        .integer("line", line)
        .integer("col", col)
        .integer("len", len)
        .integer("start_offset", startOffset)
        .integer("end_offset", endOffset)
        .flag("exact", exact)
        .text("snippet", snippet)
        .text("label", label)
        .done();
}

AppFindText AppFindText::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // `pick` is read on its own and is not looked up among `hits`, so code that needs the picked
    // hit's place in the list has to compare them. A missing policy reads as "none".
    return {r.optionalText("app_id"),
            r.optionalText("web_doc_id"),
            r.integer("version", 0),
            r.text("text", {}),
            r.optionalText("route"),
            r.text("policy", QStringLiteral("none")),
            r.optionalRecord<AppTextHit>("pick"),
            r.tolerantList<AppTextHit>("hits"),
            r.optionalText("note")};
}

nlohmann::ordered_json AppFindText::toWire() const
{
    return WireWriter()
        .text("app_id", appId)
        .text("web_doc_id", webDocId)
        .integer("version", version)
        .text("text", text)
        .text("route", route)
        .text("policy", policy)
        .record("pick", pick)
        .records("hits", hits)
        .text("note", note)
        .done();
}

QString AppSiteBlockEdited::changeLine() const
{
    // The change is spelled out only when both texts are known, and an empty text counts as known.
    // With the label "Title", before "Hi" and after "Hello" this gives: Title: “Hi” → “Hello”.
    // With one of them absent, the subject stands alone.
    const QString subject = label.value_or(block);
    if (!before || !after)
        return subject;
    return subject + QStringLiteral(": \u201C") + *before + QStringLiteral("\u201D \u2192 \u201C") + *after + QChar(0x201D);
}

AppSiteBlockEdited AppSiteBlockEdited::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    AppSiteBlockEdited edited;
    edited.appId = r.text("app_id", {});
    edited.webDocId = r.text("web_doc_id", {});
    edited.block = r.text("block", {});
    // Falls back to `block`, which therefore has to be read first. If both keys are missing, both
    // fields are empty.
    edited.blockId = r.text("block_id", edited.block);
    edited.op = r.text("op", {});
    edited.route = r.optionalText("route");
    edited.version = r.integer("version", 0);
    edited.mirror = r.text("mirror", QStringLiteral("none"));
    edited.slot = r.optionalText("slot");
    edited.label = r.optionalText("label");
    edited.before = r.optionalText("before");
    edited.after = r.optionalText("after");
    edited.blocks = r.tolerantList<AppSiteBlock>("blocks");
    return edited;
}

nlohmann::ordered_json AppSiteBlockEdited::toWire() const
{
    // A record read without a "block_id" writes the value of `block` under both keys, because the
    // fallback was stored on reading.
    return WireWriter()
        .text("app_id", appId)
        .text("web_doc_id", webDocId)
        .text("block", block)
        .text("block_id", blockId)
        .text("op", op)
        .text("route", route)
        .integer("version", version)
        .text("mirror", mirror)
        .text("slot", slot)
        .text("label", label)
        .text("before", before)
        .text("after", after)
        .records("blocks", blocks)
        .done();
}

AppSiteSaved AppSiteSaved::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    AppSiteSaved saved;
    // A reply that gives no status counts as saved. The app and document ids have no fallback
    // here, whereas `AppSiteBlockEdited` lets them be empty.
    saved.status = r.text("status", QStringLiteral("saved"));
    saved.appId = r.text("app_id");
    saved.webDocId = r.text("web_doc_id");
    saved.siteId = r.optionalText("site_id");
    saved.version = r.integer("version", 0);
    saved.mirror = r.text("mirror", QStringLiteral("none"));
    saved.routes = r.textsOr("routes");
    saved.blocks = r.tolerantList<AppSiteBlock>("blocks");
    return saved;
}

nlohmann::ordered_json AppSiteSaved::toWire() const
{
    return WireWriter()
        .text("status", status)
        .text("app_id", appId)
        .text("web_doc_id", webDocId)
        .text("site_id", siteId)
        .integer("version", version)
        .text("mirror", mirror)
        .texts("routes", routes)
        .records("blocks", blocks)
        .done();
}

// --- Identity, icons, intake and site creation ---

AppIdentityResult AppIdentityResult::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // "site_version" stays unset when absent instead of becoming 0 as versions do in the site
    // records, so a caller can tell that no version was given.
    return {r.text("app_id"),
            r.text("name", {}),
            r.optionalText("icon"),
            r.optionalText("color"),
            r.optionalText("display_name"),
            r.optionalText("icon_url"),
            r.flag("site_updated", false),
            r.optionalInteger("site_version")};
}

nlohmann::ordered_json AppIdentityResult::toWire() const
{
    return WireWriter()
        .text("app_id", appId)
        .text("name", name)
        .text("icon", icon)
        .text("color", color)
        .text("display_name", displayName)
        .text("icon_url", iconUrl)
        .flag("site_updated", siteUpdated)
        .integer("site_version", siteVersion)
        .done();
}

AppIconResult AppIconResult::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("app_id"), r.optionalText("icon_url")};
}

nlohmann::ordered_json AppIconResult::toWire() const
{
    return WireWriter().text("app_id", appId).text("icon_url", iconUrl).done();
}

const QStringList &AppIntake::colors()
{
    // The first entry is also the fallback colour in `decode`, so reordering the list changes what
    // an intake without a colour gets.
    static const QStringList names{
        QStringLiteral("blue-cyan"),  QStringLiteral("purple-indigo"), QStringLiteral("pink-orange"),
        QStringLiteral("orange-yellow"), QStringLiteral("teal-green"), QStringLiteral("red-pink"),
        QStringLiteral("indigo-blue"), QStringLiteral("green-mint"),   QStringLiteral("cyan-blue"),
        QStringLiteral("mint-teal"),  QStringLiteral("brown-orange"),  QStringLiteral("blue-purple")};
    return names;
}

const QStringList &AppIntake::icons()
{
    // As with the colours, the first entry doubles as the fallback, here "apps".
    static const QStringList names{
        QStringLiteral("apps"),     QStringLiteral("cloud"),        QStringLiteral("docs"),   QStringLiteral("folder"),
        QStringLiteral("globe"),    QStringLiteral("heart"),        QStringLiteral("home"),   QStringLiteral("image"),
        QStringLiteral("mail"),     QStringLiteral("map-pin"),      QStringLiteral("music"),  QStringLiteral("shopping-bag"),
        QStringLiteral("star"),     QStringLiteral("tasks"),        QStringLiteral("video"),  QStringLiteral("tidelark"),
        QStringLiteral("zap"),      QStringLiteral("coffee"),       QStringLiteral("book"),   QStringLiteral("camera"),
        QStringLiteral("calendar"), QStringLiteral("briefcase"),    QStringLiteral("gift"),   QStringLiteral("truck"),
        QStringLiteral("wrench"),   QStringLiteral("flag"),         QStringLiteral("trophy"), QStringLiteral("target")};
    return names;
}

AppIntake AppIntake::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The fallbacks apply when a colour or icon is not given. A name that is given is not looked
    // up in the lists, so a caller may receive one that they do not hold.
    return {r.text("name", {}), r.text("title", {}), r.text("description", {}), r.text("color", colors().first()),
            r.text("icon", icons().first())};
}

nlohmann::ordered_json AppIntake::toWire() const
{
    return WireWriter()
        .text("name", name)
        .text("title", title)
        .text("description", description)
        .text("color", color)
        .text("icon", icon)
        .done();
}

AppSiteCreated AppSiteCreated::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    AppSiteCreated created;
    created.appId = r.text("app_id");
    created.name = r.text("name", {});
    // The name stands in for a missing title, so it has to be read on the line before.
    created.title = r.text("title", created.name);
    created.webDocId = r.text("web_doc_id");
    created.siteId = r.optionalText("site_id");
    // A site that was just created starts at version 1 when none is given, unlike the 0 used by
    // the document and edit records.
    created.version = r.integer("version", 1);
    // The member has a trailing underscore because `template` is a C++ keyword; the JSON key has
    // none.
    created.template_ = r.text("template", {});
    created.publicUrl = r.optionalText("public_url");
    // An empty address is turned into no address, so callers need only test whether the optional
    // is set.
    if (created.publicUrl && created.publicUrl->isEmpty())
        created.publicUrl.reset();
    // A reply without this key counts as a creation; only an explicit value can say otherwise.
    created.created = r.flag("created", true);
    created.modelFills = r.flag("model_fills", false);
    created.unfilledSlots = r.textsOr("unfilled_slots");
    return created;
}

nlohmann::ordered_json AppSiteCreated::toWire() const
{
    return WireWriter()
        .text("app_id", appId)
        .text("name", name)
        .text("title", title)
        .text("web_doc_id", webDocId)
        .text("site_id", siteId)
        .integer("version", version)
        .text("template", template_)
        .text("public_url", publicUrl)
        .flag("created", created)
        .flag("model_fills", modelFills)
        .texts("unfilled_slots", unfilledSlots)
        .done();
}

size_t qHash(const AppDeployment &d, size_t seed)
{
    // Takes in the same eight fields that `toWire` writes. Equal records must hash alike, so a
    // field that equality ignores must not be added here.
    return hashCombine(seed, fieldsHash(d.id, d.component, d.version, d.status, d.headSha, d.error, d.createdAt,
                                        d.completedAt));
}

size_t qHash(const AppLinkedTask &task, size_t seed)
{
    // The same rule holds here: `title` and `status` count as well as the id, so a task whose
    // status changes while it is a key in a hash can no longer be found there reliably.
    return hashCombine(seed, fieldsHash(task.id, task.title, task.status, task.taskType));
}

} // namespace VornAPIKit
