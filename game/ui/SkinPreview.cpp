#include "game/ui/SkinPreview.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/render/Camera.h"
#include "engine/time/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "game/core/Const.h"

ENGINE_REGISTER_COMPONENT(SkinPreview, r) {
    r.Field("skinObj", &SkinPreview::skinObj)
        .Field("isRotate", &SkinPreview::isRotate)
        .Field("skinPath", &SkinPreview::skinPath)
        .Field("modelHeight", &SkinPreview::modelHeight)
        .Field("animState", &SkinPreview::animState);
}

void SkinPreview::EnsureModels() {
    if (modelsMade) return;
    modelsMade = true;
    if (!skinObj.empty() || skinPath.empty()) return;
    for (int i = 0; i < Const::TOTAL_SKIN; ++i) {
        std::string path = skinPath + std::to_string(i);
        engine::GameObject* model = nullptr;
        // A missing template is the store's warning and leaves the slot empty.
        if (const auto* t = engine::AssetStore::Load<engine::ObjectTemplate>(path))
            model = engine::Instantiate(*t, &transform());
        if (model) {
            // A copy keeps the template's local placement; the preview stands it at its own origin.
            model->transform().SetLocalPosition(engine::Vec3(0));
            model->SetActive(false);
        }
        skinObj.emplace_back(model);
    }
}

void SkinPreview::SetSkin(int skinIndex) {
    EnsureModels();
    shownSkin = skinIndex;
    for (auto& model : skinObj)
        if (model) model->SetActive(false);
    if (skinIndex < 0 || skinIndex >= static_cast<int>(skinObj.size()) || !skinObj[skinIndex]) return;
    engine::GameObject& model = *skinObj[skinIndex];
    model.SetActive(true);
    if (!animState.empty())
        if (auto* anim = model.GetComponent<engine::Animator>()) anim->Play(animState);
}

void SkinPreview::Show() {
    if (viewers++ > 0) return;
    faceCamera = true;
    gameObject().SetActive(true);
    if (shownSkin >= 0) SetSkin(shownSkin);
}

void SkinPreview::Hide() {
    if (viewers == 0) return;
    if (--viewers == 0) gameObject().SetActive(false);
}

void SkinPreview::StandIn(const engine::RectTransform& spot) {
    engine::Camera* cam = engine::Camera::main();
    engine::Canvas* canvas = engine::UI::mainCanvas();
    if (!cam || !canvas) return;
    engine::Vec3 corners[4];
    spot.GetWorldCorners(corners);
    float canvasHeight = canvas->size().y;
    float spotHeight = corners[1].y - corners[0].y;
    if (canvasHeight <= 0 || spotHeight <= 0) return;

    // The depth at which the model is as tall on screen as the rect.
    float halfFov = cam->fieldOfView * 0.5f * 0.017453292f;
    float depth = modelHeight / (2 * std::tan(halfFov) * (spotHeight / canvasHeight));
    engine::Vec2 feet =
        canvas->CanvasToWindow(engine::Vec2((corners[0].x + corners[3].x) * 0.5f, corners[0].y));
    engine::Ray ray = cam->ScreenPointToRay(feet);
    const engine::Transform& view = cam->transform();
    float along = glm::dot(ray.direction, view.forward());
    if (along <= 1e-4f) return;
    engine::Vec3 position = view.position() + ray.direction * (depth / along);
    transform().SetPosition(position);

    if (faceCamera) {
        faceCamera = false;
        engine::Vec3 toCamera = view.position() - position;
        float yaw = std::atan2(toCamera.x, toCamera.z) * 57.29578f;
        transform().SetRotation(engine::math::Euler(0, yaw, 0));
    }
}

void SkinPreview::Update() {
    if (!isRotate) return;
    // Turns about the model's own axes by its up direction: for an upright model,
    // ROTATION_SPEED degrees a second about the vertical.
    transform().Rotate(transform().up() * engine::Time::deltaTime() * ROTATION_SPEED);
}
