/*
 * Pins the exact sentences for engine errors: -3 and -2 have their own wording, while the other
 * codes tried fall back to one quoting the number.
 */
#include "RuruvavOzed/Engine/EngineError.h"

#include "Platform/Audio/AudioStatus.h"

#include <gtest/gtest.h>

using namespace RuruvavOzed;

TEST(EngineError, SentencesUseTheLinuxWords)
{
    EXPECT_STREQ(EngineError::notOpen().what(), "No audio device is open.");
    EXPECT_EQ(EngineError::open(-3).description(), "The device would not switch to the song's sample rate.");
    EXPECT_EQ(EngineError::open(-2).description(), "The device does not deliver 32-bit float audio.");
    // The four characters pack first-byte-highest into 0x62757374, which is 1651864436 in decimal.
    EXPECT_EQ(EngineError::open(Platform::Audio::fourcc("bust")).description(),
              "The audio system refused the device (error 1651864436).");
    EXPECT_EQ(EngineError::open(-1).description(), "The audio system refused the device (error -1).");
    EXPECT_EQ(EngineError::open(-1).status(), -1);
}
