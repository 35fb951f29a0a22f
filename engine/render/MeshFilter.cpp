/*
 * Registers MeshFilter with its mesh as the one template field.
 */
#include "engine/render/MeshFilter.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/render/Mesh.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshFilter, r) {
    r.Field("mesh", &MeshFilter::mesh);
}

}  // namespace engine
