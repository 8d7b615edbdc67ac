/*
 * Pins down the exact JSON of passkey challenges, passkey answers and one-time code requests, and
 * checks the Base64URL codec they sit beside. Most record tests decode a literal, compare it with
 * a built value, then compare the written bytes, so key order and left-out keys count as well as
 * content. The codec is tested first on hand-picked texts and then on pseudo-random bytes sent
 * through a Python process, whose answers are matched to the samples by line position.
 */
#include "VornAPIKit/Core/Base64URL.h"
#include "VornAPIKit/Models/AccountRecords.h"

#include "WireChecks.h"

#include <gtest/gtest.h>

#include <random>

using namespace VornAPIKit;
using namespace VornAPIKit::Test;

namespace {

using Credential = PasskeyLoginChallenge::AllowedCredential;

// The id is given once here but written twice, as id and as rawId, in the bytes expected below.
const PasskeyAttestationPayload attestation{"cred-1", "att", "cdj"};

} // namespace

TEST(PasskeyRecords, LoginChallengesReadWrappedOrBareAndWriteWrapped)
{
    const char *bare = R"({"challenge": "Y2g", "rpId": "vorn.app", "allowCredentials": [{"type": "public-key", "id": "AQ"}],
                           "userVerification": "preferred", "timeout": 60000, "extra": 1})";
    const auto fromBare = decodeText<PasskeyLoginChallenge>(bare);
    // The wrapper has a second challenge, "x", beside publicKey. Equality with the expected value
    // shows that the inner "Y2g" is taken and the outer one ignored.
    const auto fromWrapped = fromWire<PasskeyLoginChallenge>(QByteArray(R"({"publicKey": )") + bare + R"(, "challenge": "x"})");
    const PasskeyLoginChallenge expected{"Y2g", "vorn.app", QList<Credential>{{"public-key", "AQ"}}, "preferred", 60000};
    EXPECT_EQ(fromBare, expected);
    EXPECT_EQ(fromWrapped, expected);
    // The comparison is on bytes, so it also fixes the order of the keys. The bare input comes out
    // wrapped in publicKey, and its unknown "extra" key is gone.
    EXPECT_EQ(wireBytes(fromBare),
              R"({"publicKey":{"challenge":"Y2g","rpId":"vorn.app","allowCredentials":[{"type":"public-key","id":"AQ"}],)"
              R"("userVerification":"preferred","timeout":60000}})");

    // A null allowCredentials reads as absent, while an empty list stays an empty list and is
    // written as []. A publicKey that is present but null fails; it does not fall back to the
    // challenge next to it. A timeout of 1.5 fails because it is not a whole number.
    const struct {
        const char *text;
        std::optional<PasskeyLoginChallenge> challenge; // none: fails
        const char *written;
    } cases[] = {
        {R"({"challenge": "c"})", PasskeyLoginChallenge{"c"}, R"({"publicKey":{"challenge":"c"}})"},
        {R"({"challenge": "c", "allowCredentials": []})", PasskeyLoginChallenge{"c", {}, QList<Credential>{}},
         R"({"publicKey":{"challenge":"c","allowCredentials":[]}})"},
        {R"({"challenge": "c", "allowCredentials": null, "rpId": null})", PasskeyLoginChallenge{"c"},
         R"({"publicKey":{"challenge":"c"}})"},
        {R"({"publicKey": null, "challenge": "c"})", std::nullopt, ""},
        {R"({"publicKey": "c"})", std::nullopt, ""},
        {R"({"challenge": "c", "timeout": 1.5})", std::nullopt, ""},
        {R"({"challenge": "c", "allowCredentials": [{"type": "public-key"}]})", std::nullopt, ""},
        {R"({"challenge": "c", "allowCredentials": {}})", std::nullopt, ""},
        {R"({"rpId": "x"})", std::nullopt, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Rows without an expected challenge have to fail to decode, and their written text is
        // never looked at.
        if (!c.challenge) {
            EXPECT_TRUE(failsToDecode<PasskeyLoginChallenge>(c.text));
            continue;
        }
        const auto challenge = decodeText<PasskeyLoginChallenge>(c.text);
        EXPECT_EQ(challenge, *c.challenge);
        EXPECT_EQ(wireBytes(challenge), c.written);
    }
    // The table relies on this: if equality treated no list and an empty list alike, its value
    // comparison could not tell those rows apart.
    EXPECT_NE((PasskeyLoginChallenge{"c", {}, QList<Credential>{}}), PasskeyLoginChallenge{"c"});
}

