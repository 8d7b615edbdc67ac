// The board a track plays through and the texts of a track's EQ, as the assistant's tools set and
// report them.
#include "OxbaneStudio/Model/Zorlo/ZorloStudioTools.h"
#include "OxbaneStudio/Model/Zorlo/ZorloToolSteps.h"

#include "RuruvavOzed/Shop/Shop.h"

#include <algorithm>

using namespace RuruvavOzed;
using VornAPIKit::JSONValue;

namespace OxbaneStudio {

namespace {

using ZorloSteps::text;

const QString minusSign = QString::fromUtf8("\u2212");

// A board name as the tools compare it: lower case, without dashes and spaces.
QString boardKey(const QString &name)
{
    // Both sides of a comparison must go through this: "Lo-Fi Keys" and "lofi keys" both become
    // "lofikeys". A name of only dashes and spaces becomes empty.
    QString key = name.toLower();
    key.remove(u'-');
    key.remove(u' ');
    return key;
}

QString boardKey(const std::string &name) { return boardKey(text(name)); }

// The shop's ready-made boards the tools may put on a track: the role boards, then the genre boards.
const std::vector<ShopBoard> &shopBoards()
{
    // Built once, on first use, and kept for the life of the program, so the returned reference
    // and iterators into it stay valid. Role boards come first and therefore win when a partial
    // name fits both kinds.
    static const std::vector<ShopBoard> all = [] {
        std::vector<ShopBoard> boards = Shop::roleBoards();
        boards.insert(boards.end(), Shop::boards().begin(), Shop::boards().end());
        return boards;
    }();
    return all;
}

QString gainText(double db) { return text(EQShape::gainText(db)).replace(u'-', minusSign); }

// Works for a board's slots and a shop board's slots alike, as it needs only a name. It does not
// look at the on state; a caller that wants just the sounding pedals filters first.
template<typename Slots>
QString slotNames(const Slots &chain, const QString &separator)
{
    QStringList names;
    for (const auto &slot : chain)
        names << text(slot.name);
    return names.join(separator);
}

} // namespace

std::optional<EQBandRef> eqBandRef(const QString &name)
{
    // The position in the name table is the enum value, and callers also use it as the index into
    // a shape's bands. The three orders must stay in step. The match is exact, including case.
    for (size_t i = 0; i < eqBandRefNames.size(); ++i)
        if (name == QLatin1String(eqBandRefNames[i]))
            return EQBandRef(i);
    return std::nullopt;
}

QString ZorloStudioTools::eqText(const EQShape &shape)
{
    QStringList pieces;
    for (size_t i = 0; i < shape.bands.size(); ++i) {
        const EQBand &band = shape.bands[i];
        // Flat bands are left out, so a shape in which every band is flat ends as the word "flat"
        // below. Cuts show a frequency but no gain.
        if (band.isFlat())
            continue;
        QString piece = text(shape.name(i)).toLower() + u' ' + text(EQShape::frequencyText(band.frequency));
        if (!isCut(band.kind))
            piece += u' ' + gainText(band.gain);
        pieces << piece;
    }
    return pieces.isEmpty() ? QStringLiteral("flat") : pieces.join(QString::fromUtf8(" \u00b7 "));
}

QString ZorloStudioTools::bandText(const EQBand &band)
{
    // A cut says "in" or "out" in every case, while the other kinds mention their state only when
    // off. The width in octaves is added for bells alone, with one decimal.
    QString line = text(EQShape::frequencyText(band.frequency));
    if (isCut(band.kind))
        return line + (band.on ? QStringLiteral(" in") : QStringLiteral(" out"));
    line += u' ' + gainText(band.gain);
    if (band.kind == EQBandKind::bell)
        line += QString::fromUtf8(" \u00b7 ") + QString::asprintf("%.1f oct", band.width);
    if (!band.on)
        line += QStringLiteral(" (off)");
    return line;
}

// Gives a sentence for the model when the board does not look like the one for the track's role,
// and nothing when the role has no board or the shop does not list it.
std::optional<QString> ZorloStudioTools::roleNote(const Board &board, const Track &track)
{
    const TrackRole role = track.effectiveRole();
    const std::optional<std::string> roleBoardName = role.boardName();
    if (!roleBoardName)
        return std::nullopt;
    const auto &shop = Shop::roleBoards();
    const auto house = std::find_if(shop.begin(), shop.end(), [&](const ShopBoard &each) { return boardKey(each.name) == boardKey(*roleBoardName); });
    // The test is on the name, not the pedals. A prefix is enough, so a board called "Bass 2"
    // passes where the role's board is "Bass".
    if (house == shop.end() || boardKey(board.name).startsWith(boardKey(house->name)))
        return std::nullopt;
    const QString roleTitle = text(role.title()).toLower();
    const std::vector<BoardSlot> sounding = board.sounding();
    const QString dot = QString::fromUtf8(" \u00b7 ");
    return QString::fromUtf8("\u201c") + text(board.name) + QString::fromUtf8("\u201d is not a ") + roleTitle + QStringLiteral(" board: it runs ") +
           (sounding.empty() ? QStringLiteral("nothing") : slotNames(sounding, dot)) + QStringLiteral(". The house's ") + text(house->name) +
           QStringLiteral(" board (") + slotNames(house->slots_, dot) + QStringLiteral(") is the ") + roleTitle +
           QString::fromUtf8("'s own chain \u2014 set_board ") + text(house->name) +
           QStringLiteral(", or set_eq scope song for this track's own fork.");
}

// Finds the board first and touches the song only afterwards, so the failures for an unknown
// track, an unknown board or a shop board that cannot be made leave the track as it was.
VornDeviceToolResult ZorloStudioTools::setBoard(const QString &name, const QString &boardName, bool remember)
{
    const std::optional<Edited> found = edited(name);
    if (!found)
        return noTrack(name);
    const Track &track = found->track;
    const std::optional<Board> old = found->song.board(track.id);
    const QString before = old ? text(old->name) : QStringLiteral("none");

    const QString wanted = boardKey(boardName);
    std::optional<Board> board;
    // For these words, and for an empty name, `board` stays empty and the track ends up without
    // one. The words are written as keys: "No board" arrives here as "noboard".
    if (wanted != u"none" && wanted != u"noboard" && wanted != u"off" && !wanted.isEmpty()) {
        const std::vector<Board> registry = surface->boards();
        const std::vector<ShopBoard> &shop = shopBoards();
        auto inRegistry = [&](auto matches) -> std::optional<Board> {
            const auto hit = std::find_if(registry.begin(), registry.end(), [&](const Board &each) { return matches(boardKey(each.name)); });
            return hit == registry.end() ? std::nullopt : std::optional(*hit);
        };
        // Boards on this computer are tried before the shop's, first by exact key and then by part
        // of the name. The exact pass keeps "Lead" from picking "Lead Wide" just because that
        // comes earlier in the list.
        board = inRegistry([&](const QString &key) { return key == wanted; });
        if (!board)
            board = inRegistry([&](const QString &key) { return key.contains(wanted); });
        if (!board) {
            auto hit = std::find_if(shop.begin(), shop.end(), [&](const ShopBoard &each) { return boardKey(each.name) == wanted; });
            // The second pass over the shop also takes a genre, but only a whole one, while a name
            // may match in part.
            if (hit == shop.end())
                hit = std::find_if(shop.begin(), shop.end(), [&](const ShopBoard &each) {
                    return boardKey(each.name).contains(wanted) || boardKey(each.genre) == wanted;
                });
            if (hit != shop.end()) {
                board = surface->loadShopBoard(*hit);
                if (!board)
                    return VornDeviceToolResult::failure(QStringLiteral("The board '") + text(hit->name) +
                                                         QStringLiteral("' could not be made on this computer."));
            }
        }
        // The reply lists both sets of names, so the model can choose a valid one on its next
        // call.
        if (!board) {
            QStringList here;
            for (const Board &each : registry)
                here << text(each.name);
            QStringList starters;
            for (const ShopBoard &each : shop)
                starters << text(each.name);
            return VornDeviceToolResult::failure(QStringLiteral("No board named '") + ZorloSteps::echoed(boardName) + QStringLiteral("'. On this computer: ") +
                                                 here.join(QStringLiteral(", ")) + QStringLiteral(". Starters: ") +
                                                 starters.join(QStringLiteral(", ")) + QStringLiteral(". Or none."));
        }
    }

    // Comes after every failure return and before the change itself, so a refused request records
    // no edit. With `remember` false this method records none.
    if (remember)
        surface->rememberEdit("Zorlo: " + track.name + " board");
    surface->setBoard(track.id, board);
    // The song is read again so that the reported result is what the track now holds, not what was
    // asked for.
    const std::optional<Song> song = surface->song();
    const std::optional<Board> now = song ? song->board(track.id) : std::nullopt;
    JSONValue::Array pedals;
    JSONValue::Array chain;
    JSONValue::Object extra;
    if (board) {
        // "pedals" holds only what sounds, while "chain" holds every slot with its on state. Both
        // are sent as empty arrays when the board was taken off.
        for (const BoardSlot &slot : board->sounding())
            pedals.push_back(text(slot.name));
        for (const BoardSlot &slot : board->slots_)
            chain.push_back(JSONValue::Object{{"pedal", text(slot.name)}, {"on", slot.on}});
        if (const std::optional<QString> note = roleNote(*board, track); note && !note->isEmpty())
            extra["note"] = *note;
    }
    extra["pedals"] = pedals;
    extra["chain"] = chain;
    return moved(track, QStringLiteral("board"), before, now ? text(now->name) : QStringLiteral("none"), extra);
}

namespace {

// The EQ of a track as the tools write it: its text when on, "off", or "none" without an EQ slot.
QString eqStateText(const std::optional<std::pair<EQShape, bool>> &eq)
{
    // The second member of the pair is the on state. The shape of an EQ that is off is not
    // described.
    return !eq ? QStringLiteral("none") : eq->second ? ZorloStudioTools::eqText(eq->first) : QStringLiteral("off");
}

} // namespace

// Works on a copy of the track's shape: an optional whole shape is applied first, then at most one
// band is changed, and the result is written in a single call. The refusals about roles and bands
// all return before an edit is recorded.
VornDeviceToolResult ZorloStudioTools::setEQ(const JSONValue::Object &arguments)
{
    auto argument = [&arguments](const char *key) -> std::optional<JSONValue> {
        const auto found = arguments.find(QString::fromLatin1(key));
        return found == arguments.end() ? std::nullopt : std::optional(found->second);
    };
    auto number = [&](const char *key) { return argument(key).value_or(JSONValue()).doubleValue(); };
    auto textArgument = [&](const char *key) { return argument(key).value_or(JSONValue()).stringValue(); };

    const std::optional<JSONValue> given = argument("track");
    // A missing or unreadable track becomes an empty name, and the lookup decides what that means.
    const QString name = given ? ZorloSteps::trackArgument(*given).value_or(QString()) : QString();
    const std::optional<Edited> found = edited(name);
    if (!found)
        return noTrack(name);
    const Track &track = found->track;
    const QString trackName = text(track.name);
    const std::optional<std::pair<EQShape, bool>> current = found->song.eq(track.id);
    // A track without an EQ starts from a flat shape that counts as on, so a first band can be set
    // directly.
    EQShape shape = current ? current->first : EQShape::flat();
    bool on = current ? current->second : true;
    const QString before = eqStateText(current);

    // This runs before the band is chosen, so one call can reset the shape and then set a band on
    // it. The search for free bells below sees the new shape.
    if (const std::optional<QString> asked = textArgument("shape")) {
        if (*asked == u"flat") {
            shape = EQShape::flat();
            on = true;
        } else if (*asked == u"role") {
            const TrackRole role = track.effectiveRole();
            const std::optional<EQShape> house = EQShape::role(role);
            if (!house)
                return VornDeviceToolResult::failure(QStringLiteral("The role '") + text(role.title()).toLower() +
                                                     QStringLiteral("' has no house EQ shape (") + trackName + QStringLiteral("); set a band instead."));
            shape = *house;
            on = true;
        }
    }

    static constexpr std::array<const char *, 4> bandKeys{"hz", "db", "width", "on"};
    // An explicit null counts as not given. Any real value among these keys asks for a band
    // change, even when no band is named.
    const bool bandArguments = std::any_of(bandKeys.begin(), bandKeys.end(), [&](const char *key) {
        const auto value = argument(key);
        return value && !value->isNull();
    });
    // The shape is captured by reference, so each call reports its state at that moment. The loop
    // relies on bell1 to bell4 being consecutive enum values.
    auto freeBells = [&shape] {
        QStringList names;
        for (size_t i = size_t(EQBandRef::bell1); i <= size_t(EQBandRef::bell4); ++i)
            if (i < shape.bands.size() && shape.bands[i].isFlat())
                names << QString::fromLatin1(eqBandRefNames[i]);
        return names;
    };
    std::optional<size_t> index;
    if (const std::optional<QString> band = textArgument("band")) {
        if (const std::optional<EQBandRef> ref = eqBandRef(*band))
            index = size_t(*ref);
    } else if (bandArguments) {
        // Without a named band the first free bell is used. When none is free the call is refused,
        // so that a working band is not overwritten unasked.
        const QStringList free = freeBells();
        if (free.isEmpty())
            return VornDeviceToolResult::failure(QStringLiteral("Every bell on ") + trackName + QStringLiteral("'s EQ already does something (") +
                                                 eqText(shape) +
                                                 QStringLiteral("); name the band to change and say replace: true, or set it flat first."));
        index = size_t(*eqBandRef(free.front()));
    }
    // Guards the indexing of `bands` in the rest of the method.
    if (index && *index >= shape.bands.size())
        return VornDeviceToolResult::failure(QStringLiteral("The EQ could not be set on ") + trackName + u'.');

    std::optional<QString> bandLine;
    std::optional<QString> replaced;
    std::optional<QString> clamped;
    if (index) {
        // This must be a copy: the band is edited in place below, and the reply still needs its
        // earlier values.
        const EQBand old = shape.bands[*index];
        const std::optional<double> hz = number("hz");
        const bool replace = argument("replace").value_or(JSONValue()).boolValue().value_or(false);
        // Refuses to move a working bell by more than a quarter octave. From 1000 Hz, 1100 is
        // about 0.14 octave and passes, while 1200 is about 0.26 and is refused. `replace: true`
        // or a shape argument lifts the rule, and other band kinds are exempt. The floor of 1.0
        // avoids a division by zero.
        if (old.kind == EQBandKind::bell && hz && !old.isFlat() && std::abs(std::log2(*hz / std::max(old.frequency, 1.0))) > 0.25 &&
            !argument("shape") && !replace) {
            const QStringList free = freeBells();
            return VornDeviceToolResult::failure(text(shape.name(*index)) + QStringLiteral(" on ") + trackName +
                                                 QStringLiteral(" already does something (") + bandText(old) +
                                                 QStringLiteral("); say replace: true to re-aim it") +
                                                 (free.isEmpty() ? QStringLiteral(".")
                                                                 : QStringLiteral(", or take a free band: ") + free.join(QStringLiteral(", ")) + u'.'));
        }
        replaced = old.isFlat() ? QString::fromUtf8("nothing \u2014 the band was free") : bandText(old);
        EQBand &band = shape.bands[*index];
        // What the band took as asked, to say afterwards which values its ranges changed.
        std::vector<std::pair<const char *, double EQBand::*>> written;
        if (hz)
            band.frequency = *hz, written.emplace_back("hz", &EQBand::frequency);
        // A gain sent for a cut is ignored, as is a width for anything but a bell. Neither enters
        // `written`, so the clamp note cannot mention them.
        if (const auto db = number("db"); db && !isCut(band.kind))
            band.gain = *db, written.emplace_back("db", &EQBand::gain);
        if (const auto width = number("width"); width && band.kind == EQBandKind::bell)
            band.width = *width, written.emplace_back("width", &EQBand::width);
        // An explicit flag wins. Otherwise giving a cut a frequency also switches it in, since
        // moving a cut that is out would change nothing audible.
        if (const auto flag = argument("on").value_or(JSONValue()).boolValue())
            band.on = *flag;
        else if (isCut(band.kind) && argument("hz"))
            band.on = true;
        // The values must be taken before normalize(), which may alter them. The member pointers
        // then read the same fields again, and those that differ are reported with the value the
        // band kept.
        std::vector<std::pair<const char *, double>> asked;
        for (const auto &[key, field] : written)
            asked.emplace_back(key, band.*field);
        shape.normalize();
        std::vector<std::pair<const char *, double>> outside;
        for (size_t i = 0; i < written.size(); ++i)
            if (shape.bands[*index].*written[i].second != asked[i].second)
                outside.emplace_back(asked[i].first, shape.bands[*index].*written[i].second);
        clamped = ZorloSteps::clampNote(outside);
        bandLine = text(shape.name(*index)) + QStringLiteral(": ") + bandText(old) + QString::fromUtf8(" \u2192 ") + bandText(shape.bands[*index]);
        // Changing a band turns the whole EQ on, even if it was off before.
        on = true;
    }

    // Anything other than "song", including no scope at all, means the board.
    const ZorloEQScope scope = textArgument("scope") == QStringLiteral("song") ? ZorloEQScope::song : ZorloEQScope::board;
    // Read before the write, because a fork gives the track a board with another name and the note
    // below needs the old one. An empty name is treated as no board.
    const std::optional<Board> oldBoard = found->song.board(track.id);
    const std::optional<std::string> namedBoard = oldBoard && !oldBoard->name.empty() ? std::optional(oldBoard->name) : std::nullopt;
    surface->rememberEdit("Zorlo: " + track.name + " EQ");
    // When the track had no EQ and the shape is still flat, no shape is passed at all.
    const std::optional<ZorloEQChange> change =
        surface->setEQ(track.id, !current && shape.isFlat() ? std::nullopt : std::optional(shape), on, scope);
    if (!change)
        return VornDeviceToolResult::failure(QStringLiteral("The EQ could not be set on ") + trackName + u'.');
    const std::optional<Song> now = surface->song();
    const QString after = eqStateText(now ? now->eq(track.id) : std::nullopt);
    // A band change is told as that band's before and after; otherwise the line compares the whole
    // EQ.
    const QString line = trackName + QStringLiteral(" EQ: ") + (bandLine ? *bandLine : before + QString::fromUtf8(" \u2192 ") + after);
    // The "undo" text repeats the label given to rememberEdit above, so the two must be changed
    // together.
    JSONValue::Object object{{"track", trackName},
                             {"field", "EQ"},
                             {"before", before},
                             {"after", after},
                             {"line", line},
                             {"undo", QString::fromUtf8("Edit \u203a Undo Zorlo: ") + trackName + QStringLiteral(" EQ")},
                             {"board", text(change->board)},
                             {"scope", scope == ZorloEQScope::song ? "song" : "board"},
                             {"eq", after}};
    // `index` and `replaced` are set in the same block as `bandLine`, so both hold a value here.
    if (bandLine) {
        object["band"] = *bandLine;
        object["band_written"] = QString::fromLatin1(eqBandRefNames[*index]);
        object["replaced"] = *replaced;
    }
    if (clamped)
        object["clamped"] = *clamped;
    // The note says how far the change reaches: a fork affects this song's copy, and otherwise
    // every track on the board follows. Tracks that had no named board get no note.
    if (namedBoard)
        object["note"] = change->forked ? QString::fromUtf8("A copy of \u201c") + text(*namedBoard) + QString::fromUtf8("\u201d was forked for this song as \u201c") +
                                              text(change->board) + QString::fromUtf8("\u201d; the board itself and its other tracks stay as they were.")
                                        : QString::fromUtf8("The EQ is the board \u201c") + text(*namedBoard) +
                                              QString::fromUtf8("\u201d's: every track on the board follows it, on every song.");
    return VornDeviceToolResult::success(ZorloFormat::compact(object), line);
}

} // namespace OxbaneStudio
