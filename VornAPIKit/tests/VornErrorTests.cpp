/*
 * Pins down how failures become one comparable error value with a fixed sentence for the user, and
 * how an HTTP answer turns into such an error or a decoded value. The first three tests work on
 * error values alone: factories to sentences, server codes to sentences, other exceptions to error
 * values. The last two hand responses and bodies straight to static client functions, so no server
 * is started here. The tests share no state and can run in any order.
 */
#include "VornAPIKit/Core/CancellationToken.h"
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Core/VornHTTPClient.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;

namespace {

TEST(VornError, SentencesPerCase)
{
    // A code with a sentence of its own hides status and code from the user; "teapot" has none, so
    // the general wording shows both, as in (418: teapot).
    EXPECT_EQ(VornError::rejected(409, QStringLiteral("name_taken")).errorDescription(),
              QStringLiteral("A repository with that name already exists in this workspace."));
    EXPECT_EQ(VornError::rejected(418, QStringLiteral("teapot")).errorDescription(),
              QStringLiteral("The server rejected the request (418: teapot)."));
    // In the general wording the code keeps the server's spelling, upper case included.
    EXPECT_EQ(VornError::rejected(404, QStringLiteral("NOT_FOUND")).errorDescription(),
              QStringLiteral("The server rejected the request (404: NOT_FOUND)."));
    EXPECT_EQ(VornError::http(503).errorDescription(), QStringLiteral("Request failed with status 503."));
    // The raw body goes into the error but must not show up in the sentence.
    EXPECT_EQ(VornError::paymentRequired(QStringLiteral("{\"x\":1}")).errorDescription(),
              QStringLiteral("This needs more credits or a plan upgrade."));
    EXPECT_EQ(VornError::fabric(QStringLiteral("disk on fire")).errorDescription(), QStringLiteral("disk on fire"));
    EXPECT_EQ(VornError::offline().errorDescription(), QStringLiteral("You're offline."));
    EXPECT_EQ(VornError::unauthorized().errorDescription(), QStringLiteral("Sign in to continue."));
    EXPECT_EQ(VornError::invalidResponse().errorDescription(), QStringLiteral("The server answered with something unexpected."));
    // With a detail, the full stop after "unexpected" gives way to a colon, and the detail brings
    // its own full stop.
    EXPECT_EQ(VornError::invalidResponse(QStringLiteral("its body is larger than 1 MiB.")).errorDescription(),
              QStringLiteral("The server answered with something unexpected: its body is larger than 1 MiB."));
    EXPECT_EQ(VornError::decoding(QStringLiteral("missing a")).errorDescription(),
              QStringLiteral("Could not read the server's answer: missing a"));
    // what() is a C string, so STREQ is needed to compare characters; EXPECT_EQ would compare
    // pointers.
    EXPECT_STREQ(VornError::unreachable().what(), "Connection failed: the server could not be reached");
}

TEST(VornError, CodesThatShareASentence)
{
    EXPECT_EQ(VornError::userMessage(QStringLiteral("invalid_refresh_token")), VornError::userMessage(QStringLiteral("unknown_user")));
    EXPECT_EQ(VornError::userMessage(QStringLiteral("comment_required")), VornError::userMessage(QStringLiteral("body_required")));
    // Four different refusals of permission read the same to the user; the loop checks each
    // against the literal sentence.
    for (const char *code : {"not_a_member", "forbidden", "read_only_role", "insufficient_scope"})
        EXPECT_EQ(VornError::userMessage(QString::fromLatin1(code)), QStringLiteral("You can't do that in this workspace."));
    // An unknown code yields an empty optional, not a fallback text, in line with the general
    // wording that "teapot" gets from rejected() above.
    EXPECT_FALSE(VornError::userMessage(QStringLiteral("teapot")));
    // The length stands in for the text: rewording this sentence to another length means updating
    // 67 too.
    EXPECT_EQ(VornError::userMessage(QStringLiteral("backend_invalid"))->size(), 67);
}

TEST(VornError, FromKeepsTimeOutsCancelsAndOtherFailuresApart)
{
    EXPECT_EQ(VornError::from(URLError(URLError::timedOut)), VornError::offline());
    for (int code : VornError::offlineURLErrorCodes())
        EXPECT_EQ(VornError::from(URLError(code)), VornError::offline()) << code;
    // Without this count the loop above would also pass on an empty or shortened list.
    EXPECT_EQ(VornError::offlineURLErrorCodes().size(), 9);
    const VornError cancelled = VornError::from(URLError(URLError::cancelled));
    EXPECT_TRUE(cancelled.isCancellation());
    // A bad answer from the server is not in the offline group: it must read as a failed
    // connection, not as a missing network.
    EXPECT_EQ(VornError::from(URLError(URLError::badServerResponse)), VornError::unreachable());
    EXPECT_TRUE(VornError::from(CancelledError()).isCancellation());
    // An error that is already a VornError passes through unchanged, so converting twice keeps the
    // status.
    EXPECT_EQ(VornError::from(VornError::http(500)), VornError::http(500));
    EXPECT_EQ(VornError::from(std::runtime_error("boom")), VornError::transport(QStringLiteral("boom")));
    // Cancellation depends on what the error is, not on its text: a transport failure worded
    // "Cancelled" must still count as a failure.
    EXPECT_FALSE(VornError::transport(QStringLiteral("Cancelled")).isCancellation());

    // The URL layer's words stay with the error for logs; the sentence stays the same.
    const VornError lost = VornError::from(URLError(URLError::networkConnectionLost, QStringLiteral("Remote host closed")));
    EXPECT_EQ(lost.cause(), QStringLiteral("URL error -1005: Remote host closed"));
    EXPECT_STREQ(lost.what(), "You're offline.");
    EXPECT_EQ(VornError::from(URLError(URLError::badServerResponse, QStringLiteral("x"))).cause(),
              QStringLiteral("URL error -1011: x"));
}

struct CheckCase {
    int status;
    QByteArray body;
    std::optional<VornError> expected; // nothing: success
};

TEST(VornHTTPClient, StatusTestTurnsRefusalsIntoErrors)
{
    // A 401 keeps a specific code such as invalid_credentials, while "sign_in" or an empty body
    // means unauthorized. An empty string, a null, a body that is not JSON and a top-level array
    // all count as no code, which leaves http(status). The 402 row holds a byte that is not valid
    // UTF-8; both sides decode it with replacement, so the error must keep even a broken body.
    const std::vector<CheckCase> cases{
        {200, "", std::nullopt},
        {204, "", std::nullopt},
        {402, "not json \xff", VornError::paymentRequired(QString::fromUtf8("not json \xff"))},
        {401, R"({"error":"invalid_credentials"})", VornError::rejected(401, QStringLiteral("invalid_credentials"))},
        {401, R"({"error":"not_a_member"})", VornError::rejected(401, QStringLiteral("not_a_member"))},
        {401, R"({"error":"sign_in"})", VornError::unauthorized()},
        {401, "", VornError::unauthorized()},
        {403, R"({"error":""})", VornError::http(403)},
        {403, R"({"error":"forbidden"})", VornError::rejected(403, QStringLiteral("forbidden"))},
        {500, "<html>", VornError::http(500)},
        {302, "", VornError::http(302)},
        {409, R"({"error":null})", VornError::http(409)},
        {404, R"(["not_found"])", VornError::http(404)},
    };
    for (const auto &c : cases) {
        const HTTPResponse response(c.status, {}, c.body);
        if (!c.expected) {
            EXPECT_NO_THROW(VornHTTPClient::check(response)) << c.status;
            continue;
        }
        try {
            VornHTTPClient::check(response);
            // Reached when check() returns normally; without it a missing throw would skip the
            // catch and pass unnoticed.
            ADD_FAILURE() << c.status;
        } catch (const VornError &error) {
            EXPECT_EQ(error, *c.expected) << c.status << " " << c.body.constData() << " gave " << error.what();
        }
    }
}

TEST(VornHTTPClient, DecodeAcceptsEmptyBodiesOnlyWhereTheyMeanSomething)
{
    // Offers both an empty value and a decoder, so an empty body gives hasOffer == false, while
    // JSONValue below must fail on the same input.
    struct Envelope {
        bool hasOffer = false;
        static Envelope empty() { return {}; }
        static Envelope decode(const JSONDecoder &decoder) { return Envelope{decoder.contains(QStringLiteral("offer"))}; }
    };
    EXPECT_NO_THROW(VornHTTPClient::decode<EmptyResponse>(""));
    EXPECT_NO_THROW(VornHTTPClient::decode<EmptyResponse>("[1,2]"));
    EXPECT_NO_THROW(VornHTTPClient::decode<EmptyResponse>("null"));
    // Blank space is not the same as no body: it is parsed as JSON and fails, whereas zero bytes,
    // an array and null are all accepted.
    EXPECT_THROW(VornHTTPClient::decode<EmptyResponse>("  \n"), VornError);
    EXPECT_THROW(VornHTTPClient::decode<EmptyResponse>("nope"), VornError);
    EXPECT_FALSE(VornHTTPClient::decode<Envelope>("").hasOffer);
    EXPECT_TRUE(VornHTTPClient::decode<Envelope>(R"({"offer":{}})").hasOffer);
    try {
        VornHTTPClient::decode<JSONValue>("");
        ADD_FAILURE();
    } catch (const VornError &error) {
        EXPECT_EQ(error.kind(), VornError::Kind::decoding);
    }
    try {
        VornHTTPClient::decode<VornTokens>(R"({"access_token":"a","expires_at":1})");
        ADD_FAILURE();
    } catch (const VornError &error) {
        // The other two fields are present, so the message must name exactly the one that is
        // missing.
        EXPECT_EQ(error, VornError::decoding(QStringLiteral("missing refresh_token")));
    }
}

} // namespace
