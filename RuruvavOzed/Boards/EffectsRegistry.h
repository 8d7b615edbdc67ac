#pragma once
// The studio's one list of pedals and boards, and which board is current, kept in effects.json in
// the support folder. A plain value: its owner (the effects host) loads it at start, edits it on the
// main thread through these operations and saves it.

#include "RuruvavOzed/Boards/Board.h"
#include "RuruvavOzed/Boards/Pedal.h"
#include "PedalKit/Look/PedalLooks.h"

#include <nlohmann/json_fwd.hpp>

#include <QUuid>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace RuruvavOzed {

struct EffectsRegistry {
    std::vector<Pedal> pedals;
    std::vector<Board> boards;
    std::optional<QUuid> current;

    // "fuzz-green" (the studio's own pedals), then the seven paints other pedals get in turn.
    static const std::array<std::string, 8>& paints();

    // "effects.json" beside latency.json in the support folder.
    static std::filesystem::path storeURL();

    // Never fails. A missing or unreadable file gives an empty registry. A file that exists but does
    // not decode is the user's whole collection: it is moved aside as "effects.json.bad-<time>"
    // (never overwritten by the next save) and `movedAside` receives where it went, so the owner
    // can tell the user; an empty path when nothing moved.
    static EffectsRegistry load(const std::filesystem::path& from, std::filesystem::path* movedAside = nullptr);
    // The sentence the owner shows after a load moved a file aside.
    static std::string movedAsideMessage(const std::filesystem::path& movedTo);
    // Atomic; failures leave the previous file whole. True when the file was written.
    bool save(const std::filesystem::path& to) const;

    // The board `current` names, else the first; none without boards.
    std::optional<Board> currentBoard() const;
    std::optional<size_t> currentIndex() const;

    std::string uniqueName(const std::string& name, const std::optional<QUuid>& excluding = std::nullopt) const;
    std::string uniqueBoardName(const std::string& name, const std::optional<QUuid>& excluding = std::nullopt) const;

    std::optional<Pedal> pedal(const QUuid& id) const;
    Pedal eqPedal();
    Pedal registerComponent(const EffectComponent& component, const std::string& componentName,
                            const std::string& name, bool ours);
    Pedal registerCapture(const std::string& name, const std::string& paint, const PedalCapture& capture);
    void setComponent(const QUuid& id, const EffectComponent& component, const std::string& componentName);
    void update(const QUuid& id, const std::function<void(Pedal&)>& edit);
    void remove(const QUuid& id);
    void setValues(const QUuid& id, const ParameterValues& values);
    void savePreset(const QUuid& id, const std::string& name, const ParameterValues& values);
    // Renames the studio's own pedals (maker "Oxbn") whose names the look table has since changed
    // (`renames`: former name, current name).
    void adoptCurrentNames(const std::vector<std::pair<QString, QString>>& renames = PedalKit::PedalLooks::renamed());

    // Boards (EffectsRegistryBoards.cpp). Operations on "the current board" do nothing without
    // one, except addToBoard, which makes "Board 1".
    std::optional<Board> board(const QUuid& id) const;
    std::vector<QUuid> board() const;        // the current board's pedal ids, in slot order
    std::vector<Pedal> boardPedals() const;
    std::vector<Pedal> shelf() const;        // pedals not on the current board
    std::optional<BoardSlot> slot(const QUuid& pedal) const;
    Board newBoard();
    std::optional<Board> duplicateBoard(const QUuid& id, const std::optional<std::string>& name = std::nullopt);
    void renameBoard(const QUuid& id, const std::string& to);
    void deleteBoard(const QUuid& id);
    void replaceBoard(const Board& board);
    void selectBoard(const QUuid& id);
    void adopt(const Board& board);
    void addToBoard(const QUuid& pedal, const ParameterValues& turned = {});
    void removeFromBoard(const QUuid& pedal);
    void moveOnBoardBy(const QUuid& pedal, int64_t offset);   // swaps with the slot that far away
    void moveOnBoardTo(const QUuid& pedal, int64_t index);    // takes out, puts back at the clamped index
    void setOn(const QUuid& pedal, bool on);

    bool operator==(const EffectsRegistry&) const = default;
};

void to_json(nlohmann::json& json, const EffectsRegistry& registry);
// Throws JSONFields::DecodingError (or nlohmann's errors) on any value of the wrong type.
void from_json(const nlohmann::json& json, EffectsRegistry& registry);

} // namespace RuruvavOzed