TEST(PasskeyRecords, RegistrationChallenges)
{
    const char *full = R"({"publicKey": {"challenge": "c", "rp": {"id": "vorn.app", "name": "Vorn"},
        "user": {"id": "dQ", "name": "mara", "displayName": "Mara"}, "excludeCredentials": [{"type": "public-key", "id": "AQ"}],
        "authenticatorSelection": {"userVerification": "required", "residentKey": "required"}, "timeout": 1000}})";
    const auto challenge = decodeText<PasskeyRegistrationChallenge>(full);
    EXPECT_EQ(challenge, (PasskeyRegistrationChallenge{"c", "vorn.app", "dQ", "mara", "Mara", QList<Credential>{{"public-key", "AQ"}},
                                                       "required", 1000}));
    // The relying party's name and the residentKey choice were in the input but are not kept, so
    // decoding and writing again does not reproduce the text that was received.
    EXPECT_EQ(wireBytes(challenge),
              R"({"publicKey":{"challenge":"c","rp":{"id":"vorn.app"},"user":{"id":"dQ","name":"mara","displayName":"Mara"},)"
              R"("excludeCredentials":[{"type":"public-key","id":"AQ"}],"authenticatorSelection":{"userVerification":"required"},"timeout":1000}})");

    // The smallest accepted challenge: rp must be there but may be empty, and displayName may be
    // missing. With only residentKey inside, authenticatorSelection leaves nothing to keep and is
    // not written at all, whereas the empty rp is written as {}.
    const auto least = decodeText<PasskeyRegistrationChallenge>(
        R"({"challenge": "c", "rp": {}, "user": {"id": "u", "name": "n"}, "authenticatorSelection": {"residentKey": "x"}})");
    EXPECT_EQ(least, (PasskeyRegistrationChallenge{"c", {}, "u", "n"}));
    EXPECT_EQ(wireBytes(least), R"({"publicKey":{"challenge":"c","rp":{},"user":{"id":"u","name":"n"}}})");

    // Each row spoils one thing: rp missing, rp as a list, a user without a name,
    // authenticatorSelection as text, and timeout as text.
    for (const char *text : {R"({"challenge": "c", "user": {"id": "u", "name": "n"}})",
                             R"({"challenge": "c", "rp": [], "user": {"id": "u", "name": "n"}})",
                             R"({"challenge": "c", "rp": {}, "user": {"id": "u"}})",
                             R"({"challenge": "c", "rp": {}, "user": {"id": "u", "name": "n"}, "authenticatorSelection": "x"})",
                             R"({"challenge": "c", "rp": {}, "user": {"id": "u", "name": "n"}, "timeout": "5"})"})
        EXPECT_TRUE(failsToDecode<PasskeyRegistrationChallenge>(text)) << text;
}

