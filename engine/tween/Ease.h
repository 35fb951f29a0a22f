#pragma once
// Easing curves: progress in [0, 1] -> eased progress. Every curve maps 0 to 0 and
// 1 to 1; Back and Elastic overshoot in between. Templates name eases by their
// enumerator ("OUT_CUBIC").
#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    LINEAR,
    IN_SINE,
    OUT_SINE,
    IN_OUT_SINE,
    IN_QUAD,
    OUT_QUAD,
    IN_OUT_QUAD,
    IN_CUBIC,
    OUT_CUBIC,
    IN_OUT_CUBIC,
    IN_QUART,
    OUT_QUART,
    IN_OUT_QUART,
    IN_QUINT,
    OUT_QUINT,
    IN_OUT_QUINT,
    IN_EXPO,
    OUT_EXPO,
    IN_OUT_EXPO,
    IN_CIRC,
    OUT_CIRC,
    IN_OUT_CIRC,
    IN_BACK,
    OUT_BACK,
    IN_OUT_BACK,
    IN_ELASTIC,
    OUT_ELASTIC,
    IN_OUT_ELASTIC,
    IN_BOUNCE,
    OUT_BOUNCE,
    IN_OUT_BOUNCE,
};
inline constexpr int EASE_COUNT = static_cast<int>(Ease::IN_OUT_BOUNCE) + 1;

// `t` is clamped to [0, 1]; an ease value outside the enumeration reads as LINEAR.
float Evaluate(Ease ease, float t);
const char* EaseName(Ease ease);

// Names for object templates (see engine/assets/FieldCodec.h).
template <class E>
struct EnumNames;
template <>
struct EnumNames<Ease> {
    static constexpr const char* names[] = {
        "LINEAR",       "IN_SINE",    "OUT_SINE",    "IN_OUT_SINE",    "IN_QUAD",   "OUT_QUAD",
        "IN_OUT_QUAD",  "IN_CUBIC",   "OUT_CUBIC",   "IN_OUT_CUBIC",   "IN_QUART",  "OUT_QUART",
        "IN_OUT_QUART", "IN_QUINT",   "OUT_QUINT",   "IN_OUT_QUINT",   "IN_EXPO",   "OUT_EXPO",
        "IN_OUT_EXPO",  "IN_CIRC",    "OUT_CIRC",    "IN_OUT_CIRC",    "IN_BACK",   "OUT_BACK",
        "IN_OUT_BACK",  "IN_ELASTIC", "OUT_ELASTIC", "IN_OUT_ELASTIC", "IN_BOUNCE", "OUT_BOUNCE",
        "IN_OUT_BOUNCE"};
};
static_assert(sizeof(EnumNames<Ease>::names) / sizeof(const char*) == EASE_COUNT);

}  // namespace engine
