#pragma once
// Points the support folder at a fresh scratch folder for one test, so no test touches the
// user's own files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class SupportFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = std::filesystem::path(OXB_TEST_TMP) / "support" / (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(folder);
        setenv("OXBANE_STUDIO_SUPPORT", folder.c_str(), 1);
    }
    void TearDown() override { unsetenv("OXBANE_STUDIO_SUPPORT"); }

    static std::string readText(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void writeText(const std::filesystem::path& p, const std::string& text)
    {
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // Files in the folder whose name starts with `prefix`.
    int countStartingWith(const std::string& prefix) const
    {
        int n = 0;
        if (!std::filesystem::exists(folder))
            return 0;
        for (const auto& e : std::filesystem::directory_iterator(folder))
            if (e.path().filename().string().rfind(prefix, 0) == 0)
                ++n;
        return n;
    }

    std::filesystem::path folder;
};
