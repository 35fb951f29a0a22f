#include "game/ui/SkinPreview.h"

#include "engine/assets/ComponentRegistry.h"

ENGINE_REGISTER_COMPONENT(SkinPreview, r) {
    r.Field("skinObj", &SkinPreview::skinObj).Field("isRotate", &SkinPreview::isRotate);
}

void SkinPreview::SetSkin(int skinIndex) {
    for (auto& model : skinObj)
        if (model) model->SetActive(false);
    if (skinIndex >= 0 && skinIndex < static_cast<int>(skinObj.size()) && skinObj[skinIndex])
        skinObj[skinIndex]->SetActive(true);
}
