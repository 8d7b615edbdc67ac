/*
 * Holds the stage of the sign-in as a variant, so exactly one stage is current and data such as
 * the MFA token exists only in the stage it belongs to. The static functions build a state, the
 * queries read it without throwing, and equality compares the stage together with its data.
 */
#pragma once

#include "VornAPIKit/Models/AccountRecords.h"

#include <optional>
#include <variant>

namespace VornAPIKit {

// Where the sign-in stands.
struct SessionState {
    struct Restoring {
        bool operator==(const Restoring &) const = default;
    };
    struct SignedOut {
        bool operator==(const SignedOut &) const = default;
    };
    struct MFARequired {
        QString mfaToken; // goes back to the service with the code
        bool operator==(const MFARequired &) const = default;
    };
    struct MustClaim {
        QString redirect;
        bool operator==(const MustClaim &) const = default;
    };
    using SignedIn = UserProfile;

    // The first alternative is what a default-constructed state holds, so moving Restoring from
    // the front would change that default.
    std::variant<Restoring, SignedOut, MFARequired, MustClaim, SignedIn> value;

    static SessionState restoring() { return {Restoring{}}; }
    static SessionState signedOut() { return {SignedOut{}}; }
    static SessionState mfaRequired(QString token) { return {MFARequired{std::move(token)}}; }
    static SessionState mustClaim(QString redirect) { return {MustClaim{std::move(redirect)}}; }
    static SessionState signedIn(UserProfile profile) { return {std::move(profile)}; }

    bool isSignedIn() const { return std::holds_alternative<SignedIn>(value); }
    bool isRestoring() const { return std::holds_alternative<Restoring>(value); }
    std::optional<UserProfile> profile() const
    {
        return isSignedIn() ? std::optional<UserProfile>(std::get<SignedIn>(value)) : std::nullopt;
    }
    std::optional<QString> claimRedirect() const
    {
        const auto *claim = std::get_if<MustClaim>(&value);
        return claim ? std::optional<QString>(claim->redirect) : std::nullopt;
    }
    // Points into this state, or is null in another stage. Copy what is needed before the state is
    // assigned or destroyed.
    const MFARequired *mfa() const { return std::get_if<MFARequired>(&value); }

    bool operator==(const SessionState &) const = default;
};

} // namespace VornAPIKit
