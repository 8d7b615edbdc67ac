#pragma once
// A document drawn the way a host shows one: parsed through the parser's C boundary, drawn by the
// dispatcher with the kit's block views, in a window whose environment plays the host.
#include "KitTestApp.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/Blocks/KitBlockViews.h"
#include "VornDocKit/Catalog/CatalogWords.h"
#include "VornDocKit/Catalog/VornBlockEntry.h"
#include "VornDocKit/Renderer/VornDocInlineRenderer.h"
#include "VornDocKit/Renderer/VornDocViewModel.h"
#include "VornDocKit/SystemChrome.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

class KitDocumentWindow : public ::testing::Test {
protected:
    KitDocumentWindow(int width, int height) : width_(width), height_(height) {}

    void SetUp() override
    {
        kitTestApp();
        Platform::ViewKit::ColorScheme::shared().force(Platform::ViewKit::Scheme::light);
        VornDocKit::registerKitBlockViews(registry);
        window = std::make_unique<QWidget>();
        renderer = new VornDocKit::VornDocInlineRenderer(window.get(), {}, registry);
        renderer->resize(width_, height_);
        window->resize(width_, height_);
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        Platform::ViewKit::ColorScheme::shared().force(std::nullopt);
    }
    void drawDocument(const QString& markup)
    {
        renderer->show(VornDocKit::DefaultVornDocParser().parseVornDoc(markup));
        // A long document draws the blocks past its first screens on the following turns.
        EXPECT_TRUE(QTest::qWaitFor([&] { return renderer->drawnCount() == renderer->blockCount(); }, 60'000));
        Platform::ViewKit::Testing::settleEvents();
    }
    void setHost(const std::function<void(VornDocKit::VornDocHostValues&)>& change)
    {
        VornDocKit::VornDocEnvironment environment = VornDocKit::VornDocEnvironment::of(window.get());
        change(environment.host);
        VornDocKit::VornDocEnvironment::set(window.get(), environment);
        Platform::ViewKit::Testing::settleEvents();
    }

    VornDocKit::BlockRegistry registry{&VornDocKit::BlockRegistry::shared()};
    std::unique_ptr<QWidget> window;
    VornDocKit::VornDocInlineRenderer* renderer = nullptr;

private:
    int width_;
    int height_;
};

// Pictures of `view` in both appearances, on the ground of each scheme's window colour.
inline void grabOnSchemeGround(QWidget& view, const std::string& folder, const std::string& state)
{
    using Platform::ViewKit::Scheme;
    Platform::ViewKit::Testing::grabBothAppearances(view, folder, state, [](QWidget& v, Scheme scheme) {
        Platform::ViewKit::ColorScheme::shared().force(scheme);
        v.setPalette(VornDocKit::SystemChrome::palette(scheme));
        v.setAutoFillBackground(true);
    });
}

// Every example and named state of a gallery entry, laid out at `width` as its page lays it out, in both
// appearances: "example-<title>" and "state-<name>".
inline void grabGalleryEntry(const VornDocKit::VornBlockEntry& entry, int width, const std::string& folder)
{
    QWidget page;
    page.resize(width, 200);
    auto draw = [&](const VornDocKit::VornBlockViewBuilder& build, const QString& name) {
        std::unique_ptr<QWidget> view(build(&page));
        const int height = view->hasHeightForWidth() ? view->heightForWidth(width) : -1;
        view->resize(width, height > 0 ? height : view->sizeHint().height());
        grabOnSchemeGround(*view, folder, name.toStdString());
    };
    for (const auto& example : entry.examples) draw(example.view, QStringLiteral("example-") + example.title);
    for (const auto& state : entry.states) draw(state.view, QStringLiteral("state-") + state.name);
}

// An entry's named states against a table: each state's name, then the texts of its values in the order
// of `names`.
inline void expectStateTable(const VornDocKit::VornBlockEntry& entry, const QStringList& names,
                             const QList<QPair<QString, QStringList>>& states)
{
    ASSERT_EQ(entry.states.size(), states.size());
    for (qsizetype i = 0; i < states.size(); ++i) {
        EXPECT_EQ(entry.states[i].name, states[i].first);
        QList<VornDocKit::VornBlockState::Value> values;
        for (qsizetype r = 0; r < names.size(); ++r) values << VornDocKit::VornBlockState::Value{names[r], states[i].second.value(r)};
        EXPECT_EQ(entry.states[i].values, values) << states[i].first.toStdString();
    }
}

// An entry's metrics as "name=value unit", in order.
inline QStringList metricWords(const VornDocKit::VornBlockEntry& entry)
{
    QStringList words;
    for (const auto& metric : entry.metrics)
        words << metric.name + u'=' + VornDocKit::VornBlockCatalog::numberWord(metric.value) + u' ' + metric.unit;
    return words;
}
