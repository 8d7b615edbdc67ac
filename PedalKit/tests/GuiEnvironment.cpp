// Face art, surface maps and fixtures paint with QPainter, which needs an application for its fonts.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "PedalKit_tests";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QGuiApplication>(argc, argv);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QGuiApplication> app_;
};

const bool guiEnvironmentAdded = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);
    return true;
}();

} // namespace
