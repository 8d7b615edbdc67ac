/*
 * Reads repositories, clone credentials, GitHub links and game releases from JSON, and holds the
 * text rules for repository names and clone commands. Each decode wraps its decoder in a
 * WireReader and fills the record, using fallbacks where the server may leave a field out; the
 * toWire methods write the same keys. The envelopes only unwrap a list and have no writing side
 * here. A clone grant works in two steps, first the URL with its credentials and then the command
 * line around it. The name rules stand alone and touch no record.
 */
#include "VornAPIKit/Models/AppRecords.h"

#include "VornAPIKit/Config/VornEnvironment.h"
#include "VornAPIKit/Core/ShellWord.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <QUrl>

namespace VornAPIKit {

// --- Repositories ---

RepoCommit RepoCommit::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The values go in by position, so they must follow the member order; all four are texts, and
    // a swap would compile.
    return {r.text("sha", {}), r.text("message", {}), r.text("author", {}), r.text("at", {})};
}

nlohmann::ordered_json RepoCommit::toWire() const
{
    return WireWriter().text("sha", sha).text("message", message).text("author", author).text("at", at).done();
}

Repo Repo::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // Filled field by field because some fallbacks use fields read earlier. With only id "r1" and
    // name "site", the result has appId "r1", slug "site", default branch "main" and counts as
    // provisioned.
    Repo repo;
    repo.id = r.text("id");
    // Falls back to the id just read, so the id line must stay above it.
    repo.appId = r.text("app_id", repo.id);
    repo.name = r.text("name");
    // The fallback is the name as it stands, not passed through RepoRules::slug, so it can hold
    // capitals or spaces.
    repo.slug = r.text("slug", repo.name);
    repo.displayName = r.optionalText("display_name");
    repo.provider = r.text("provider", RepoProvider::vorn);
    repo.fullName = r.optionalText("full_name");
    repo.defaultBranch = r.text("default_branch", QStringLiteral("main"));
    repo.deployBranch = r.optionalText("deploy_branch");
    repo.cloneUrl = r.optionalText("clone_url");
    repo.hasSite = r.flag("has_site", false);
    repo.webDocId = r.optionalText("web_doc_id");
    repo.mirrorEnabled = r.flag("mirror_enabled", false);
    repo.mirrorStatus = r.text("mirror_status", MirrorStatus::off);
    // The only flag here that defaults to true: a reply that does not mention provisioning
    // describes a repository that is ready.
    repo.repoProvisioned = r.flag("repo_provisioned", true);
    repo.createdAt = r.text("created_at", {});
    // The newest commit is a nicety: a malformed one leaves the repository readable.
    repo.lastCommit = r.tolerantRecord<RepoCommit>("last_commit");
    return repo;
}

nlohmann::ordered_json Repo::toWire() const
{
    return WireWriter()
        .text("id", id)
        .text("app_id", appId)
        .text("name", name)
        .text("slug", slug)
        .text("display_name", displayName)
        .text("provider", provider)
        .text("full_name", fullName)
        .text("default_branch", defaultBranch)
        .text("deploy_branch", deployBranch)
        .text("clone_url", cloneUrl)
        .flag("has_site", hasSite)
        .text("web_doc_id", webDocId)
        .flag("mirror_enabled", mirrorEnabled)
        .text("mirror_status", mirrorStatus)
        .flag("repo_provisioned", repoProvisioned)
        .text("created_at", createdAt)
        .record("last_commit", lastCommit)
        .done();
}

RepoDetail RepoDetail::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The same decoder is read twice because the repository's fields lie beside the branch lists
    // in one flat object, not under a key of their own.
    return {Repo::decode(decoder), r.textsOr("branches"), r.textsOr("protected_branches")};
}

nlohmann::ordered_json RepoDetail::toWire() const
{
    return WireWriter()
        .merge(repo.toWire())
        .texts("branches", branches)
        .texts("protected_branches", protectedBranches)
        .done();
}

// Puts username and token in front of the host, or returns cloneUrl unchanged when it may not
// carry them. Callers get no sign of which happened. The URL is parsed only to judge it; the
// result is cut from the original text, so the rest of it stays as the server wrote it.
QString CloneGrant::authenticatedUrl() const
{
    // Text without "://", such as the short ssh form with host and path split by a colon, has no
    // place for credentials and goes back as it is.
    const qsizetype separator = cloneUrl.indexOf(QStringLiteral("://"));
    if (separator < 0)
        return cloneUrl;
    // The token is a password: it goes only where it travels encrypted (https) or never leaves
    // this computer (http to loopback). ssh, git, file and plain http elsewhere get none.
    const QUrl url(cloneUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"https" && scheme != u"http") || !VornEnvironment::isSecureOrigin(url))
        return cloneUrl;
    // Steps over the three characters of "://". For an https URL the separator is at 5 and the
    // rest starts at 8, so the credentials land between the two.
    const qsizetype rest = separator + 3;
    // Both parts are encoded on their own, because a raw "@", ":" or "/" inside them would move
    // the point where the password ends or the host begins.
    return cloneUrl.left(rest) + VornEnvironment::encode(username) + u':' + VornEnvironment::encode(token) + u'@'
        + cloneUrl.mid(rest);
}