TEST(PasskeyRecords, AnswersAndTheFinishBody)
{
    // The received rawId "other" and type "password" are not kept. Writing repeats the id as rawId
    // and puts "public-key" as the type. A null userHandle becomes empty text and is written as
    // "", not left out.
    const auto assertion = decodeText<PasskeyAssertionPayload>(
        R"({"id": "cred", "rawId": "other", "type": "password", "response": {"authenticatorData": "ad", "clientDataJSON": "cd",
            "signature": "sg", "userHandle": null}})");
    // The initialiser order is not the wire order: here the client data comes last, while the JSON
    // has it right after authenticatorData. All the members are texts, so swapping two would still
    // compile.
    EXPECT_EQ(assertion, (PasskeyAssertionPayload{"cred", "ad", "sg", "", "cd"}));
    EXPECT_EQ(wireBytes(assertion),
              R"({"id":"cred","rawId":"cred","type":"public-key","extensions":{},"response":{"authenticatorData":"ad",)"
              R"("clientDataJSON":"cd","signature":"sg","userHandle":""}})");
    // The body built as a JSONValue must hold the same content as the written bytes, so the two
    // ways of producing it cannot drift apart.
    EXPECT_EQ(assertion.wireBody(), JSONValue::parse(wireBytes(assertion)));
    // The first text lacks the signature, the second has neither an id nor any member of the
    // response.
    EXPECT_TRUE(failsToDecode<PasskeyAssertionPayload>(R"({"id": "c", "response": {"authenticatorData": "a", "clientDataJSON": "c"}})"));
    EXPECT_TRUE(failsToDecode<PasskeyAssertionPayload>(R"({"rawId": "c", "response": {}})"));

    EXPECT_EQ(wireBytes(attestation), R"({"id":"cred-1","rawId":"cred-1","type":"public-key","extensions":{},)"
                                      R"("response":{"attestationObject":"att","clientDataJSON":"cdj"}})");
    EXPECT_EQ(decodeText<PasskeyAttestationPayload>(wireBytes(attestation).constData()), attestation);

    // A missing nickname and an empty one both give a body with the credential alone. A single
    // space counts as a nickname and is sent as it is, since nothing is trimmed.
    const JSONValue onlyCredential = JSONValue::object({{"credential", attestation.credentialWireBody()}});
    EXPECT_EQ(attestation.finishBody(std::nullopt), onlyCredential);
    EXPECT_EQ(attestation.finishBody(QString()), onlyCredential);
    EXPECT_EQ(attestation.finishBody(" ")["nickname"], JSONValue(" "));
    // The constructor already treats an empty nickname as none, so the two bodies are equal as
    // values and not just in what they write.
    EXPECT_EQ(PasskeyRegisterFinishBody(attestation, QString()), PasskeyRegisterFinishBody(attestation, std::nullopt));
    EXPECT_EQ(wireBytes(PasskeyRegisterFinishBody(attestation, QString())), QByteArray(R"({"credential":)") + wireBytes(attestation) + "}");
    EXPECT_EQ(PasskeyRegisterFinishBody(attestation, " Key ").nickname, " Key ");
    EXPECT_EQ(wireText(EmptyJSONObject{}.toWire()), "{}");
}

