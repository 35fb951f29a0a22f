#pragma once
// Built-in meshes. Sizes (before the transform's scale):
//   Box          1 x 1 x 1, centred
//   RoundedBox   1 x 1 x 1 with edges rounded by `radius`, `segments` steps across each
//                rounded edge (rounded up to even; 2 gives 108 triangles)
//   Sphere       diameter 1
//   Capsule      diameter 1, height 2 along y
//   Cylinder     diameter 1, height 2 along y, flat caps
//   Cone         base diameter 1 at y = -0.5, apex at y = +0.5
//   Plane        10 x 10 on x-z, facing +y, 10 x 10 cells
//   Quad         1 x 1 on x-y, facing -z (towards a camera looking along +z)
//   Torus        ring of radius 0.4 around y, tube radius 0.1 (1 across)
// Templates name them as resource paths "Primitives/Box", "Primitives/Sphere", ...
#include <memory>
#include <span>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine {

enum class PrimitiveType { BOX, ROUNDED_BOX, SPHERE, CAPSULE, CYLINDER, CONE, PLANE, QUAD, TORUS };

namespace Primitives {
std::unique_ptr<Mesh> Box(Vec3 size = {1, 1, 1});
std::unique_ptr<Mesh> RoundedBox(Vec3 size = {1, 1, 1}, float radius = 0.1f, int segments = 2);
std::unique_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// A geodesic sphere: an icosahedron's faces cut into frequency^2 triangles each.
std::unique_ptr<Mesh> GeoSphere(float radius = 0.5f, int frequency = 5);
std::unique_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.f, int segments = 24, int rings = 8);
std::unique_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
std::unique_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.f, int segments = 24);
std::unique_ptr<Mesh> Plane(float size = 10.f, int cells = 10);
std::unique_ptr<Mesh> Quad(float size = 1.f);
std::unique_ptr<Mesh> Torus(float radius = 0.4f, float tube = 0.1f, int segments = 32, int sides = 12);

// The shared built-in mesh of a type (made on first use, lives for the run).
Mesh* Get(PrimitiveType type);
// The version of a shared built-in mesh to draw when one of its units spans
// `pixelsPerUnit` pixels on screen: the one with the fewest triangles whose surface
// stays within DETAIL_TOLERANCE_PIXELS of the true round shape (spheres, capsules,
// cylinders, tori, rounded boxes), so a small one costs less and looks the same.
// Any other mesh, or a shape that needs its full detail, comes back as it is. A
// sphere drawn without a texture comes as a geodesic one (no seam for texture
// coordinates to keep): never further from the true sphere than the full one.
inline constexpr float DETAIL_TOLERANCE_PIXELS = 0.5f;
const Mesh* ForScreen(const Mesh* mesh, float pixelsPerUnit, bool textured = true);
// The shared cylinder (Get(PrimitiveType::CYLINDER)) with a convex polygon cut out
// of its top cap: `hole` holds the polygon's corners (x, z) on the cap, round it in
// either direction. The rest (the side, the bottom, the cap round the hole, every
// normal and texture coordinate) is the cylinder's own. nullptr when the polygon
// is not convex or does not lie wholly inside the cap.
std::unique_ptr<Mesh> CylinderWithHole(std::span<const Vec2> hole);
// "Primitives/Box" and the like; nullptr for any other path.
Mesh* FromPath(std::string_view path);
}  // namespace Primitives

}  // namespace engine
