#pragma once
// Keeps an element that is anchored to an edge or a corner of the screen inside
// the platform's safe area (away from notches and rounded corners) without
// moving it to another parent: the layout shifts it in by the safe area's inset
// of each edge its anchors sit on (anchor 0 or 1 on that axis; a centred axis is
// left alone). Its anchored position stays what the template says. For elements
// whose parent covers the whole canvas (a screen's top object), so the parent's
// edges are the screen's.
#include "engine/object/Component.h"

namespace engine {

class SafeInset : public Component {
public:
    static constexpr const char* TYPE_NAME = "SafeInset";
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

}  // namespace engine