// The command contains the token whenever authenticatedUrl added it, so the text needs the same
// care as the token itself.
QString CloneGrant::cloneCommand() const
{
    const QString url = authenticatedUrl();
    // The URL comes from the server and the command from a person's paste: a URL that could be
    // read as an option, or as more than one word, goes in as one quoted operand after "--".
    if (ShellWord::isPlain(url))
        return QStringLiteral("git clone ") + url;
    return QStringLiteral("git clone -- ") + ShellWord::quoted(url);
}

CloneGrant CloneGrant::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The URL and the token have no fallback, as a grant is of no use without them; only the
    // username has one.
    return {r.text("clone_url"), r.text("username", QStringLiteral("vorn")), r.text("token")};
}

nlohmann::ordered_json CloneGrant::toWire() const
{
    return WireWriter().text("clone_url", cloneUrl).text("username", username).text("token", token).done();
}

GitHubStatus GitHubStatus::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The connect URL has a default, so an account that is not connected still has somewhere to
    // go.
    return {r.flag("connected", false), r.optionalText("login"), r.text("connect_url", defaultConnectUrl)};
}

nlohmann::ordered_json GitHubStatus::toWire() const
{
    return WireWriter().flag("connected", connected).text("login", login).text("connect_url", connectUrl).done();
}

GitHubRepo GitHubRepo::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The key is "private" but the member isPrivate, since private is a C++ keyword.
    return {r.text("full_name"), r.flag("private", false)};
}

nlohmann::ordered_json GitHubRepo::toWire() const
{
    return WireWriter().text("full_name", fullName).flag("private", isPrivate).done();
}

ReposEnvelope ReposEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<Repo>("repos")};
}

GitHubReposEnvelope GitHubReposEnvelope::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<GitHubRepo>("repos")};
}

// Lowercases the name, then drops what is not a-z, 0-9, "-" or "_" without putting anything in its
// place: "My Site 2!" becomes "mysite2". Different names can give the same slug, and a name such
// as "!!!" gives an empty one, so callers must handle both.
QString RepoRules::slug(const QString &name)
{
    QString slug;
    for (const QChar c : name.toLower()) {
        // Works on single UTF-16 units. Both halves of a surrogate pair lie outside the accepted
        // ranges, so an emoji disappears whole.
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_')
            slug += c;
    }
    return slug;
}

// Accepts exactly an owner and a name joined by one slash, such as "acme/site".
bool RepoRules::isValidFullName(const QString &fullName)
{
    // The limit counts UTF-8 bytes, not characters. For names that pass the rest it makes no
    // difference, as only ASCII is allowed below.
    if (fullName.isEmpty() || fullName.toUtf8().size() > 200)
        return false;
    // The split keeps empty pieces, so "acme/" gives two pieces and fails on the empty second one,
    // while "acme" gives one and "a/b/c" three.
    const QStringList pieces = fullName.split(u'/');
    if (pieces.size() != 2)
        return false;
    for (const QString &piece : pieces) {
        // A leading dash could be taken for an option on a command line, and "." and ".." are
        // steps in a path rather than names.
        if (piece.isEmpty() || piece.startsWith(u'-') || piece == u"." || piece == u".." || piece.endsWith(u'.'))
            return false;
        for (const QChar c : piece) {
            const char16_t u = c.unicode();
            const bool allowed = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9')
                || u == u'-' || u == u'.' || u == u'_';
            if (!allowed)
                return false;
        }
    }
    // Index 1 exists because the count was checked above. Only the second piece is tested:
    // "acme/site.git" is refused, "acme.git/site" is not.
    return !pieces[1].endsWith(u".git");
}

// --- Game releases ---

GameRelease GameRelease::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    GameRelease release;
    // Read first because the title falls back to it; it is the only field a release must have.
    release.slug = r.text("slug");
    release.title = r.text("title", release.slug);
    release.platform = r.text("platform", {});
    release.version = r.text("version", {});
    release.minOS = r.optionalText("min_os");
    // A missing size reads as 0 and a missing sha256 as an empty text, so these values mean not
    // given and are nothing to compare a download with.
    release.sizeBytes = r.integer("size_bytes", 0);
    release.sha256 = r.text("sha256", {});
    release.bundleId = r.optionalText("bundle_id");
    release.launchArgs = r.textsOr("launch_args");
    release.notes = r.optionalText("notes");
    release.downloadUrl = r.text("download_url", {});
    release.expiresAt = r.text("expires_at", {});
    release.publishedAt = r.text("published_at", {});
    return release;
}

nlohmann::ordered_json GameRelease::toWire() const
{
    return WireWriter()
        .text("slug", slug)
        .text("title", title)
        .text("platform", platform)
        .text("version", version)
        .text("min_os", minOS)
        .integer("size_bytes", sizeBytes)
        .text("sha256", sha256)
        .text("bundle_id", bundleId)
        .texts("launch_args", launchArgs)
        .text("notes", notes)
        .text("download_url", downloadUrl)
        .text("expires_at", expiresAt)
        .text("published_at", publishedAt)
        .done();
}

GamesCatalogResponse GamesCatalogResponse::decode(const JSONDecoder &decoder)
{
    // The same release record arrives under "games" here and under "releases" in the next
    // envelope.
    return {WireReader(decoder).list<GameRelease>("games")};
}

GameReleasesResponse GameReleasesResponse::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).list<GameRelease>("releases")};
}

} // namespace VornAPIKit
