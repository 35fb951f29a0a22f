#pragma once
// The solver's hands on the running game: it holds the joystick the way a
// script's `stick` line does and lets frames pass the way `wait` does, and keeps
// what it did as script steps, so the steps written out replay the very same run
// (the same axes, parsed from the same text, the same frames).
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "game/solver/PathPlanner.h"
#include "game/solver/SolverSession.h"
#include "game/solver/StageMap.h"

struct ScriptStep {
    bool stick = false;
    engine::Vec2 axes{0};  // stick: the axes as the script line reads back
    int frames = 0;        // wait: frames to run
};

class LiveRun {
public:
    explicit LiveRun(SolverSession& session) : session_(session) {}

    // Releases the joystick (`stick 0 0`).
    void Stop();
    // Holds the joystick towards a world direction on the floor plan (x, z),
    // turned by the camera's yaw as the player reads it. Small changes of heading
    // keep the stick where it is, so a straight walk is one line.
    void Head(engine::Vec2 worldDirection);
    // One frame of the game; false once it quit.
    bool Frame();
    // Replays `steps` (from a copy of the state they were made in), calling
    // `afterFrame` after each frame; stops early when it returns false.
    template <class AfterFrame>
    void Replay(const std::vector<ScriptStep>& steps, AfterFrame afterFrame);

    int frame() const { return frame_; }
    long long simulatedFrames() const { return simulated_; }
    double frameSeconds() const { return session_.options.dt; }
    SolverSession& session() { return session_; }

    std::vector<ScriptStep> steps;

private:
    void SetAxes(engine::Vec2 axes);

    SolverSession& session_;
    engine::Vec2 axes_{0};
    int frame_ = 0;  // frames since play started
    long long simulated_ = 0;
};

// The work the search has done, in this process and in the copies that have
// reported back: a frame of the game counts WORK_PER_FRAME (about its cost
// against a step of the planner, which counts one). The search's budget is
// counted in it, so the same stage is searched the same way on any machine.
long long& SearchWork();
inline constexpr long long WORK_PER_FRAME = 40;

// The text of the steps as script lines.
std::string StepsText(const std::vector<ScriptStep>& steps, double frameSeconds);

// What a walk along a plan came to in the real game.
struct WalkOutcome {
    enum class Kind { REACHED, LOST, WON, STUCK, QUIT };
    Kind kind = Kind::STUCK;
    int frame = 0;
    engine::Vec2 at{0};
    int cone = -1;                      // which cone saw the player (LOST)
    std::vector<std::string> achieved;  // the goals done on the way, by name
};

// Walks `path` and then straight on to the goal, until the goal is done (a key
// counted, a trap button switched, the level won) or the walk fails.
WalkOutcome Walk(LiveRun& run, StageMap& map, const std::vector<Waypoint>& path, const StageGoal& goal);

// Where the stage's player stands, and whether play has ended / a cone sees them.
engine::Vec2 PlayerSpot();
bool PlayEnded();
int SeeingCone();

template <class AfterFrame>
void LiveRun::Replay(const std::vector<ScriptStep>& list, AfterFrame afterFrame) {
    for (const ScriptStep& s : list) {
        if (s.stick) {
            SetAxes(s.axes);
            continue;
        }
        for (int f = 0; f < s.frames; ++f) {
            if (!Frame()) return;
            if (!afterFrame()) return;
        }
    }
}