TEST(OneTimeCodeRecords, SnakeCaseMembersOnlyAndCodesKeepTheirZeros)
{
    // The camel-case spelling of the same members is refused, as is a null in place of a required
    // text.
    EXPECT_TRUE(failsToDecode<TOTPEnrollment>(R"({"secretBase32": "ABC", "otpauthURL": "otpauth://totp/x"})"));
    EXPECT_TRUE(failsToDecode<TOTPEnrollment>(R"({"secret_base32": "ABC", "otpauth_url": null})"));
    EXPECT_EQ(decodeText<TOTPEnrollment>(R"({"secret_base32": "ABC", "otpauth_url": "otpauth://totp/x", "issuer": "Vorn"})"),
              (TOTPEnrollment{"ABC", "otpauth://totp/x"}));
    EXPECT_TRUE(failsToDecode<TOTPVerifyRequest>(R"({"mfaToken": "m", "code": "1"})"));
    // Codes must arrive as text. As a number, "000123" would shrink to 123 and lose the zeros that
    // belong to the code.
    EXPECT_TRUE(failsToDecode<TOTPEnrollVerifyRequest>(R"({"code": 12345})"));
    expectWrittenAs<TOTPEnrollment>({{{"ABC", "otpauth://totp/x"}, {"secret_base32", "otpauth_url"}}});
    expectWrittenAs<TOTPVerifyRequest>({{{"m", "012345"}, {"mfa_token", "code"}}});
    expectWrittenAs<TOTPEnrollVerifyRequest>({{{"000123"}, {"code"}}});
    EXPECT_EQ(wireBytes(TOTPEnrollVerifyRequest{"000123"}), R"({"code":"000123"})");
}

TEST(Base64URLCodec, ThePartsExamplesAndRefusals)
{
    // These two bytes split into the six-bit groups 62, 63 and 60, written "-_8". That covers both
    // characters in which the URL-safe alphabet differs from the ordinary one, whose spelling is
    // "+/8".
    const QByteArray fbff("\xFB\xFF", 2);
    EXPECT_EQ(Base64URL::encode(fbff), "-_8");
    EXPECT_EQ(Base64URL::encode({}), "");
    // Decoding takes either alphabet, with or without its padding. It refuses a lone leftover
    // character, which carries only six bits, as well as white space, padding in the middle and
    // more padding than the length calls for. Empty text is valid and gives empty bytes, which is
    // not the same as a refusal.
    const struct {
        const char *text;
        std::optional<QByteArray> bytes;
    } cases[] = {
        {"-_8", fbff}, {"+/8", fbff}, {"+/8=", fbff}, {"", QByteArray()}, {"AA", QByteArray(1, '\0')},
        {"A", std::nullopt}, {"-_8 ", std::nullopt}, {"-_\n8", std::nullopt}, {"A=A", std::nullopt},
        {"AA=A", std::nullopt}, {"+/8==", std::nullopt}, {"A===", std::nullopt}, {"*AAA", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Base64URL::decode(QString::fromLatin1(c.text)), c.bytes) << c.text;
    // Kept out of the table because the rows are read as Latin-1, which would turn the two UTF-8
    // bytes of this letter into two characters.
    EXPECT_EQ(Base64URL::decode(QString::fromUtf8("AAé")), std::nullopt);
}

// Random byte strings of every length up to 64 against Python's own codec, both ways.
TEST(Base64URLCodec, AgreesWithPythonsURLSafeCodec)
{
    // The seed is fixed, so each run tests the same bytes and a failure can be repeated.
    std::mt19937 random(86);
    QList<QByteArray> samples;
    for (int round = 0; round < 4; ++round) {
        // Four rounds of 65 lengths make 260 samples. Running through every length covers all
        // three remainders modulo 3, and so each possible amount of padding.
        for (int length = 0; length <= 64; ++length) {
            QByteArray bytes(length, '\0');
            for (char &byte : bytes)
                byte = char(random() & 0xFF);
            samples.append(bytes);
        }
    }
    // One line per sample: its bytes in hex, a space, then our encoding. The empty sample still
    // gives a line holding just the space, which keeps lines and samples in step.
    QByteArray input;
    for (const QByteArray &bytes : samples)
        input += bytes.toHex() + ' ' + Base64URL::encode(bytes).toLatin1() + '\n';
    // Python encodes each sample, strips its padding, and decodes ours after padding it again.
    const QByteArray output = runPython(QStringLiteral(
        "import base64, sys\n"
        "for line in sys.stdin:\n"
        "    hexed, ours = (line.rstrip('\\n').split(' ') + [''])[:2]\n"
        "    raw = bytes.fromhex(hexed)\n"
        "    theirs = base64.urlsafe_b64encode(raw).decode().rstrip('=')\n"
        "    back = base64.urlsafe_b64decode(ours + '=' * (-len(ours) % 4))\n"
        "    print(theirs + '|' + ('same' if back == raw else 'differs'))\n"), input);
    // Trimming removes the final newline, which would otherwise add an empty last element. The
    // empty sample's answer is "|same", not a blank line, so trimming cannot swallow it.
    const QList<QByteArray> lines = output.trimmed().split('\n');
    // Has to stop the test on a mismatch, since the loop below uses the sample's index to pick its
    // line.
    ASSERT_EQ(lines.size(), samples.size()) << output.toStdString();
    for (qsizetype index = 0; index < samples.size(); ++index) {
        const QList<QByteArray> answer = lines[index].split('|');
        // The separator "|" occurs in neither alphabet, so a good answer has exactly two parts,
        // and both are indexed below.
        ASSERT_EQ(answer.size(), 2);
        SCOPED_TRACE(samples[index].toHex().toStdString());
        EXPECT_EQ(Base64URL::encode(samples[index]).toLatin1(), answer[0]);
        EXPECT_EQ(answer[1], "same");
        // Completes the other direction: Python has decoded our text, and here we decode Python's,
        // with its padding stripped.
        EXPECT_EQ(Base64URL::decode(QString::fromLatin1(answer[0])), samples[index]);
    }
}
