#pragma once
// A turning model of one skin: the shop's preview (also the menu's), and the
// previews of the win and lose screens.
//
// The models are 3D objects, so they stand in front of the main camera where a
// screen wants them: the screen calls StandIn with a rect of its layout each
// frame it is shown, and the preview places itself so that the model's feet are
// at the rect's bottom centre and the model is as tall as the rect. The model
// stands upright on a stand that tips back from the camera, so it is seen from
// `viewPitch` degrees above whatever the camera's own tilt (the gameplay camera
// looks steeply down), and it turns about its own vertical axis. Other children
// of the preview (a podium, a light behind the model) stand on the stand with it
// but do not turn. A screen calls
// Show when it opens and Hide when it closes; the preview is visible (its object
// active) while at least one screen shows it.
//
// `skinObj` is the model of each skin. Left empty on the template, it is filled
// on first use with copies of `skinPath` + 0 .. TOTAL_SKIN - 1 under the preview
// ("Prefabs/Skins/Skin0" ...); a missing one gives the loader's warning and
// stays empty.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

namespace engine {
class RectTransform;
}

class SkinPreview : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "SkinPreview";
    // Degrees per second for an upright model.
    static constexpr float ROTATION_SPEED = 50;

    // One model per skin, indexed by skin number.
    std::vector<engine::Ref<engine::GameObject>> skinObj;
    bool isRotate = true;
    // Template path the models are copied from when skinObj is empty.
    std::string skinPath = "Prefabs/Skins/Skin";
    // World height the rect of StandIn stands for (the body with its hat).
    float modelHeight = 1.5f;
    // Animator state played on the shown model (the win and lose poses); empty: none.
    std::string animState;
    // Degrees above the model's horizon the camera seems to look from.
    float viewPitch = 12;

    // Shows model `skinIndex` only. An index without a model hides them all.
    virtual void SetSkin(int skinIndex);
    // One more screen shows the preview / one fewer. Coming into view, the model
    // turns to face the camera and its pose starts again.
    void Show();
    void Hide();
    // Places the preview so the model stands in `spot` (a UI rect) on the screen.
    void StandIn(const engine::RectTransform& spot);

    // The window rectangle (pixels, top left origin) around the solid things the
    // preview shows (the model, a podium) as the main camera draws them, from their
    // meshes' vertices; false when nothing is shown.
    bool ScreenBox(engine::Vec2& min, engine::Vec2& max) const;

    void Update() override;

private:
    void EnsureModels();
    void Turn();
    bool modelsMade = false;
    bool faceCamera = false;
    int viewers = 0;
    engine::Quat stand{1, 0, 0, 0};  // the leaning stand, facing the camera
    float spin = 0;                  // degrees turned on the stand
    int shownSkin = -1;
};
