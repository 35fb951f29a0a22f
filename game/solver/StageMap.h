#pragma once
// The solver's picture of the stage as it stands in the running game: the floor
// as a grid of cells free or blocked for the player (found with the physics
// world's own sphere queries, so walls, crates, posts and raised traps count as
// they are), the wind zones, the places the player has to reach (keys, key
// buttons, trap buttons, crates to push onto buttons, the exit) and the guards'
// cones. Read again after every step of a plan: a pushed crate or a sprung trap
// changes it.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Ref.h"

class EscapeButton;
class FieldOfView;
class PlayerController;
namespace engine {
class GameObject;
}

struct StageGoal {
    enum class Kind { KEY, KEY_BUTTON, TRAP_BUTTON, CRATE_PUSH, EXIT };
    Kind kind = Kind::KEY;
    engine::Vec2 at{0};        // the point to walk onto (for a push: where the crate must go)
    engine::Vec2 approach{0};  // where the final straight walk starts (a push: behind the crate)
    std::string name;          // for reasons and reports: "key at (3.0, 4.8)"
    int button = -1;           // index into StageMap::buttons
    int crate = -1;            // index into StageMap::crates
};

struct StageMap {
    static constexpr float CELL = 0.2f;  // metres; the player moves 0.053 a frame

    float x0 = 0, z0 = 0;  // the grid's south-west corner
    int nx = 0, nz = 0;
    std::vector<unsigned char> blocked;  // 1: the player's body does not fit there
    std::vector<unsigned char> windy;    // 1: inside a wind zone (no standing still there)
    float playerRadius = 0.3f;
    float speed = 3.2f;
    engine::Vec2 player{0};
    int keys = 0, totalKeys = 0;

    std::vector<engine::Ref<EscapeButton>> buttons;
    std::vector<engine::Ref<engine::GameObject>> crates;
    std::vector<engine::Ref<FieldOfView>> cones;
    std::vector<std::string> coneNames;  // the guard's object name, per cone
    std::vector<StageGoal> goals;        // what is left to do, now

    int Index(int ix, int iz) const { return iz * nx + ix; }
    bool Inside(int ix, int iz) const { return ix >= 0 && iz >= 0 && ix < nx && iz < nz; }
    engine::Vec2 Centre(int ix, int iz) const {
        return {x0 + (static_cast<float>(ix) + 0.5f) * CELL, z0 + (static_cast<float>(iz) + 0.5f) * CELL};
    }
    int CellX(float x) const { return static_cast<int>(std::floor((x - x0) / CELL)); }
    int CellZ(float z) const { return static_cast<int>(std::floor((z - z0) / CELL)); }
    bool Free(int ix, int iz) const { return Inside(ix, iz) && !blocked[static_cast<size_t>(Index(ix, iz))]; }
    // The free cell nearest to `p` (within 1.5 m), or false.
    bool NearestFree(engine::Vec2 p, int& ix, int& iz) const;
};

// Reads the stage of the level being played; false when there is no stage
// (no player). `used` names the goals this run has already done (trap buttons
// switched, key pick-ups taken): they are not goals again. The game counts a
// key pick-up on every entry, but a win that takes one key twice is not the
// stage's way, so the solver takes each once.
bool ReadStage(StageMap& map, const std::vector<std::string>& used);

// "(3.0, 4.8)"
std::string PlaceText(engine::Vec2 p);
