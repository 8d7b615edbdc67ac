#pragma once
// The Create-pedal window on a scratch capture library, shown offscreen in the light appearance, with
// helpers to move its session and find its controls.

// The capture session comes before any Qt header (see its header).
#include "OxbaneStudio/Views/CreatePedal/Window/CreatePedalView.h"

#include "StudioTestSupport.h"
#include "VirtualRig.h"

#include "OxbaneStudio/Views/Controls/StudioButton.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace StudioTest {

struct CreatePedalWindow : ::testing::Test {
    FreshSettings fresh;
    Studio studio;
    OxbaneStudio::AppModel& model = *studio.model;
    std::unique_ptr<OxbaneStudio::CreatePedalView> view;

    OxbaneStudio::CreatePedalView& open(std::weak_ptr<OxbaneStudio::CaptureRack> rack = {})
    {
        view = std::make_unique<OxbaneStudio::CreatePedalView>(model, std::move(rack));
        view->session().library = scratch("create-pedal-library");
        showView();
        return *view;
    }
    // Shows the view made by the test at the window's least size, in the light appearance.
    void showView()
    {
        OxbaneStudio::themed(view.get());
        OxbaneStudio::setStudioPalette(view.get(), OxbaneStudio::StudioPalette::light());
        view->resize(900, 680);
        view->show();
        settle();
        read();
    }
    // Lets the interfaces and the library the session reads on a worker come back.
    void read()
    {
        waitFor([this] { return !session().isReading(); });
        settle();
    }
    OxbaneStudio::CaptureSession& session() { return view->session(); }
    // Publishes what a test wrote into the session and lets the window redraw.
    void publish()
    {
        session().changed();
        settle();
    }
    void show(OxbaneStudio::CaptureSession::Step step)
    {
        session().step = step;
        publish();
    }
    template <typename T>
    T* child(const QString& name) const
    {
        auto* found = view->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // Clicks a button of the window as a player would: it has to be shown and enabled.
    void press(const char* name)
    {
        auto* button = view->findChild<OxbaneStudio::StudioButton*>(name);
        ASSERT_TRUE(button) << name;
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << name << ": " << session().message;
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
    }
    // Lets the job the last press started run to its end.
    void finishJob()
    {
        waitFor([this] { return !session().activity.isBusy(); });
        settle();
    }
    // The whole window, tall enough to show the step without scrolling, in both appearances.
    void grab(const std::string& state, int height = 680)
    {
        view->resize(900, height);
        settle();
        grabBothAppearances(*view, "create-pedal", state);
        OxbaneStudio::setStudioPalette(view.get(), OxbaneStudio::StudioPalette::light());
        view->resize(900, 680);
        settle();
    }
};

inline QColor pixelAt(QWidget& widget, QPointF at)
{
    const QImage image = widget.grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(QPoint(int(at.x() * ratio), int(at.y() * ratio)));
}

} // namespace StudioTest
