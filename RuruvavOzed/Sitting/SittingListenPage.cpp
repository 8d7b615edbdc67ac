// listen.html: one self-contained page that plays, for every pedal of the night, the guitar pass,
// the hardware's return and the model's rendering, switched at the same place in the passage.
#include "RuruvavOzed/Sitting/SittingNight.h"

#include "RuruvavOzed/Song/AtomicFile.h"
#include "RuruvavOzed/Song/QueuedFiles.h"
#include "RuruvavOzed/Song/MarkupText.h"

namespace fs = std::filesystem;

namespace RuruvavOzed {

namespace {

// Labels carry pedal names as they were typed and the title is the night's id, so listenPage
// passes its text and paths through here before joining them into markup. The script and styles
// are joined as they are.
std::string escaped(const std::string& text)
{
    return escapeMarkup(text);
}

// Picking a row keeps the place: every row carries the same pass.
constexpr const char* script =
    "var rows=[].slice.call(document.querySelectorAll('.list button'));\n"
    "var clips=[].slice.call(document.querySelectorAll('.list audio'));\n"
    "var current=-1;\n"
    "function length(a){return isFinite(a.duration)&&a.duration>0?a.duration:60;}\n"
    "function pick(i){\n"
    "  if(i<0||i>=rows.length)return;\n"
    "  var t=current>=0?clips[current].currentTime:0;\n"
    "  if(current>=0)clips[current].pause();\n"
    "  current=i;\n"
    "  var a=clips[i];\n"
    "  a.currentTime=Math.min(t,length(a)-0.1);\n"
    "  a.play();\n"
    "  rows.forEach(function(b,k){b.classList.toggle('on',k===i);});\n"
    "}\n"
    "rows.forEach(function(b,k){b.addEventListener('click',function(){pick(k);});});\n"
    "document.addEventListener('keydown',function(e){\n"
    "  if(e.key===' '){e.preventDefault();\n"
    "    if(current<0)pick(0);else if(clips[current].paused)clips[current].play();else clips[current].pause();\n"
    "    return;}\n"
    "  if(e.key>='1'&&e.key<='9')pick(e.key.charCodeAt(0)-49);\n"
    "  else if(e.key==='0')pick(9);\n"
    "});\n"
    "document.getElementById('bar').addEventListener('click',function(e){\n"
    "  if(current<0)return;\n"
    "  var r=this.getBoundingClientRect(),a=clips[current];\n"
    "  a.currentTime=(e.clientX-r.left)/r.width*(isFinite(a.duration)?a.duration:0);\n"
    "});\n"
    "setInterval(function(){\n"
    "  if(current<0)return;\n"
    "  var a=clips[current],d=isFinite(a.duration)&&a.duration>0?a.duration:0;\n"
    "  document.getElementById('fill').style.width=(d?a.currentTime/d:1)*100+'%';\n"
    "  document.getElementById('time').textContent=(a.paused?'paused \\u00b7 ':'')+a.currentTime.toFixed(1)+' s of '+d.toFixed(0)+' s';\n"
    "},100);\n";

} // namespace

// Builds the page as one string from its arguments alone, without reading the disk. With no rows
// the page still loads: pick returns at once for any index, so Space and the number keys do
// nothing and the place bar ignores clicks while no row is current.
std::string SittingNight::listenPage(const std::string& title, const std::vector<Row>& rows)
{
    std::string list;
    // Index k ties a button to its clip: the script collects the buttons and the audio elements
    // into two separate lists and uses the same index in both. Each button therefore needs exactly
    // one audio element, in the same order. The printed number is k + 1, and keys 1 to 9 pick
    // indexes 0 to 8 while 0 picks index 9, so an eleventh row can only be clicked.
    for (size_t k = 0; k < rows.size(); ++k) {
        if (k)
            list += "\n";
        // Without preloading, a clip's length can still be unknown when its row is picked, and the
        // script then counts 60 s. Switching at 12.5 s to such a clip seeks to min(12.5, 59.9) =
        // 12.5; a clip known to last 10 s starts at 9.9, just before its end.
        list += "<button><b>" + std::to_string(k + 1) + "</b>" + escaped(rows[k].label)
                + "</button><audio preload=\"none\" src=\"" + escaped(rows[k].path) + "\"></audio>";
    }
    // Escaped once, for both the browser title and the heading.
    const std::string t = escaped(title);
    // The script stands at the end of the body because it looks up its elements as soon as it
    // runs; placed earlier it would find no rows and no bar. The class "list" and the ids "bar",
    // "fill" and "time" are names the script depends on, so they have to change in both places.
    return "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" "
           "content=\"width=device-width,initial-scale=1\"><title>"
           + t + " \u2014 listening</title><style>\n"
           ":root{--bg:#f6f4ef;--fg:#1c1b19;--mut:#6b675f;--line:#d9d5cb;--card:#fffdf8;--on:#5a7d3a;--onfg:#fff}\n"
           "@media (prefers-color-scheme:dark){:root{--bg:#141412;--fg:#ece9e1;--mut:#9c978c;--line:#34322d;--card:#1c1b18;--on:#8fbb68;--onfg:#10140c}}\n"
           "body{margin:0;background:var(--bg);color:var(--fg);font:15px/1.5 -apple-system,sans-serif}main{max-width:720px;margin:0 auto;padding:28px 16px}\n"
           "h1{font-size:22px;margin:0 0 4px}p{color:var(--mut);margin:0 0 16px}.list{display:grid;gap:8px}\n"
           "button{font:inherit;text-align:left;padding:12px 14px;border:1px solid var(--line);border-radius:8px;background:var(--card);color:var(--fg);cursor:pointer}\n"
           "button.on{background:var(--on);color:var(--onfg);border-color:var(--on)}button b{display:inline-block;width:1.6em;opacity:.6}\n"
           "#bar{height:6px;background:var(--line);border-radius:3px;margin:18px 0 6px;cursor:pointer}#fill{height:100%;width:0;background:var(--on);border-radius:3px}\n"
           "</style></head><body><main><h1>"
           + t
           + "</h1><p>Click a row, or press its number, to switch. The place in the passage is kept, so you hear the "
             "same bar through each. Space stops and starts. Every pedal tonight was played the same pass.</p>\n"
             "<div class=\"list\">"
           + list + "</div><div id=\"bar\"><div id=\"fill\"></div></div><p id=\"time\">stopped</p></main><script>\n"
           + script + "</script></body></html>";
}

// Gives a card up to three rows, in the order pass, hardware, model, with the cards in the
// record's order. A card without a usable folder or a loadable capture state adds none, and the
// rest of the night is still listed.
std::vector<SittingNight::Row> SittingNight::listenRows() const
{
    std::vector<Row> rows;
    for (const auto& card : record.cards) {
        const auto capture = cardFolder(card);
        if (!capture)
            continue;
        const auto state = CaptureState::load(*capture);
        if (!state)
            continue;
        // The page lies in the night folder, a sibling of the pedal folders in the library, so one
        // step up reaches them: pedal id "fuzz" gives "../fuzz/analysis/model.wav".
        const std::string base = "../" + card.pedalID + "/";
        if (const auto keeper = state->keeper())
            rows.push_back({card.name + " \u2014 the pass", base + keeper->file});
        // The error code overload of exists keeps a failed disk query from throwing: the file then
        // counts as absent and only its row is left out.
        std::error_code error;
        if (const auto run = capture->reampURL(runName, *state); fs::exists(run, error))
            rows.push_back({card.name + " \u2014 the hardware", base + capture->relative(run)});
        if (fs::exists(capture->root / "analysis" / "model.wav", error))
            rows.push_back({card.name + " \u2014 the model", base + "analysis/model.wav"});
    }
    return rows;
}

// Collects the rows from the disk at the time of the call, so a return or model saved since the
// last page appears in this one.
void SittingNight::writeListenPage() const
{
    AtomicFile::write(listenURL(), listenPage(record.id, listenRows()));
}

// The job holds a copy of the whole night, so the caller may change or destroy its own while the
// page waits to be written. The page shows the cards of that copy, though the pedals' files are
// read only when the job runs.
void SittingNight::queueListenPage(std::function<void(const std::string&)> failed) const
{
    // The rows read every card's folder, and the page waits for the disk's sync: neither on the window's thread.
    QueuedFiles::shared().start(listenURL(), [night = *this] { night.writeListenPage(); }, std::move(failed));
}

} // namespace RuruvavOzed
