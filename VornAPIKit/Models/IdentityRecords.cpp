/*
 * Reads the account and sign-in answers, writes several of them back, and derives the user's label
 * and initials. How strict the reading is depends on the record: a profile needs its id, email and
 * plan, tutorial progress drops what it cannot read, and a sign-in answer is tried as one shape
 * after another. `UserProfile::monogram` builds on `accountLabel`, so both follow the same choice
 * of display name, username or email.
 */
#include "VornAPIKit/Models/AccountRecords.h"

#include "VornAPIKit/Core/TextRules.h"
#include "VornAPIKit/Models/WireRecord.h"

#include <QTextBoundaryFinder>

namespace VornAPIKit {

namespace {

// Line breaks are not horizontal space, so a label that is only a line break still counts as a name.
bool hasNameLeft(const std::optional<QString> &text)
{
    // `any_of` is false for an empty range, so a missing, an empty and a blank text all count as
    // no name.
    return text && std::any_of(text->begin(), text->end(), [](QChar c) { return !isHorizontalSpace(c); });
}

// Takes a whole grapheme, since what a reader sees as one character, such as an emoji or a letter
// with a combining accent, may span several `QChar`s and `left(1)` could split it. If no boundary
// is found, the whole word is returned.
QString firstCharacter(const QString &word)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
    const qsizetype end = finder.toNextBoundary();
    return word.left(end > 0 ? end : word.size());
}

} // namespace

// --- Onboarding progress ---

QString TutorialState::word(Phase phase)
{
    switch (phase) {
    case Phase::notStarted:
        return QStringLiteral("not_started");
    case Phase::inProgress:
        return QStringLiteral("in_progress");
    case Phase::completed:
        return QStringLiteral("completed");
    }
    // Reached only by a value outside the enum, and gives a null string.
    return {};
}

// Searches through `word`, so both directions share one spelling. A new phase must be added to the
// list here as well, or its word will not be recognised. The match is case-sensitive.
std::optional<TutorialState::Phase> TutorialState::phaseFromWord(const QString &word)
{
    for (Phase phase : {Phase::notStarted, Phase::inProgress, Phase::completed}) {
        if (TutorialState::word(phase) == word)
            return phase;
    }
    return std::nullopt;
}

// The strict reading: an unknown word throws with its place in the JSON, where `phase` quietly
// answers `notStarted`.
TutorialState::Phase TutorialState::decodePhase(const JSONDecoder &decoder)
{
    if (const auto phase = phaseFromWord(decoder.string()))
        return *phase;
    throw DecodingError(DecodingError::Kind::dataCorrupted, decoder.codingPath(),
                        QStringLiteral("Cannot initialize Phase from invalid String value %1").arg(decoder.string()));
}

// A missing state and a word this code does not know both count as not started.
TutorialState::Phase TutorialState::phase() const
{
    return state ? phaseFromWord(*state).value_or(Phase::notStarted) : Phase::notStarted;
}

TutorialState TutorialState::decode(const JSONDecoder &decoder)
{
    // Anything but an object gives an empty state instead of an error, so odd progress data does
    // not fail the record around it.
    if (!decoder.isObject())
        return {};
    const WireReader r(decoder);
    // Values are matched to members by position. The eight texts have the same type, so swapping
    // two of them would still compile; keep the order of the declaration.
    return {r.lenientText("state"),       r.lenientText("choice"),       r.lenientText("conversation_id"),
            r.lenientText("artifact_kind"), r.lenientText("artifact_id"),  r.lenientText("artifact_url"),
            r.lenientText("started_at"),  r.lenientText("completed_at"), r.lenientFlag("required")};
}

// Writes the stored state word and not the parsed phase, so a word unknown to `phaseFromWord` is
// passed on unchanged.
nlohmann::ordered_json TutorialState::toWire() const
{
    return WireWriter()
        .text("state", state)
        .text("choice", choice)
        .text("conversation_id", conversationId)
        .text("artifact_kind", artifactKind)
        .text("artifact_id", artifactId)
        .text("artifact_url", artifactUrl)
        .text("started_at", startedAt)
        .text("completed_at", completedAt)
        .flag("required", isRequiredFlag)
        .done();
}

// --- The signed-in user ---

