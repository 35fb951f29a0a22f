#pragma once
// The game's sound effects and music, made from nothing but arithmetic.
#include <array>
#include <string_view>

#include "engine/audio/SoundFile.h"

namespace sfx {

// The effect clips, in the order of the game's effect table.
inline constexpr std::array<std::string_view, 8> EFFECT_NAMES = {
    "Accept", "Buy", "Coin", "Decline", "Win", "Lose", "SwitchOn", "SwitchOff",
};
inline constexpr std::string_view MUSIC_NAME = "BGM";

// Peaks leave headroom below full scale; the music leaves more, because lossy
// encoding may lift peaks a little.
inline constexpr double EFFECT_PEAK = 0.79;  // -2 dBFS
inline constexpr double MUSIC_PEAK = 0.70;   // -3.1 dBFS before encoding
inline constexpr float MUSIC_QUALITY = 0.2f;
// The effects as Ogg Vorbis (the browser's package): short, bright clips keep
// their attack better a little above the music's quality.
inline constexpr float EFFECT_QUALITY = 0.4f;

// Mono, 44.1 kHz. An unknown name gives an empty buffer.
engine::PcmBuffer MakeEffect(std::string_view name);
// Stereo, 44.1 kHz, 16 bars at 120 beats a minute (32 s); the end runs on into the start.
engine::PcmBuffer MakeMusic();

}  // namespace sfx
