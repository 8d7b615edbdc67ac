#pragma once
// A small house table for tests: installed for one test, removed after it.

#include "RuruvavOzed/MixReference/MixReferenceNames.h"

#include <gtest/gtest.h>

class KnownSongs : public ::testing::Test {
protected:
    void SetUp() override
    {
        RuruvavOzed::MixReferenceNames::setSongs({
            {"blue-hour", "Blue Hour", {"BLUE HOUR"}},
            {"night-drive", "Night Drive", {"NIGHT DRIVE", "NITE DRIVE"}},
            {"song-title", "Song Title", {"SONG TITLE", "STITLE"}},
        });
    }
    void TearDown() override { RuruvavOzed::MixReferenceNames::setSongs({}); }
};
