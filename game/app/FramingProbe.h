#pragma once
// Watches what the play camera shows at every physics step of play and keeps the
// worst moment of each of three measures, written as JSON when the run ends
// (`--framing-report FILE`). Margins are shares of the screen (of its width or
// height, whichever edge is nearer); below 0 the rule is broken:
//
//   player  how far the player's feet are inside the middle 70 % of the screen;
//   guards  how far every guard within 6 m of the player, and the near half of its
//           drawn cone (up to half its sight radius), is inside the screen;
//   hud     how far every point of the floor within 6 m of the player is from the
//           HUD's drawn rectangles (the joystick's area aside).
//
// Everything goes through the main camera and the UI as drawn, so what it reports
// is what a player sees.
#include <filesystem>
#include <string>

#include "engine/object/Component.h"

class FramingProbe : public engine::Component {
public:
    static constexpr float NEAR_DISTANCE = 6;    // metres around the player that must read
    static constexpr float MIDDLE_SHARE = 0.7f;  // where the player must stay
    static constexpr float FLOOR_STEP = 0.5f;    // floor sampling, metres

    struct Worst {
        float margin = 1e9f;
        float time = 0;  // scaled seconds of the worst step
        std::string what;
    };
    Worst player, guards, hud;
    int steps = 0;  // physics steps measured

    void FixedUpdate() override;
    // The report, one JSON object.
    std::string Report() const;
    bool Write(const std::filesystem::path& file) const;
};
