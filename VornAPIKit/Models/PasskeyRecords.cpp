#include "VornAPIKit/Models/AccountRecords.h"

#include "VornAPIKit/Models/WireRecord.h"

namespace VornAPIKit {

namespace {

using AllowedCredential = PasskeyLoginChallenge::AllowedCredential;

// The options object: the member "publicKey" when present, whatever it holds (it must then be an
// object; there is no falling back to the top level), else the top-level object itself.
JSONDecoder optionsOf(const JSONDecoder &decoder)
{
    if (decoder.isObject() && decoder.json().contains("publicKey"))
        return decoder.member(QStringLiteral("publicKey"));
    return decoder;
}

std::optional<QList<AllowedCredential>> credentialsOf(const WireReader &r, const char *key)
{
    if (!r.has(key))
        return std::nullopt;
    return r.list<AllowedCredential>(key);
}

void writeCredentials(WireWriter &writer, const char *key, const std::optional<QList<AllowedCredential>> &credentials)
{
    if (credentials)
        writer.records(key, *credentials);
}

nlohmann::ordered_json wrapped(nlohmann::ordered_json options)
{
    return WireWriter().value("publicKey", std::move(options)).done();
}

// The answers' common head: "id" and "rawId" both the credential id, the type, no extensions.
WireWriter answerHead(const QString &credentialId)
{
    WireWriter writer;
    writer.text("id", credentialId)
        .text("rawId", credentialId)
        .text("type", PasskeyAssertionPayload::credentialType)
        .record("extensions", EmptyJSONObject{});
    return writer;
}

JSONValue loose(const nlohmann::ordered_json &wire)
{
    return JSONValue::parse(wireText(wire));
}

} // namespace

nlohmann::ordered_json EmptyJSONObject::toWire() const
{
    return nlohmann::ordered_json::object();
}

// --- Challenges ---

AllowedCredential AllowedCredential::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("type"), r.text("id")};
}

nlohmann::ordered_json AllowedCredential::toWire() const
{
    return WireWriter().text("type", type).text("id", id).done();
}

PasskeyLoginChallenge PasskeyLoginChallenge::decode(const JSONDecoder &decoder)
{
    const JSONDecoder options = optionsOf(decoder);
    const WireReader r(options);
    return {r.text("challenge"), r.optionalText("rpId"), credentialsOf(r, "allowCredentials"),
            r.optionalText("userVerification"), r.optionalInteger("timeout")};
}

nlohmann::ordered_json PasskeyLoginChallenge::toWire() const
{
    WireWriter options;
    options.text("challenge", challenge).text("rpId", rpId);
    writeCredentials(options, "allowCredentials", allowCredentials);
    options.text("userVerification", userVerification).integer("timeout", timeout);
    return wrapped(options.done());
}

PasskeyRegistrationChallenge PasskeyRegistrationChallenge::decode(const JSONDecoder &decoder)
{
    const JSONDecoder options = optionsOf(decoder);
    const WireReader r(options);
    const JSONDecoder rpDecoder = r.at("rp");
    const WireReader rp(rpDecoder);
    const JSONDecoder userDecoder = r.at("user");
    const WireReader user(userDecoder);
    std::optional<QString> userVerification;
    if (r.has("authenticatorSelection")) {
        const JSONDecoder selectionDecoder = r.at("authenticatorSelection");
        userVerification = WireReader(selectionDecoder).optionalText("userVerification");
    }
    return {r.text("challenge"),
            rp.optionalText("id"),
            user.text("id"),
            user.text("name"),
            user.optionalText("displayName"),
            credentialsOf(r, "excludeCredentials"),
            std::move(userVerification),
            r.optionalInteger("timeout")};
}

nlohmann::ordered_json PasskeyRegistrationChallenge::toWire() const
{
    WireWriter options;
    options.text("challenge", challenge)
        .value("rp", WireWriter().text("id", rpId).done())
        .value("user", WireWriter().text("id", userId).text("name", userName).text("displayName", userDisplayName).done());
    writeCredentials(options, "excludeCredentials", excludeCredentials);
    if (userVerification)
        options.value("authenticatorSelection", WireWriter().text("userVerification", *userVerification).done());
    options.integer("timeout", timeout);
    return wrapped(options.done());
}

// --- Answers ---

PasskeyAssertionPayload PasskeyAssertionPayload::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    const JSONDecoder responseDecoder = r.at("response");
    const WireReader response(responseDecoder);
    return {r.text("id"), response.text("authenticatorData"), response.text("signature"),
            response.text("userHandle", QString()), response.text("clientDataJSON")};
}

nlohmann::ordered_json PasskeyAssertionPayload::toWire() const
{
    return answerHead(credentialId)
        .value("response", WireWriter()
                               .text("authenticatorData", authenticatorData)
                               .text("clientDataJSON", clientDataJSON)
                               .text("signature", signature)
                               .text("userHandle", userId)
                               .done())
        .done();
}

JSONValue PasskeyAssertionPayload::wireBody() const
{
    return loose(toWire());
}

PasskeyAttestationPayload PasskeyAttestationPayload::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    const JSONDecoder responseDecoder = r.at("response");
    const WireReader response(responseDecoder);
    return {r.text("id"), response.text("attestationObject"), response.text("clientDataJSON")};
}

nlohmann::ordered_json PasskeyAttestationPayload::toWire() const
{
    return answerHead(credentialId)
        .value("response",
               WireWriter().text("attestationObject", attestationObject).text("clientDataJSON", clientDataJSON).done())
        .done();
}

JSONValue PasskeyAttestationPayload::credentialWireBody() const
{
    return loose(toWire());
}

JSONValue PasskeyAttestationPayload::finishBody(const std::optional<QString> &nickname) const
{
    return loose(PasskeyRegisterFinishBody(*this, nickname).toWire());
}

PasskeyRegisterFinishBody::PasskeyRegisterFinishBody(PasskeyAttestationPayload credential, std::optional<QString> nickname)
    : credential(std::move(credential)), nickname(nickname && !nickname->isEmpty() ? std::move(nickname) : std::nullopt)
{
}

nlohmann::ordered_json PasskeyRegisterFinishBody::toWire() const
{
    return WireWriter().record("credential", credential).text("nickname", nickname).done();
}

// --- One-time codes ---

TOTPEnrollment TOTPEnrollment::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("secret_base32"), r.text("otpauth_url")};
}

nlohmann::ordered_json TOTPEnrollment::toWire() const
{
    return WireWriter().text("secret_base32", secretBase32).text("otpauth_url", otpauthURL).done();
}

TOTPVerifyRequest TOTPVerifyRequest::decode(const JSONDecoder &decoder)
{
    const WireReader r(decoder);
    return {r.text("mfa_token"), r.text("code")};
}

nlohmann::ordered_json TOTPVerifyRequest::toWire() const
{
    return WireWriter().text("mfa_token", mfaToken).text("code", code).done();
}

TOTPEnrollVerifyRequest TOTPEnrollVerifyRequest::decode(const JSONDecoder &decoder)
{
    return {WireReader(decoder).text("code")};
}

nlohmann::ordered_json TOTPEnrollVerifyRequest::toWire() const
{
    return WireWriter().text("code", code).done();
}

} // namespace VornAPIKit
