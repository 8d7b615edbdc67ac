// The board a track plays through and the texts of a track's EQ, as the assistant's tools set and
// report them.
#include "OxbaneStudio/Zorlo/ZorloStudioTools.h"
#include "OxbaneStudio/Zorlo/ZorloToolSteps.h"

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
    QString key = name.toLower();
    key.remove(u'-');
    key.remove(u' ');
    return key;
}

QString boardKey(const std::string &name) { return boardKey(text(name)); }

// The shop's ready-made boards the tools may put on a track, role boards first.
const std::vector<ShopBoard> &shopBoards() { return Shop::roleBoards(); }

QString gainText(double db) { return text(EQShape::gainText(db)).replace(u'-', minusSign); }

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

std::optional<QString> ZorloStudioTools::roleNote(const Board &board, const Track &track)
{
    const TrackRole role = track.effectiveRole();
    const std::optional<std::string> roleBoardName = role.boardName();
    if (!roleBoardName)
        return std::nullopt;
    const auto &shop = Shop::roleBoards();
    const auto house = std::find_if(shop.begin(), shop.end(), [&](const ShopBoard &each) { return boardKey(each.name) == boardKey(*roleBoardName); });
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
    if (wanted != u"none" && wanted != u"noboard" && wanted != u"off" && !wanted.isEmpty()) {
        const std::vector<Board> registry = surface->boards();
        const std::vector<ShopBoard> &shop = shopBoards();
        auto inRegistry = [&](auto matches) -> std::optional<Board> {
            const auto hit = std::find_if(registry.begin(), registry.end(), [&](const Board &each) { return matches(boardKey(each.name)); });
            return hit == registry.end() ? std::nullopt : std::optional(*hit);
        };
        board = inRegistry([&](const QString &key) { return key == wanted; });
        if (!board)
            board = inRegistry([&](const QString &key) { return key.contains(wanted); });
        if (!board) {
            auto hit = std::find_if(shop.begin(), shop.end(), [&](const ShopBoard &each) { return boardKey(each.name) == wanted; });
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
        if (!board) {
            QStringList here;
            for (const Board &each : registry)
                here << text(each.name);
            QStringList starters;
            for (const ShopBoard &each : shop)
                starters << text(each.name);
            return VornDeviceToolResult::failure(QStringLiteral("No board named '") + boardName + QStringLiteral("'. On this computer: ") +
                                                 here.join(QStringLiteral(", ")) + QStringLiteral(". Starters: ") +
                                                 starters.join(QStringLiteral(", ")) + QStringLiteral(". Or none."));
        }
    }

    if (remember)
        surface->rememberEdit("Zorlo: " + track.name + " board");
    surface->setBoard(track.id, board);
    const std::optional<Song> song = surface->song();
    const std::optional<Board> now = song ? song->board(track.id) : std::nullopt;
    JSONValue::Array pedals;
    JSONValue::Array chain;
    JSONValue::Object extra;
    if (board) {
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

} // namespace OxbaneStudio
