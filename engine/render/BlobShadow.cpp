#include "engine/render/BlobShadow.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/RenderList.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BlobShadow, r) {
    r.Field("radius", &BlobShadow::radius);
    r.Field("opacity", &BlobShadow::opacity);
    r.Field("offset", &BlobShadow::offset);
    r.Field("scaleWithObject", &BlobShadow::scaleWithObject);
}

}  // namespace engine
