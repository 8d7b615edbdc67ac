/*
 * Follows pictures from address to screen: resolving the source, fetching from a loopback server,
 * decoding within a size cap, caching, and showing them in two kinds of view. Loader tests run a
 * coroutine to its end and inspect an Outcome, which holds either the picture or the exception.
 * View tests wait in the event loop until the view or the server reaches a state, because the
 * server needs that same loop to answer. The caches, the fetch limits and the base address
 * settings belong to the whole process, so fixtures and tests reset them, and no result depends on
 * what an earlier test loaded.
 */
#include "KitTestApp.h"
#include "LoopbackImageServer.h"
#include "PictureBytes.h"
#include "Platform/ViewKit/tests/AppearanceGrab.h"
#include "VornDocKit/Images/BoundedImageCache.h"
#include "VornDocKit/Images/ImageURLResolver.h"
#include "VornDocKit/Images/ThumbnailDecoder.h"
#include "VornDocKit/Images/ThumbnailImage.h"
#include "VornDocKit/Images/VornImageFetch.h"
#include "VornDocKit/Images/VornRemoteImage.h"
#include "VornDocKit/SystemChrome.h"

#include <QAccessible>
#include <QBuffer>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QtEndian>

#include <qcoro/qcorotask.h>

#include <gtest/gtest.h>

using namespace VornDocKit;
using namespace std::chrono_literals;
using Platform::ViewKit::Scheme;

namespace {

// 40 x 20 stored, left half red and right half blue, with an EXIF orientation of 6: drawn upright it is
// 20 x 40 with red on top.
QByteArray rotatedJpeg()
{
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) image.setPixelColor(x, y, Qt::red);
    // High quality keeps the two halves close to pure red and blue, which the colour checks rely
    // on.
    QByteArray jpeg = encoded(image, "JPG", 95);
    // APP1 "Exif": a big-endian TIFF header and one IFD entry, Orientation (0x0112) SHORT 1 = 6.
    const QByteArray tiff = QByteArray::fromHex("4d4d002a00000008" "0001" "011200030000000100060000" "00000000");
    QByteArray app1 = QByteArray::fromHex("ffe1");
    // The segment length counts its own 2 bytes, the 6 of the Exif header and the TIFF block, but
    // not the marker before it: 2 + 6 + 26 = 34. It is written high byte first, as JPEG requires.
    const quint16 length = quint16(2 + 6 + tiff.size());
    app1 += char(length >> 8);
    app1 += char(length & 0xff);
    // The explicit 6 keeps the two zero bytes; without it the text would end at the first of them.
    app1 += QByteArray("Exif\0\0", 6) + tiff;
    // A JPEG begins with a two-byte start marker, and the new segment goes directly behind it.
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

// Encoded once and kept for the life of the process, since 6000 x 4000 pixels at 4 bytes take 96
// million bytes while being drawn. Callers get a reference to that one copy.
const QByteArray& bigJpeg()
{
    static const QByteArray bytes = [] {
        QImage image(6000, 4000, QImage::Format_RGB32);
        image.fill(QColor(200, 120, 40));
        return encoded(image, "JPG", 60);
    }();
    return bytes;
}

// What became of one load. After attempt() returns, either the picture or the error is set, so a
// test can examine a failure without its own try block.
struct Outcome {
    std::optional<QImage> image;
    std::exception_ptr error;

    // Wraps the error in a failure phase, so the tests read it through the same code that a view's
    // phase uses.
    std::optional<VornImageFetchError> fetchError() const
    {
        return AsyncImagePhase{AsyncImagePhase::Kind::failure, {}, error}.fetchError();
    }
    // Text for a failed expectation. An exception_ptr cannot be looked into directly, so the error
    // is thrown again and caught by type.
    std::string describe() const
    {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return e.what();
        }
        return image ? "a picture" : "nothing";
    }
    // True for a load that broke off in transport, as opposed to one answered with a bad status or
    // with bytes that do not decode. No error at all also gives false.
    bool transportFailure() const
    {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const VornImageTransportError&) {
            return true;
        } catch (...) {
        }
        return false;
    }
};

