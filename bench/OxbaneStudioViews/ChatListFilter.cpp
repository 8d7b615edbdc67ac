// The chats face with 2,000 chats of this computer and 500 past conversations: one keystroke in the
// filter, from the field to the repainted list, against a stock QListView over a
// QSortFilterProxyModel of the same titles filtered by a stock QLineEdit, in the same run. Each side
// types one letter into an empty filter, then the filter is emptied again off the clock, for every
// letter of a short list. Main-thread CPU time is compared. Goal: the panel takes at most twice the
// stock list's.
#include "bench/OxbaneStudioViews/BenchApp.h"
#include "OxbaneStudio/Model/Zorlo/VornAgentSource.h"
#include "OxbaneStudio/Model/Zorlo/VornChatStore.h"
#include "OxbaneStudio/Views/Theme/ThemeRoot.h"
#include "OxbaneStudio/Views/ZorloView/VornyPanel.h"
#include "Platform/Settings/SettingsStore.h"

#include <QLineEdit>
#include <QListView>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <time.h>

namespace {

using namespace OxbaneStudio;

double keystrokeCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

constexpr int chatCount = 2'000;
constexpr int pastCount = 500;
const char* const letters = "aedrstmgv";

QString titleFor(int n)
{
    static const char* const firsts[] = {"Verse", "Bridge", "Chorus", "Intro", "Solo", "Outro", "Riff", "Lead", "Rhythm", "Clean"};
    static const char* const seconds[] = {"tone", "drums", "delay", "reverb", "mix", "tuning", "gain", "take", "click", "bass"};
    static const char* const thirds[] = {"for the demo", "at 120 bpm", "in drop D", "with the fuzz", "on track 3", "again", "notes", "ideas"};
    return QStringLiteral("%1 %2 %3 %4")
        .arg(QLatin1String(firsts[n % 10]), QLatin1String(seconds[(n / 10) % 10]), QLatin1String(thirds[(n / 100) % 8]))
        .arg(n);
}

// Notes a paint of `list` or of a widget inside it.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget* list) : list_(list) { QCoreApplication::instance()->installEventFilter(this); }
    void arm() { painted_ = false; }
    bool painted() const { return painted_; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(object);
            if (widget == list_ || list_->isAncestorOf(widget))
                painted_ = true;
        }
        return false;
    }

private:
    QWidget* list_;
    bool painted_ = false;
};

// One letter typed into `field` per entry of `letters`, each timed to the next paint of `list`;
// the field is emptied again between them off the clock.
double typeEachLetter(QLineEdit* field, QWidget* list)
{
    PaintWatch watch(list);
    double seconds = 0;
    for (const char* letter = letters; *letter; ++letter) {
        watch.arm();
        const double start = keystrokeCpuSeconds();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (*letter - 'a'), Qt::NoModifier, QString(QChar(*letter)));
        QCoreApplication::sendEvent(field, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_A + (*letter - 'a'), Qt::NoModifier, QString(QChar(*letter)));
        QCoreApplication::sendEvent(field, &release);
        // What the keystroke posted, then the list drawn at once.
        QCoreApplication::processEvents();
        list->repaint();
        if (!watch.painted())
            qFatal("the list was not drawn");
        seconds += keystrokeCpuSeconds() - start;
        field->clear();
        emit field->textEdited(QString());
        QCoreApplication::processEvents();
    }
    return seconds;
}

void ChatListFilterAgainstProxyModel(benchmark::State& state)
{
    OxbaneBench::app();
    QTemporaryDir folder;
    Platform::Settings::SettingsStore settings(folder.filePath("chats.ini"), QSettings::IniFormat);
    auto source = std::make_shared<MemoryVornAgentSource>();
    VornChatStore store(source, &settings, {}, false);
    const QDateTime now(QDate(2026, 3, 10), QTime(12, 0));
    QStringList titles;
    for (int n = 0; n < chatCount; ++n) {
        const auto chat = store.startChat();
        VornChatEntry ask;
        ask.kind = VornChatEntry::Kind::user;
        ask.text = titleFor(n);
        chat->setTranscript({ask});
        // A tenth today, a tenth yesterday, the rest over the weeks before.
        chat->setUpdatedAt(now.addSecs(-qint64(n) * 600 - 60));
        titles << ask.text;
    }
    std::vector<VornRemoteConversation> past;
    for (int n = 0; n < pastCount; ++n) {
        const QString title = titleFor(chatCount + n);
        past.push_back({QStringLiteral("conv-%1").arg(n), title, now.toUTC().addSecs(-qint64(n) * 3600).toString(Qt::ISODate)});
        titles << title;
    }
    // The platform's conversations, which the panel reads when it shows.
    source->history = std::move(past);

    VornyPanel panel(store);
    panel.setClock([now] { return now; });
    themed(&panel);
    panel.resize(320, 700);
    panel.show();
    while (int(store.history().size()) < pastCount || store.isLoadingHistory())
        QCoreApplication::processEvents();
    if (panel.list()->lineCount() != chatCount + pastCount + 3)
        qFatal("the list holds %d lines", panel.list()->lineCount());
    QWidget* panelList = panel.list()->viewport();

    QWidget stock;
    auto* column = new QVBoxLayout(&stock);
    auto* stockField = new QLineEdit(&stock);
    column->addWidget(stockField);
    auto* view = new QListView(&stock);
    column->addWidget(view, 1);
    QStringListModel model(titles);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.setFilterCaseSensitivity(Qt::CaseInsensitive);
    view->setModel(&proxy);
    QObject::connect(stockField, &QLineEdit::textChanged, &proxy, &QSortFilterProxyModel::setFilterFixedString);
    themed(&stock);
    stock.resize(320, 700);
    stock.show();
    QCoreApplication::processEvents();

    double panelSeconds = 0;
    double stockSeconds = 0;
    double keys = 0;
    for (auto _ : state) {
        panelSeconds += typeEachLetter(panel.filterField(), panelList);
        stockSeconds += typeEachLetter(stockField, view->viewport());
        keys += double(std::char_traits<char>::length(letters));
    }
    state.counters["panel_ms_per_key"] = panelSeconds * 1000 / keys;
    state.counters["stock_ms_per_key"] = stockSeconds * 1000 / keys;
    state.counters["ratio"] = panelSeconds / stockSeconds;
}
BENCHMARK(ChatListFilterAgainstProxyModel)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
