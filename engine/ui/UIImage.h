#pragma once
// The image graphic (registered as "Image"): a sprite drawn over the rect, tinted
// by the colour. Without a sprite it draws a solid rectangle of its colour (the
// fade panel, the input blocker).
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { SIMPLE, SLICED, FILLED };
enum class FillMethod { HORIZONTAL, VERTICAL, RADIAL360 };

class UIImage : public Graphic {
public:
    static constexpr const char* TYPE_NAME = "Image";

    Sprite* sprite() const { return sprite_; }
    void SetSprite(Sprite* s);
    // Template field "imageType" ("type" names the component in a template).
    ImageType type() const { return type_; }
    void SetType(ImageType t);
    // SIMPLE: keep the sprite's aspect, centred in the rect.
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on);
    // SLICED: draw the centre piece (off: a frame only).
    bool fillCenter() const { return fillCenter_; }
    void SetFillCenter(bool on);
    // FILLED: how much shows, 0..1, from the left / bottom / top (12 o'clock) clockwise.
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float f);
    // Scales nine-slice borders (2: borders twice as thick as drawn in the atlas).
    float pixelsPerUnitMultiplier() const { return ppuMultiplier_; }
    void SetPixelsPerUnitMultiplier(float m);

    const Image* mainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh, const UIRect& rect) override;

private:
    // `c`: the vertex colour (the image's, or times the sprite's one colour when drawn plain).
    void Simple(VertexHelper& vh, const UIRect& rect, const Vec4& uv, const Color& c);
    void Sliced(VertexHelper& vh, const UIRect& rect, const Vec4& uv);
    void Filled(VertexHelper& vh, const UIRect& rect, const Vec4& uv, const Color& c);
    Sprite* sprite_ = nullptr;
    ImageType type_ = ImageType::SIMPLE;
    FillMethod fillMethod_ = FillMethod::HORIZONTAL;
    float fillAmount_ = 1;
    float ppuMultiplier_ = 1;
    bool preserveAspect_ = false;
    bool fillCenter_ = true;
};

}  // namespace engine
