#pragma once
// Alpha and input switches for a whole subtree: a panel fades (and its open and
// "Close" animations play) through `alpha` without touching its children's colours.
#include "engine/object/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    // False: the controls below take no clicks (they still block the pointer).
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // False: the graphics below are not raycast targets at all.
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on);
    // True: the groups above this one do not apply below it.
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool on);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