// The address is taken by value because a coroutine can outlive its caller's arguments; the copy
// lives in the coroutine's own frame across the await.
QCoro::Task<Outcome> attempt(QUrl url)
{
    Outcome outcome;
    try {
        QCoro::Task<QImage> loading = VornRemoteImageLoader::load(url);
        outcome.image = co_await loading;
    } catch (...) {
        // The exception can be captured here because its handler is still active; once the handler
        // has ended there would be nothing to take.
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

// Waits by running the event loop, not by blocking. The loopback server lives on this same thread
// and could not answer a blocked one.
Outcome loadNow(const QUrl& url) { return QCoro::waitFor(attempt(url)); }

// Peak resident memory of this process since the last reset, in MiB.
qint64 peakMiB()
{
    // The kernel gives the figure in kB after the label, so 204800 becomes 200. Without the file
    // or the line the result is -1.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong() / 1024;
    return -1;
}

// Writing 5 sets the recorded peak back to the memory resident now, so a later reading still
// includes what the process already held. Returns false where the kernel does not offer this.
bool resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}

// Gives each test a server with the answers below, an empty picture cache and, after it, the
// default fetch limits.
class Images : public ::testing::Test {
protected:
    void SetUp() override
    {
        kitTestApp();
        // A picture left by an earlier test could otherwise be shown without a request.
        VornRemoteImageCache::shared().removeAll();
        server.script = [this](const QByteArray& path) { return answer(path); };
    }
    // Assigning a default value undoes a shortened deadline even when a test stops early at a
    // failed assertion.
    void TearDown() override { VornImageFetch::limits() = {}; }

    // Chooses the answer by exact path. After status, type, body and headers come a flag for an
    // answer that is left unfinished, a delay in milliseconds, and a number of bytes to send
    // without declaring a length.
    LoopbackAnswer answer(const QByteArray& path)
    {
        if (path == "/missing.png") return {404, "text/plain", "not here"};
        // The status is 200 on purpose, so that the failure has to come from decoding.
        if (path == "/notes.txt") return {200, "text/plain", "these are words, not a picture"};
        if (path == "/big.jpg") return {200, "image/jpeg", bigJpeg()};
        if (path == "/small.png") return {200, "image/png", png(300, 200)};
        if (path == "/wide.png") return {200, "image/png", png(1000, 500)};
        if (path == "/tiny.png") return {200, "image/png", png(80, 60, Qt::darkMagenta)};
        if (path == "/rotated.jpg") return {200, "image/jpeg", rotatedJpeg()};
        if (path == "/huge.png") return {200, "image/png", hugeDeclaredPng()};
        if (path == "/endless") return {200, "image/jpeg", {}, {}, false, 0, 60'000'000};
        // The header alone claims 60 million bytes; no body is sent with it.
        if (path == "/declared-60mb") return {200, "image/jpeg", {}, {"Content-Length: 60000000"}, true};
        if (path == "/stall.png") return {200, "image/png", {}, {}, true};
        if (path == "/slow.png") return {200, "image/png", png(30, 30), {}, false, 300};
        if (path == "/to-ftp") return {302, "text/plain", {}, {"Location: ftp://127.0.0.1/a.png"}};
        if (path == "/to-small") return {302, "text/plain", {}, {"Location: /small.png"}};
        // The cookie covers the whole site, so a client that stored it would send it with the next
        // request to this server.
        if (path == "/sets-cookie.png") return {200, "image/png", png(10, 10), {"Set-Cookie: session=s3cret; Path=/"}};
        // The challenge invites a client to repeat the request with the user and password from its
        // address.
        if (path == "/private.png") return {401, "text/plain", "who are you", {"WWW-Authenticate: Basic realm=\"pictures\""}};
        // An unlisted path fails like a missing picture, so a new test needs its path added above.
        return {404, "text/plain", "unknown"};
    }

    // The application first: the server's socket needs the main thread's event dispatcher.
    QApplication& app = kitTestApp();
    // Members are built in the order they are declared and destroyed in reverse, so this one has
    // to stay below app.
    LoopbackImageServer server;
};

// A site base wins over the provider, and the provider over the configured base. A site base is a
// folder that the source is appended to, with or without a final slash, even when the source
// starts with one. The other two follow ordinary URL rules: "img/a.png" against ".../assets"
// replaces that last segment, and a leading slash goes to the root of the host.
TEST(ImageURLResolver, SourcesResolveAgainstTheSiteTheProviderOrTheConfiguredBase)
{
    auto& base = VornDocKitConfiguration::imageBaseURL();
    auto& provider = VornDocKitConfiguration::imageBaseURLProvider();
    int asked = 0;
    struct Case {
        const char* source;
        std::optional<const char*> siteBase, configured, provided;
        // No value means that no address comes out: the source is blank, or it is relative and
        // nothing supplies a base.
        std::optional<const char*> expected;
    };
    const Case cases[] = {
        {" img/a.png \n", "https://x.dev/site", {}, {}, "https://x.dev/site/img/a.png"},
        {"img/a.png", "https://x.dev/site/", {}, {}, "https://x.dev/site/img/a.png"},
        {"./img/a.png", "https://x.dev/site", {}, {}, "https://x.dev/site/img/a.png"},
        {"/img/a.png", "https://x.dev/site//", {}, {}, "https://x.dev/site/img/a.png"},
        {"/./img/a.png", "https://x.dev/site", {}, {}, "https://x.dev/site/./img/a.png"},
        {"my pics/a b.png?w=2#top", "https://x.dev/s", {}, {}, "https://x.dev/s/my%20pics/a%20b.png?w=2#top"},
        {"already%20done.png", "https://x.dev/s", {}, {}, "https://x.dev/s/already%20done.png"},
        {"bild/straße.png", "https://x.dev/s", {}, {}, "https://x.dev/s/bild/stra%C3%9Fe.png"},
        {"https://cdn.x.dev/a.png", "https://x.dev/s", "https://c.dev/", {}, "https://cdn.x.dev/a.png"},
        {"data:image/png;base64,iVBORw0K", "https://x.dev/s", {}, {}, "data:image/png;base64,iVBORw0K"},
        {"img/a.png?next=https://evil.dev", {}, "https://c.dev/", {}, "img/a.png?next=https://evil.dev"},
        {"img/a.png", {}, "https://c.dev/assets/", {}, "https://c.dev/assets/img/a.png"},
        {"img/a.png", {}, "https://c.dev/assets", {}, "https://c.dev/img/a.png"},
        {"/img/a.png", {}, "https://c.dev/assets/", {}, "https://c.dev/img/a.png"},
        {"../a.png", {}, "https://c.dev/one/two/", {}, "https://c.dev/one/a.png"},
        {"img/a.png", {}, "https://c.dev/assets/", "https://p.dev/from-provider/", "https://p.dev/from-provider/img/a.png"},
        {"img/a.png", "https://x.dev/site", "https://c.dev/", "https://p.dev/", "https://x.dev/site/img/a.png"},
        {"img/a.png", {}, {}, {}, {}},
        {"", "https://x.dev/site", {}, {}, {}},
        {" \n\t", "https://x.dev/site", {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        base = c.configured ? std::optional<QUrl>(QUrl(QString::fromUtf8(*c.configured))) : std::nullopt;
        asked = 0;
        // Set anew for each case, since it refers to the loop's current case and to the local
        // counter.
        provider = [&] { ++asked; return c.provided ? std::optional<QUrl>(QUrl(QString::fromUtf8(*c.provided))) : std::nullopt; };
        const std::optional<QUrl> site = c.siteBase ? std::optional<QUrl>(QUrl(QString::fromUtf8(*c.siteBase))) : std::nullopt;
        const auto resolved = ImageURLResolver::resolve(QString::fromUtf8(c.source), site);
        ASSERT_EQ(resolved.has_value(), c.expected.has_value());
        // Compared in encoded form, because the default text of a QUrl shows some escapes decoded,
        // such as %20 as a space.
        if (resolved) EXPECT_EQ(resolved->toString(QUrl::FullyEncoded), QString::fromUtf8(*c.expected));
        // The provider is asked only when a relative source has no site base.
        if (c.siteBase) EXPECT_EQ(asked, 0);
    }
    // Both settings are shared, and the last provider refers to locals of this test, so they are
    // cleared before it returns.
    base.reset();
    provider = nullptr;
}

TEST_F(Images, PicturesDecodeUprightWithinTheCapAndErrorsSayWhy)
{
    struct Case {
        const char* path;
        // The longer side is capped at 4096: 6000 x 4000 becomes 4096 wide and 4000 x 4096 / 6000
        // = 2730.7, rounded to 2731, high. Smaller pictures are not enlarged, and the rotated one
        // reports its upright 20 x 40.
        QSize size;                       // of a success
        std::optional<VornImageFetchError> error;
    };
    const Case cases[] = {
        {"/missing.png", {}, VornImageFetchError::status(404)},
        {"/private.png", {}, VornImageFetchError::status(401)},
        {"/notes.txt", {}, VornImageFetchError::undecodable()},
        {"/huge.png", {}, VornImageFetchError::undecodable()},
        {"/big.jpg", {4096, 2731}, {}},
        {"/small.png", {300, 200}, {}},
        {"/rotated.jpg", {20, 40}, {}},
        {"/to-small", {300, 200}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const QUrl url = server.url(QString::fromLatin1(c.path));
        const Outcome outcome = loadNow(url);
        if (c.error) {
            EXPECT_FALSE(outcome.image);
            EXPECT_EQ(outcome.fetchError(), c.error) << outcome.describe();
            // A failure leaves nothing behind under its address, so a later load is not answered
            // by it.
            EXPECT_FALSE(VornRemoteImageCache::shared().get(url));
            continue;
        }
        ASSERT_TRUE(outcome.image) << outcome.describe();
        EXPECT_EQ(outcome.image->size(), c.size);
        // The key is the address that was asked for, so the redirected /to-small is found under
        // its own name and not just under its target's.
        EXPECT_TRUE(VornRemoteImageCache::shared().get(url));
    }
    // Upright: the stored left half (red) is on top.
    const auto upright = VornRemoteImageCache::shared().get(server.url(QStringLiteral("/rotated.jpg")));
    ASSERT_TRUE(upright);
    // The points lie in the middle of each half, away from the seam, and the limit of 200 allows
    // for JPEG loss.
    EXPECT_GT(upright->pixelColor(10, 5).red(), 200);
    EXPECT_GT(upright->pixelColor(10, 35).blue(), 200);

    // A data: address decodes without the network.
    const QUrl inline_(QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png(12, 8).toBase64()));
    const Outcome fromData = loadNow(inline_);
    ASSERT_TRUE(fromData.image);
    EXPECT_EQ(fromData.image->size(), QSize(12, 8));
}

TEST_F(Images, HostileSourcesFailWithinBoundedMemoryAndCacheNothing)
{
    // The stalled source ends through the deadline, and this short one spares the test the usual
    // wait.
    VornImageFetch::limits().deadline = 400ms;
    // Done before the large data: address is built, so that its memory counts towards the peak as
    // well.
    const bool peakReset = resetPeak();
    // 9 << 20 is 9 MiB of raw bytes, which base64 turns into 12 MiB of text.
    const QString bigData = QStringLiteral("data:image/png;base64,") +
                            QString::fromLatin1(QByteArray(9 << 20, 'A').toBase64());
    const QUrl hostile[] = {
        server.url(QStringLiteral("/endless")),         // 60 MB with no declared length
        server.url(QStringLiteral("/declared-60mb")),   // 60 MB declared
        server.url(QStringLiteral("/stall.png")),       // never finishes
        QUrl(QStringLiteral("file:///etc/hostname")),
        QUrl(QStringLiteral("ftp://127.0.0.1/a.png")),
        QUrl(bigData),                                   // 9 MiB in a data: address
    };
    for (const QUrl& url : hostile) {
        SCOPED_TRACE(url.toString().left(60).toStdString());
        const Outcome outcome = loadNow(url);
        EXPECT_FALSE(outcome.image);
        // These must fail on the way in, before a status or a decoder could be the cause.
        EXPECT_TRUE(outcome.transportFailure()) << outcome.describe();
        EXPECT_FALSE(VornRemoteImageCache::shared().get(url));
    }
    // The short deadline only serves the stalled source: the answers below must arrive whole however
    // loaded the machine is, or a timeout would stand in for the failure they check.
    VornImageFetch::limits().deadline = VornImageFetch::Limits{}.deadline;
    // Redirected off the web: the client does not follow, the redirect's own status is the failure.
    EXPECT_EQ(loadNow(server.url(QStringLiteral("/to-ftp"))).fetchError(), VornImageFetchError::status(302));
    EXPECT_EQ(loadNow(server.url(QStringLiteral("/huge.png"))).fetchError(), VornImageFetchError::undecodable());
    // Covers the two loads after the loop too: none of the eight failures may have stored a
    // picture.
    EXPECT_EQ(VornRemoteImageCache::shared().count(), 0);
    RecordProperty("peak_MiB", int(peakMiB()));
    // Under AddressSanitizer every block also carries redzones and the sanitizer's shadow: the peak
    // there is mostly the sanitizer's, and the run is checked for what it leaves behind instead.
#if !defined(__SANITIZE_ADDRESS__)
    if (peakReset) EXPECT_LT(peakMiB(), 300);
    else ADD_FAILURE() << "the peak memory could not be reset on this kernel";
#else
    (void)peakReset;
#endif
}

// The order matters: the cookie is handed out first and the credentials offered second, so the
// last request would show whether either had been kept.
TEST_F(Images, NoCookieOrCredentialLeavesTheProcess)
{
    ASSERT_TRUE(loadNow(server.url(QStringLiteral("/sets-cookie.png"))).image);
    QUrl withUser = server.url(QStringLiteral("/private.png"));
    withUser.setUserInfo(QStringLiteral("ann:s3cret"));
    EXPECT_EQ(loadNow(withUser).fetchError(), VornImageFetchError::status(401));
    ASSERT_TRUE(loadNow(server.url(QStringLiteral("/small.png"))).image);
    // Makes sure there is something to look at, since the loop below would pass on an empty list.
    ASSERT_GE(server.requests.size(), 3);
    for (const auto& request : server.requests) {
        SCOPED_TRACE(request.path.toStdString());
        EXPECT_FALSE(request.headers.contains("cookie"));
        EXPECT_FALSE(request.headers.contains("authorization"));
    }
}

TEST_F(Images, TheViewShowsACachedPictureAtOnceAndNeverAnOldOutcome)
{
    // Builds a new label for each phase and returns it without a parent; the view adopts it, which
    // the findChild below relies on.
    const auto content = [](const AsyncImagePhase& phase) -> QWidget* {
        auto* label = new QLabel;
        if (phase.kind == AsyncImagePhase::Kind::success) label->setPixmap(QPixmap::fromImage(phase.image));
        else label->setText(phase.kind == AsyncImagePhase::Kind::empty ? QStringLiteral("…") : QStringLiteral("missing"));
        return label;
    };
    const QUrl small = server.url(QStringLiteral("/small.png"));
    VornRemoteImage first(small, content);
    first.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.phase().kind != AsyncImagePhase::Kind::empty; }, 10'000));
    using Kind = AsyncImagePhase::Kind;
    // The whole history is compared, so a brief wrong phase in between would be noticed even
    // though the final one is right.
    EXPECT_EQ(first.phaseHistory(), (QList<Kind>{Kind::empty, Kind::success}));

    // The cached picture stands in the view, shown and measured, before the events turn again.
    VornRemoteImage second(small, content);
    // No events run between this line and the checks, so the picture has to come from the cache
    // during the call itself.
    second.show();
    EXPECT_EQ(second.phaseHistory(), QList<Kind>{Kind::success});
    const auto* picture = second.findChild<QLabel*>();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->isVisible());
    EXPECT_EQ(second.sizeHint(), picture->sizeHint());

    // A stalled load replaced by another address: its request stops and its outcome never shows.
    VornRemoteImage changing(server.url(QStringLiteral("/stall.png")), content);
    changing.show();
    // The second request is the stalled one: /small.png was fetched once, and the second view took
    // it from the cache. Waiting for it makes sure a load is really under way when the address
    // changes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 2; }, 10'000));
    changing.setUrl(server.url(QStringLiteral("/tiny.png")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return changing.phase().kind != Kind::empty; }, 10'000));
    EXPECT_EQ(changing.phase().kind, Kind::success);
    EXPECT_EQ(changing.phase().image.size(), QSize(80, 60));
    // The server sees its connection closed, which shows that the old request was stopped and not
    // merely ignored.
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.closedByClients >= 1; }, 10'000));
    // The dropped load adds no failure, and the change of address adds no second empty phase.
    EXPECT_EQ(changing.phaseHistory(), (QList<Kind>{Kind::empty, Kind::success}));

    VornRemoteImage missing(server.url(QStringLiteral("/missing.png")), content);
    missing.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return missing.phase().kind != Kind::empty; }, 10'000));
    EXPECT_EQ(missing.phase().fetchError(), VornImageFetchError::status(404));

    VornRemoteImage blank(std::nullopt, content);
    blank.show();
    // Without an address the view stays in its empty phase and does not count that as a failure.
    EXPECT_EQ(blank.phaseHistory(), QList<Kind>{Kind::empty});
}

