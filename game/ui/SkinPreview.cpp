#include "game/ui/SkinPreview.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "engine/anim/Animator.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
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
        .Field("animState", &SkinPreview::animState)
        .Field("viewPitch", &SkinPreview::viewPitch);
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

    // The stand faces the camera across the ground and tips its top away from it,
    // by as much as the camera looks down more steeply than viewPitch.
    engine::Vec3 flat(ray.direction.x, 0, ray.direction.z);
    if (glm::length(flat) < 1e-4f) flat = engine::Vec3(view.forward().x, 0, view.forward().z);
    if (glm::length(flat) < 1e-4f) flat = engine::Vec3(0, 0, 1);
    flat = glm::normalize(flat);
    float pitch = std::asin(std::clamp(-ray.direction.y, -1.f, 1.f)) * 57.29578f;
    float lean = std::max(pitch - viewPitch, 0.f) * 0.017453292f;
    engine::Vec3 up = engine::Vec3(0, 1, 0) * std::cos(lean) + flat * std::sin(lean);
    engine::Quat facing = engine::math::LookRotation(-flat, engine::Vec3(0, 1, 0));
    engine::Quat tilt = glm::rotation(engine::Vec3(0, 1, 0), up);
    stand = tilt * facing;
    if (faceCamera) {
        faceCamera = false;
        spin = 0;
    }
    transform().SetPositionAndRotation(position, stand);
    Turn();
}

void SkinPreview::Turn() {
    // The models turn on the stand; whatever else the preview holds (its podium, its
    // light) keeps facing the camera.
    const engine::Quat turn = engine::math::Euler(0, spin, 0);
    for (auto& model : skinObj)
        if (model && model->activeSelf()) model->transform().SetLocalRotation(turn);
}

void SkinPreview::Update() {
    if (!isRotate) return;
    // The turn about the model's own axes by its up direction on the stand (where it
    // stands upright): ROTATION_SPEED degrees a second about its vertical axis.
    spin = std::fmod(spin + engine::Time::deltaTime() * ROTATION_SPEED, 360.f);
    Turn();
}

bool SkinPreview::ScreenBox(engine::Vec2& min, engine::Vec2& max) const {
    const engine::Camera* cam = engine::Camera::main();
    if (!cam || !gameObject().activeInHierarchy()) return false;
    // The camera draws at the screen's resolution; the UI measures the window.
    const engine::Vec2 window = engine::UI::screenSize();
    const engine::Vec2 toWindow(window.x / static_cast<float>(std::max(engine::Screen::width(), 1)),
                                window.y / static_cast<float>(std::max(engine::Screen::height(), 1)));
    std::vector<engine::MeshRenderer*> renderers;
    gameObject().GetComponentsInChildren<engine::MeshRenderer>(renderers);
    bool any = false;
    for (const engine::MeshRenderer* r : renderers) {
        if (!r->isActiveAndEnabled() || !r->visible) continue;
        const engine::Mesh* mesh = r->mesh();
        if (!mesh) continue;
        const engine::Mat4 world = r->transform().localToWorldMatrix();
        for (const engine::Vec3& v : mesh->vertices()) {
            engine::Vec3 s = cam->WorldToScreenPoint(engine::Vec3(world * engine::Vec4(v, 1.f)));
            engine::Vec2 p(s.x * toWindow.x, s.y * toWindow.y);
            min = any ? glm::min(min, p) : p;
            max = any ? glm::max(max, p) : p;
            any = true;
        }
    }
    return any;
}
