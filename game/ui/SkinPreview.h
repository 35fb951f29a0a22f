#pragma once
// A turning model of one skin (the menu and shop preview, the win and lose
// previews). Its turning comes with the shop screen.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"

class SkinPreview : public engine::Component {
public:
    static constexpr const char* TYPE_NAME = "SkinPreview";

    // One model per skin, indexed by skin number.
    std::vector<engine::Ref<engine::GameObject>> skinObj;
    bool isRotate = true;

    // Shows model `skinIndex` only. An index without a model hides them all.
    virtual void SetSkin(int skinIndex);
};
