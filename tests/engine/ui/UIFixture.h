#pragma once
// A canvas on a window of a chosen size, and helpers to build UI trees in code.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/EngineFixture.h"
#include "engine/assets/AssetStore.h"
#include "engine/object/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UI.h"
#include "engine/ui/UIImage.h"

namespace uitest {

using namespace engine;

class UITest : public enginetest::EngineTest {
protected:
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;

    void SetUp() override {
        // The build's asset folder: fonts and the sprite atlas made by the tools.
        std::filesystem::path root = TIPTOE_BINARY_DIR "/assets";
        if (AssetStore::Root() != root) AssetStore::SetRoot(root);
        UI::SetScreenSize(1080, 1920);
        UI::SetSafeArea({});
        canvasObject = GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
    }

    // An object with a rect under `parent` (the canvas when null).
    GameObject* Rect(const char* name, GameObject* parent = nullptr, Vec2 size = {100, 100},
                     Vec2 pos = {0, 0}, Vec2 anchorMin = {0.5f, 0.5f}, Vec2 anchorMax = {0.5f, 0.5f}) {
        GameObject* go = GameObject::Create(name, &(parent ? parent : canvasObject)->transform());
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return go;
    }
    UIImage* ImageAt(const char* name, GameObject* parent, Vec2 size, Vec2 pos = {0, 0}) {
        return Rect(name, parent, size, pos)->AddComponent<UIImage>();
    }
    // A full-canvas image (a blocker or a backdrop).
    UIImage* FullScreen(const char* name, GameObject* parent = nullptr) {
        GameObject* go = Rect(name, parent);
        go->GetComponent<RectTransform>()->Stretch();
        return go->AddComponent<UIImage>();
    }

    // The rect's bounds in window pixels after a layout.
    UIRect WindowRect(GameObject* go) {
        UI::ForceLayout();
        Vec3 c[4];
        go->GetComponent<RectTransform>()->GetWorldCorners(c);
        Vec2 a = UI::CanvasToWindow({c[0].x, c[0].y}), b = UI::CanvasToWindow({c[2].x, c[2].y});
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    Vec2 CanvasCenter(GameObject* go) {
        UI::ForceLayout();
        Vec3 c = go->GetComponent<RectTransform>()->WorldCenter();
        return {c.x, c.y};
    }
    void Tap(GameObject* go) {
        Vec2 c = CanvasCenter(go);
        UI::TapAt(c.x, c.y);
        Tick();
    }
};

inline void ExpectRectNear(const UIRect& got, const UIRect& want, float tol = 0.01f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.width, want.width, tol);
    EXPECT_NEAR(got.height, want.height, tol);
}

}  // namespace uitest
