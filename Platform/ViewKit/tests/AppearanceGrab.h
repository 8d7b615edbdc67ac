#pragma once
// Pictures of a view in both appearances, for any test program with widgets (the studio's and the
// document kit's): test-output/<folder>/<state>-light.png and -dark.png beside the build's test-tmp.
// Header-only so that it links nothing: include it from a test that defines OXB_TEST_TMP.
#include "Platform/ViewKit/ColorScheme.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace Platform::ViewKit::Testing {

// test-output/<name> of the build, made if missing.
inline std::filesystem::path picturesFolder(const std::string& name)
{
    const std::filesystem::path dir =
        std::filesystem::path(OXB_TEST_TMP).parent_path().parent_path() / "test-output" / name;
    std::filesystem::create_directories(dir);
    return dir;
}

// Lets queued paints, layouts and deletions run.
inline void settleEvents()
{
    for (int turn = 0; turn < 3; ++turn) QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// How a test program puts a view into one appearance.
using ApplyAppearance = std::function<void(QWidget& view, Scheme scheme)>;

// The application's scheme forced to each appearance in turn; the forced scheme is restored afterwards.
inline void forceColorScheme(QWidget&, Scheme scheme) { ColorScheme::shared().force(scheme); }

// Saves the view in the light and then the dark appearance.
inline void grabBothAppearances(QWidget& view, const std::string& folder, const std::string& state,
                                const ApplyAppearance& apply = forceColorScheme)
{
    const auto forcedBefore = ColorScheme::shared().forced();
    for (const auto& [name, scheme] : {std::pair{"light", Scheme::light}, std::pair{"dark", Scheme::dark}}) {
        apply(view, scheme);
        settleEvents();
        const std::filesystem::path file = picturesFolder(folder) / (state + "-" + name + ".png");
        EXPECT_TRUE(view.grab().save(QString::fromStdString(file.string()))) << file;
    }
    ColorScheme::shared().force(forcedBefore);
}

} // namespace Platform::ViewKit::Testing
