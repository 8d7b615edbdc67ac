/*
 * Checks the static helpers of the live services directly, with no server or session: how they
 * build paths, query pairs and bodies, and how they read a device listing. The path and transfer
 * tests run tables of inputs against exact results. The listing tests go through listingOf, which
 * parses JSON text and lets the reader's errors reach the test.
 */
#include "VornAPIKit/Core/VornError.h"
#include "VornAPIKit/Live/LiveAppsService.h"
#include "VornAPIKit/Live/LiveDevicesService.h"
#include "VornAPIKit/Live/LiveDocsService.h"
#include "VornAPIKit/Live/LiveMessagesService.h"
#include "VornAPIKit/Live/LiveTasksService.h"

#include <gtest/gtest.h>

using namespace VornAPIKit;

namespace {

TEST(LivePaths, OnlyTheIdentifierIsEncoded)
{
    // The second argument is appended as it stands, even "/a b?c", so callers must encode whatever
    // they put there. In the identifier "50%" becomes "50%25", accented letters stay, and an empty
    // one leaves two slashes in a row.
    const std::vector<std::pair<QString, QString>> cases{
        {LiveDocsService::path("a/b c", "/archive"), "/api/docs/a%2Fb%20c/archive"},
        {LiveDocsService::path(QString::fromUtf8("Café-Ünïcode"), ""), QString::fromUtf8("/api/docs/Café-Ünïcode")},
        {LiveDocsService::path("50%", ""), "/api/docs/50%25"},
        {LiveDocsService::path("", "/trash"), "/api/docs//trash"},
        {LiveDocsService::path("d", "/a b?c"), "/api/docs/d/a b?c"},
        {LiveTasksService::path("t 1", "/versions/3"), "/api/tasks/t%201/versions/3"},
        {LiveMessagesService::path("c/1", ""), "/api/messages/c%2F1"},
    };
    for (const auto &[actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

TEST(LivePaths, TransferNamesAreTrimmedAndDroppedWhenBlank)
{
    struct Case {
        std::optional<QString> name;
        QueryPairs query;
    };
    // Trimming applies to the name alone, line breaks included; the target " ws " keeps its
    // spaces.
    const std::vector<Case> cases{
        {std::nullopt, {{"to", " ws "}}},
        {"   ", {{"to", " ws "}}},
        {"\n", {{"to", " ws "}}},
        {"  New name\n", {{"to", " ws "}, {"new_name", "New name"}}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LiveAppsService::transferQuery(" ws ", c.name), c.query);
        JSONValue::Object body;
        // Builds the expected body from the expected query, so both forms must carry the same keys
        // and values.
        for (const auto &[key, value] : c.query)
            body.emplace(key, value);
        EXPECT_EQ(LiveAppsService::transferBody(" ws ", c.name), body);
    }
}

TEST(LivePaths, RefPathStartsWithANonEmptyReference)
{
    // An empty reference counts as missing, but a single space does not. The path is sent even
    // when empty.
    EXPECT_EQ(LiveAppsService::refPath(std::nullopt, "src"), (QueryPairs{{"path", "src"}}));
    EXPECT_EQ(LiveAppsService::refPath("", ""), (QueryPairs{{"path", ""}}));
    EXPECT_EQ(LiveAppsService::refPath(" ", "a"), (QueryPairs{{"ref", " "}, {"path", "a"}}));
}

DeviceListing listingOf(const char *json) { return LiveDevicesService::listing(JSONValue::parse(json)); }

TEST(LiveDevicesService, ReadsListingsAndSkipsMalformedEntries)
{
    EXPECT_EQ(listingOf(R"({"path":"/","entries":[]})"), (DeviceListing{"/", {}, false}));
    // The text, the empty object and the entry with a numeric name are skipped; the other six stay
    // in order.
    const DeviceListing listing = listingOf(R"({"path":"/d","truncated":true,"entries":[
        {"name":"a","path":"/d/a","is_dir":true,"size":4096},
        "text", {}, {"name":5,"path":"/x"},
        {"name":"b","path":"/d/b","is_dir":false,"size":12.7},
        {"name":"c","path":"/d/c","size":"10"},
        {"name":"e","path":"/d/e","is_dir":"yes","size":10},
        {"name":"f","path":"/d/f","size":-3.9},
        {"name":"g","path":"/d/g","size":1e30}]})");
    // A directory's size is dropped, fractions are cut towards zero (12.7 to 12, -3.9 to -3), 1e30
    // is capped at INT64_MAX, and a size given as text is none. An is_dir that isn't a boolean
    // reads as false.
    const std::vector<DeviceFileEntry> expected{
        {"a", "/d/a", true, std::nullopt, std::nullopt},  {"b", "/d/b", false, 12, std::nullopt},
        {"c", "/d/c", false, std::nullopt, std::nullopt}, {"e", "/d/e", false, 10, std::nullopt},
        {"f", "/d/f", false, -3, std::nullopt},           {"g", "/d/g", false, INT64_MAX, std::nullopt},
    };
    EXPECT_EQ(listing.entries, expected);
    EXPECT_TRUE(listing.truncated);
    EXPECT_FALSE(listingOf(R"({"path":"/","entries":[],"truncated":"yes"})").truncated);
}

TEST(LiveDevicesService, AnAnswerWithoutPathOrEntriesIsMalformed)
{
    // A wrong path type, missing entries, entries that are no array, and an answer that is no
    // object: here the whole listing fails, unlike a bad single entry.
    for (const char *json : {R"({"path":5,"entries":[]})", R"({"path":"/"})", R"({"path":"/","entries":{}})", "[1]"}) {
        try {
            listingOf(json);
            // Reached only when nothing was thrown; without it such a case would pass unnoticed.
            ADD_FAILURE() << json;
        } catch (const VornError &error) {
            EXPECT_EQ(error, VornError::fabric("malformed fs.list answer")) << json;
        }
    }
}

} // namespace
