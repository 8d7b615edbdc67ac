#include "OxbaneStudio/Views/PedalScreens/DemoCuts.h"

#include "OxbaneStudio/Model/Controller/Background.h"
#include "OxbaneStudio/Model/Controller/Workers.h"

#include "RuruvavOzed/Song/WAVFile.h"

#include <cstdint>
#include <limits>
#include <variant>

namespace OxbaneStudio {

using RuruvavOzed::DryTake;
using RuruvavOzed::PedalDemo;

namespace {

using CutResult = std::variant<std::map<std::string, DemoCut>, QString>;

}  // namespace

DemoCuts::DemoCuts(const PedalDetailsSubject& subject, const std::filesystem::path& library, QObject* parent) : QObject(parent) {
    // The newest dry take is looked for through the whole library, which may sit on a slow disk: on
    // a worker, the page showing that it renders until the take is known.
    inBackground<std::optional<DryTake>>(
        this, [library] { return RuruvavOzed::PedalDemos::dryTake(library); },
        [this, name = subject.name, built = subject.component.has_value()](std::optional<DryTake> take) {
            found(std::move(take), name, built);
        });
}

void DemoCuts::found(std::optional<DryTake> take, const std::string& name, bool built) {
    reading_ = false;
    take_ = std::move(take);
    if (!take_) {
        note_ = QStringLiteral("No demo yet: the library has no dry take. Create pedal records one.");
        emit changed();
        return;
    }
    const bool isShort = take_->passage.id == RuruvavOzed::CapturePassage::shortPassage().id;
    const std::string folder = take_->url.parent_path().parent_path().filename().string();
    note_ = QStringLiteral("Demos: ") + (isShort ? QStringLiteral("the short") : QStringLiteral("the standard")) +
            QStringLiteral(" passage of the ") + QString::fromStdString(folder) + QStringLiteral(" dry take, looping live through ") +
            QString::fromStdString(name) + QStringLiteral(" \u2014 turn its knobs as it plays.");
    if (!built) {
        note_ = QStringLiteral("No demo yet: ") + QString::fromStdString(name) + QStringLiteral(" is not built.");
        emit changed();
        return;
    }
    demos_ = RuruvavOzed::PedalDemos::plan(take_->passage);
    emit changed();
    // The job starts once the event loop turns, so a page shown with the plan always begins by
    // reading, however fast the cut; it works on its own copies and its answer is dropped with the
    // page (the context object). Its answer comes back as the take's did, not as a future's
    // continuation, which Qt makes here and begins on the worker past a lock TSan cannot see.
    QMetaObject::invokeMethod(this, [this, take = *take_, plan = demos_] {
        inBackground<CutResult>(
            this,
            [take, plan]() -> CutResult {
                try {
                    return cut(take, plan);
                } catch (const std::exception& error) {
                    return QString::fromUtf8(error.what());
                }
            },
            [this](CutResult result) {
                if (const auto* why = std::get_if<QString>(&result)) failure_ = QStringLiteral("The dry take could not be read: ") + *why;
                else cuts_ = std::get<std::map<std::string, DemoCut>>(std::move(result));
                emit changed();
            });
    }, Qt::QueuedConnection);
}

std::string DemoCuts::id(const PedalDemo& demo) const {
    return ((take_ ? take_->url : std::filesystem::path("/")) / demo.id).string();
}

std::map<std::string, DemoCut> DemoCuts::cut(const DryTake& take, const std::vector<PedalDemo>& plan) {
    const RuruvavOzed::WAVFile::Contents contents = RuruvavOzed::WAVFile::read(take.url);
    const int rate = int(contents.info.sampleRate);
    // A stereo take is cut from its left channel: the guitar was recorded on one input.
    const std::vector<float> none;
    const std::vector<float>& source = contents.channels.empty() ? none : contents.channels.front();
    if (rate <= 0) throw CutError("no stereo format at " + std::to_string(rate) + " Hz");
    std::map<std::string, DemoCut> cuts;
    for (const PedalDemo& demo : plan) {
        std::vector<float> samples = RuruvavOzed::PedalDemos::cut(source, rate, take.passage, demo);
        const size_t frames = samples.size();
        if (frames > std::numeric_limits<std::uint32_t>::max()) throw CutError("no memory for " + std::to_string(frames) + " frames");
        DemoCut made;
        made.rate = rate;
        try {
            made.channels[1] = samples;
            made.channels[0] = std::move(samples);
        } catch (const std::bad_alloc&) {
            throw CutError("no memory for " + std::to_string(frames) + " frames");
        }
        cuts.emplace(demo.id, std::move(made));
    }
    return cuts;
}

}  // namespace OxbaneStudio