TEST(ThumbnailDecoder, DecodesAtTheDrawnPixelsNeverAboveThePictureOrTheCap)
{
    struct Case {
        QByteArray bytes;
        // The longest side allowed, in pixels: 52 points at scale 2 are 104, so 1000 x 500 becomes
        // 104 x 52. A fraction is cut off, so 99.9 gives 99 and 200 x 99 / 300 = 66. Infinity
        // falls back to the cap of 4096, and zero still yields one pixel.
        double limit;
        // The upright size. The rotated picture counts as 20 x 40, so a limit of 20 gives 10 x 20.
        QSize size;
    };
    const Case cases[] = {
        {png(1000, 500), 52 * 2.0, {104, 52}},
        {png(1000, 500), 0, {1, 1}},
        {png(80, 60), 200 * 2.0, {80, 60}},
        {png(300, 200), 99.9, {99, 66}},
        {png(5000, 10), std::numeric_limits<double>::infinity(), {4096, 8}},
        {rotatedJpeg(), 20, {10, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const auto image = ThumbnailDecoder::downsample(c.bytes, c.limit);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->size(), c.size);
    }
    EXPECT_FALSE(ThumbnailDecoder::downsample("not a picture", 100));
    // Bytes that cannot be decoded within the limits give no value, not an empty image.
    EXPECT_FALSE(ThumbnailDecoder::downsample(hugeDeclaredPng(), 100));
}

class Thumbnails : public Images {
protected:
    void SetUp() override
    {
        // GoogleTest calls the most derived SetUp alone, so the application, the first cache and
        // the server script depend on this call.
        Images::SetUp();
        ThumbnailCache::shared().removeAll();
    }
};

TEST_F(Thumbnails, PlaceholdersPicturesAndCacheFollowTheirAddress)
{
    // Limits are given in points, so the expected pixel sizes have to be multiplied by the
    // screen's scale.
    const qreal scale = qApp->devicePixelRatio();
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    auto* row = new QHBoxLayout(&sheet);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);
    auto* blank = new ThumbnailImage(std::nullopt, 52);
    auto* broken = new ThumbnailImage(server.url(QStringLiteral("/missing.png")), 52);
    auto* wide = new ThumbnailImage(server.url(QStringLiteral("/wide.png")), 52);
    // A limit above the picture's own 80 pixels: the bitmap must stay 80 x 60.
    auto* tiny = new ThumbnailImage(server.url(QStringLiteral("/tiny.png")), 200);
    for (auto* thumb : {blank, broken, wide, tiny}) {
        thumb->setFixedSize(72, 72);
        row->addWidget(thumb);
    }
    sheet.show();
    EXPECT_FALSE(blank->loading());
    // Read before any event can deliver an answer, so the load must have started with the show.
    EXPECT_TRUE(wide->loading());
    ASSERT_TRUE(QTest::qWaitFor([&] { return broken->failed() && wide->image() && tiny->image(); }, 10'000));
    // The 1000 x 500 picture keeps its 2:1 shape: 52 points wide and 26 high, each times the
    // scale.
    EXPECT_EQ(wide->image()->size(), QSize(qRound(52 * scale), qRound(26 * scale)));
    EXPECT_EQ(tiny->image()->size(), QSize(80, 60));
    for (const auto& request : server.requests) EXPECT_NE(request.path, QByteArray());
    EXPECT_EQ(server.requests.size(), 3);  // the blank one fetched nothing
    Platform::ViewKit::Testing::grabBothAppearances(sheet, "vorndockit-thumbnails", "photo-warning-wide-tiny",
                                                    [](QWidget& view, Scheme scheme) {
                                                        Platform::ViewKit::ColorScheme::shared().force(scheme);
                                                        view.setPalette(SystemChrome::palette(scheme));
                                                    });

    // The failed one wears the orange warning on the card ground; the small picture fills its frame.
    const QImage warning = broken->grab().toImage();
    int orange = 0;
    for (int y = 0; y < warning.height(); ++y)
        for (int x = 0; x < warning.width(); ++x) {
            const QColor c = warning.pixelColor(x, y);
            // A band and not one exact colour, because smoothing at the edges of the sign mixes it
            // with the ground.
            orange += c.red() > 200 && c.green() > 110 && c.green() < 180 && c.blue() < 60;
        }
    EXPECT_GT(orange, 10);
    const QImage filled = tiny->grab().toImage();
    // The 80 x 60 picture has another shape than its 72 x 72 frame, so picture colour near two
    // opposite corners shows that no bars are left.
    EXPECT_EQ(filled.pixelColor(1, 1), QColor(Qt::darkMagenta));
    EXPECT_EQ(filled.pixelColor(filled.width() - 2, filled.height() - 2), QColor(Qt::darkMagenta));

    // The same address at 640 points shows the 200-point bitmap from the cache, without a fetch.
    const auto fetched = server.requests.size();
    ThumbnailImage again(server.url(QStringLiteral("/tiny.png")), 640);
    again.show();
    // Checked without running events, so the bitmap can come from nowhere but the cache.
    ASSERT_TRUE(again.image());
    EXPECT_EQ(again.image()->size(), QSize(80, 60));
    EXPECT_EQ(server.requests.size(), fetched);

    // From a shown picture to one that fails: the picture stays.
    wide->setUrl(server.url(QStringLiteral("/notes.txt")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return wide->failed(); }, 10'000));
    // Failed and having an image hold at the same time: the error is recorded but does not clear
    // what is shown.
    ASSERT_TRUE(wide->image());
    EXPECT_EQ(wide->grab().toImage().pixelColor(36, 36), QColor(Qt::darkCyan));
}

TEST_F(Thumbnails, WhileLoadingItDrawsItsSpinnerAndReadsAsLoading)
{
    // The answer is held back for 300 ms, which leaves time to examine the loading state.
    ThumbnailImage thumb(server.url(QStringLiteral("/slow.png")), 52);
    thumb.resize(72, 72);
    thumb.show();
    ASSERT_TRUE(thumb.loading());
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(&thumb);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->role(), QAccessible::ProgressBar);
    EXPECT_EQ(read->text(QAccessible::Name), "Loading");
    // The arc turns in the middle, at most 16 points across; nothing else is drawn.
    const QRect box = thumb.spinnerBox().toAlignedRect();
    // Centred in the 72-point frame: (72 - 16) / 2 = 28 on both axes.
    EXPECT_EQ(box, QRect(28, 28, 16, 16));
    const QImage drawn = thumb.grab().toImage();
    const qreal ratio = drawn.devicePixelRatio();
    // The corner lies outside the spinner and serves as the background colour for the comparison.
    const QColor ground = drawn.pixelColor(0, 0);
    // Each point of the frame is sampled once, scaled to the pixels of the grab. The box is
    // widened by 1 on each side, so smoothing at the rim of the arc is not counted as stray
    // drawing.
    int arc = 0, elsewhere = 0;
    for (int y = 0; y < 72; ++y)
        for (int x = 0; x < 72; ++x)
            if (drawn.pixelColor(QPoint(x, y) * ratio) != ground) ++(box.adjusted(-1, -1, 1, 1).contains(x, y) ? arc : elsewhere);
    EXPECT_GT(arc, 20);
    EXPECT_EQ(elsewhere, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return thumb.image().has_value(); }, 10'000));
    // The same interface object now answers differently, so the role and name follow the state of
    // the view and are not fixed when the interface is made.
    EXPECT_EQ(read->role(), QAccessible::Client);
    EXPECT_EQ(read->text(QAccessible::Name), "");
}

TEST_F(Thumbnails, AViewThatLeavesWhileLoadingChangesNothingAndCachesNothing)
{
    const QUrl slow = server.url(QStringLiteral("/slow.png"));
    ThumbnailImage thumb(slow, 52);
    thumb.show();
    // The request must be on its way before the view hides; otherwise the test would pass without
    // a load to abandon.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests.size() == 1; }, 10'000));
    thumb.hide();
    // The answer arrives after 300 ms; once it is sent, the fetch ends and the decode runs in the pool.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.answered == 1; }, 10'000));
    // Waits for the decoding pool, so the checks below cannot pass merely because a decode is
    // still running.
    ThumbnailDecoder::waitForDecodes();
    // Another 200 ms of event turns, in which a late result posted to this thread would be
    // delivered and show up in the checks.
    for (int turn = 0; turn < 20; ++turn) QTest::qWait(10);
    EXPECT_FALSE(thumb.image());
    // An abandoned load is not an error, so the view must not turn to its warning either.
    EXPECT_FALSE(thumb.failed());
    EXPECT_FALSE(ThumbnailCache::shared().get(slow));
}

}  // namespace