QString UserProfile::accountLabel() const
{
    // The chosen name is returned as it stands, with any outer spaces. The email comes last: the
    // part before the first "@", or all of it when there is none. An email that starts with "@"
    // gives an empty label.
    if (hasNameLeft(displayName))
        return *displayName;
    if (hasNameLeft(username))
        return *username;
    const qsizetype at = email.indexOf(u'@');
    return at < 0 ? email : email.left(at);
}

QString UserProfile::monogram() const
{
    // Only spaces separate words, and skipping empty parts keeps double spaces from using up one
    // of the two places. "night owl club" gives "NO", a single word gives one initial.
    const QStringList words = accountLabel().split(u' ', Qt::SkipEmptyParts);
    QString initials;
    for (qsizetype index = 0; index < std::min<qsizetype>(2, words.size()); ++index)
        initials += firstCharacter(words[index]);
    // QString's case mapping is Unicode's full mapping, never the process locale's.
    initials = initials.toUpper();
    // Upper-casing can lengthen the text ("ß" becomes "SS"), so the result may exceed two
    // characters. The question mark stands in when the label has no words.
    return initials.isEmpty() ? QStringLiteral("?") : initials;
}

UserProfile UserProfile::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    // The first three members are required. As in `TutorialState::decode`, position decides which
    // member gets a value, so the order must follow the struct.
    return {r.text("user_id"),
            r.text("email"),
            r.text("plan"),
            r.optionalText("team_id"),
            r.optionalText("workspace_name"),
            r.optionalText("username"),
            r.optionalText("display_name"),
            r.optionalText("avatar_url"),
            r.optionalInteger("doc_count"),
            r.optionalInteger("task_count"),
            r.optionalRecord<TutorialState>("tutorial"),
            r.tolerantRecord<StorageSummary>("storage")};
}

nlohmann::ordered_json UserProfile::toWire() const
{
    return WireWriter()
        .text("email", email)
        .text("plan", plan)
        .text("username", username)
        .record("tutorial", tutorial)
        .record("storage", storage)
        .text("user_id", userId)
        .text("team_id", teamId)
        .text("workspace_name", workspaceName)
        .text("display_name", displayName)
        .text("avatar_url", avatarUrl)
        .integer("doc_count", docCount)
        .integer("task_count", taskCount)
        .done();
}

// --- How a password sign-in ended ---

LoginOutcome LoginOutcome::decode(const JSONDecoder &decoder)
{
    // The first two shapes only decide when they read and their flag is set; a failure of either
    // is dropped and the next shape is tried.
    try {
        const WireReader r(decoder);
        const bool required = r.flag("mfa_required");
        // The token is read before the flag is tested, so an answer that sets the flag but lacks
        // the token does not count as this shape.
        QString token = r.text("mfa_token");
        if (required)
            return {MFARequired{std::move(token)}};
    } catch (const DecodingError &) {
    }
    try {
        // Tried second, so an answer that fits both shapes with both flags set is treated as the
        // MFA one. A claim without a redirect goes to "/claim".
        const WireReader r(decoder);
        const bool mustClaim = r.flag("must_claim");
        std::optional<QString> redirect = r.optionalText("redirect");
        std::optional<QString> userId = r.optionalText("user_id");
        if (mustClaim)
            return {MustClaim{redirect.value_or(QStringLiteral("/claim")), std::move(userId)}};
    } catch (const DecodingError &) {
    }
    // Stands outside any `try`: when no shape fits, the caller gets the error of reading tokens,
    // not those of the earlier attempts.
    return {VornTokens::decode(decoder)};
}

// --- Small answers ---

UsernameAvailability UsernameAvailability::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.flag("available"), r.optionalText("reason")};
}

nlohmann::ordered_json UsernameAvailability::toWire() const
{
    return WireWriter().flag("available", available).text("reason", reason).done();
}

// The flag has no fallback value, while either version may be absent. Both versions are texts
// filled by position, so their order matters.
ConsentStatus ConsentStatus::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.flag("needs_reconsent"), r.optionalText("current_tos_version"), r.optionalText("current_privacy_version")};
}

nlohmann::ordered_json ConsentStatus::toWire() const
{
    return WireWriter()
        .flag("needs_reconsent", needsReconsent)
        .text("current_tos_version", currentTosVersion)
        .text("current_privacy_version", currentPrivacyVersion)
        .done();
}

} // namespace VornAPIKit
