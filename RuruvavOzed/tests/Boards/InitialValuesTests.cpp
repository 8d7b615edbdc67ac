// What builders of the boards' records get when they leave a field out.
#include "RuruvavOzed/Boards/EffectsRegistry.h"
#include "RuruvavOzed/Boards/PedalCatalog.h"
#include "RuruvavOzed/Boards/PedalDesign.h"
#include "RuruvavOzed/Boards/PedalShelf.h"
#include "RuruvavOzed/Boards/RenderCancel.h"
#include "RuruvavOzed/Boards/RenderTickets.h"

#include <gtest/gtest.h>

#include <regex>

using namespace RuruvavOzed;

// A const object with no initializer compiles only if its type supplies its own defaults, so these
// declarations already check part of the rule and the expectations check the values.
TEST(InitialValues, BoardsRecords) {
    const EffectsRegistry registry;
    EXPECT_TRUE(registry.pedals.empty() && registry.boards.empty() && !registry.current);
    const RenderTickets tickets;
    EXPECT_EQ(tickets.counter, 0);
    EXPECT_TRUE(tickets.newest.empty());
    EXPECT_FALSE(RenderCancel().isCancelled());
    EXPECT_FALSE(PedalShelf::Group().kind);
    EXPECT_FALSE(CatalogPedal().component);

    const PedalDesign design;
    EXPECT_EQ(design.version, 1);
    EXPECT_TRUE(design.note.empty());
    EXPECT_FALSE(design.kind);
    // The creation time is filled in at construction, as text to the whole second with a closing
    // Z; regex_match must cover the whole string, so fractions of a second or an offset would
    // fail.
    EXPECT_TRUE(std::regex_match(design.createdAt, std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)"))) << design.createdAt;
}
