// The tests' portal stand-in (tools/testing/PortalStandIn.h, the oxb_test_portal program) on the
// test's session bus, for a run of the studio beside it.
#pragma once

#include <QProcess>
#include <QStringList>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace OxbaneStudioDesktop {

// The portal stand-in (oxb_test_portal) on the test's session bus, answering with `answer`: the URIs
// to pick, or --silent, --ended or --failed, after a --color-scheme=<value>[@<ms>] when given; what it was asked is in its
// record, one JSON line each.
class PortalProgram {
public:
    PortalProgram(const std::filesystem::path& folder, const QStringList& answer) : record_(folder / "portal-record")
    {
        process_.setProcessChannelMode(QProcess::ForwardedChannels);
        process_.start(QStringLiteral(OXB_TEST_PORTAL), QStringList{QString::fromStdString(record_.string())} + answer);
    }
    ~PortalProgram()
    {
        process_.terminate();
        process_.waitForFinished(5000);
    }
    // Waits for the portal's name to be had. The record is made before its first line is written, and
    // a folder's events tell only the making: it is looked at every few milliseconds.
    bool ready() const
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (recorded().find("\"ready\"") == std::string::npos) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }
    std::string recorded() const
    {
        std::ifstream in(record_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path record_;
    QProcess process_;
};

} // namespace OxbaneStudioDesktop
