#pragma once
// `tiptoe --bench-render --stage N|all`: a real stage's play frame as the game
// draws it (the HUD up, the guards walking, their cones moving), offscreen.
//
// Without --size, or with --stage all, the game runs itself once per stage and
// size (1080x1920 and 540x960) and each run prints its own lines. One run plays
// into stage N as a returning player (the "play" screenshot state), then times
// rounds of frames with the game running, each round followed by a round of the
// floor: a frame that only clears and swaps the same window. Then one frame's
// fragments per pass (the overdraw) and what each pass costs, by leaving it out.
#include "game/app/CommandLine.h"

namespace engine {
class Engine;
class Window;
}  // namespace engine

// The runs for every stage and size asked for, each its own process. Exit code 0
// when each run measured.
int RunStageBenchRuns(const CommandLine& o);
// True when `o` asks for one measured run in this process (a stage and a size).
bool IsStageBenchRun(const CommandLine& o);
// The script that brings a fresh game into stage `stage`'s play.
const char* StageBenchPrelude();
// Measures the running game (in play after the prelude) and prints the figures.
int MeasureStagePlay(engine::Engine& engine, engine::Window& window, const CommandLine& o);
