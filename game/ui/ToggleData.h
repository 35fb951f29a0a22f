#pragma once
// One switch of the settings screen, as a template writes it:
//   {"name": "Sound", "handle": "Rows/Sound/Switch/Handle#RectTransform",
//    "backgroundOn": "Rows/Sound/Switch/BackgroundOn#Image",
//    "handleOn": "Rows/Sound/Switch/Handle#Image", "toggle": "Rows/Sound/Switch#Toggle"}
#include <string>

#include "engine/assets/FieldCodec.h"
#include "engine/object/Ref.h"

namespace engine {
class RectTransform;
class Toggle;
class UIImage;
}  // namespace engine

struct ToggleData {
    std::string name;                           // for the template's reader; the code does not use it
    engine::Ref<engine::RectTransform> handle;  // the knob: local x +19.7 on, -19.7 off
    engine::Ref<engine::UIImage> backgroundOn;  // alpha 1 on, 0 off
    engine::Ref<engine::UIImage> handleOn;      // the knob's image; left as it is
    engine::Ref<engine::Toggle> toggle;         // its value is the switch
};

template <>
struct engine::FieldCodec<ToggleData> {
    static bool Read(const nlohmann::json& v, ToggleData& out, LoadContext& ctx);
};
