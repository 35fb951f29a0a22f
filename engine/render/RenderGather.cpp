// From the scene to draw items: the view, then every visible mesh renderer,
// sprite and blob shadow, culled and turned into instance data.
#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/object/GameObject.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RendererImpl.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

namespace {
// Wider than this (bounding radius over distance) is drawn on its own: about 50 degrees across.
constexpr float WIDE_ON_SCREEN = 0.5f;

// The matrix is copied as raw floats, column by column as glm stores it. The fourth emission slot
// carries the lit flag, 1 or 0. The four uv values pass through unread: texture offset then scale
// from mesh materials, the uv rectangle from sprites.
InstanceData MakeInstance(const Mat4& model, const Color& c, const Vec3& emission, bool lit, const Vec4& uv) {
    InstanceData d;
    std::memcpy(d.model, &model[0][0], sizeof d.model);
    d.color[0] = c.r, d.color[1] = c.g, d.color[2] = c.b, d.color[3] = c.a;
    d.emission[0] = emission.x, d.emission[1] = emission.y, d.emission[2] = emission.z;
    d.emission[3] = lit ? 1.f : 0.f;
    d.uvRect[0] = uv.x, d.uvRect[1] = uv.y, d.uvRect[2] = uv.z, d.uvRect[3] = uv.w;
    return d;
}

// The pose provider is asked first. If none is set, or it returns false, the transform's own
// matrix is used and anything written to m is dropped.
Mat4 WorldMatrix(const Transform& t, const Renderer::PoseProvider& pose) {
    Mat4 m;
    if (pose && pose(t, m)) return m;
    return t.localToWorldMatrix();
}
}  // namespace

// Gather reads the position, axes and planes set here for culling, depth and billboards, so this
// has to run before it for the same frame.
void Renderer::Impl::SetupView(const Camera& cam, int w, int h) {
    ViewState& v = view;
    v.width = w, v.height = h;
    Transform& t = cam.transform();
    v.position = t.position();
    v.rotation = t.rotation();
    v.forward = v.rotation * Vec3(0, 0, 1);
    v.right = v.rotation * Vec3(1, 0, 0);
    v.up = v.rotation * Vec3(0, 1, 0);
    v.view = cam.worldToCameraMatrix();
    v.proj = cam.projectionMatrix();
    v.viewProj = v.proj * v.view;
    v.invViewProj = glm::inverse(v.viewProj);
    // Keeps near above zero and far strictly beyond it: near 0.3 forces far to at least 0.3003.
    // Only the stored distances are clamped, not v.proj.
    v.nearPlane = std::max(cam.nearClipPlane, 1e-4f);
    v.farPlane = std::max(cam.farClipPlane, v.nearPlane * 1.001f);
    // Frustum planes (inside: dot >= 0), from the rows of the view-projection.
    const Mat4& m = v.viewProj;
    // glm indexes [column][row], so each of these vectors collects one row across the four
    // columns.
    Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]), r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]), r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // A point is inside when -w <= x <= w in clip space, that is (r3 + r0) . p >= 0 and (r3 - r0)
    // . p >= 0; y and z work the same way.
    Vec4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    // With a normal of length 1, the dot product is a distance in world units, which a sphere's
    // radius can be compared with.
    for (int i = 0; i < 6; ++i) v.planes[i] = planes[i] / glm::length(Vec3(planes[i]));

    // Without a main light the colour is black and only ambient remains; the direction still gets
    // a valid unit vector.
    Light* l = Light::main();
    light.direction = l ? l->direction() : Vec3(0, -1, 0);
    light.color = l ? Vec3(l->color.r, l->color.g, l->color.b) * l->intensity : Vec3(0);
    Color a = RenderSettings::ambientLight();
    light.ambient = {a.r, a.g, a.b};
}

// Appends to the lists without clearing them, and adds to stats.culled without resetting it.
void Renderer::Impl::Gather(const Renderer::PoseProvider& pose, RenderStats& stats) {
    auto add = [this](DrawItem item, Pass pass, const InstanceData& inst) {
        // The index must be taken before the push, so that it names the slot inst is about to
        // fill.
        item.index = static_cast<uint32_t>(raw.size());
        item.order = gatherOrder++;
        raw.push_back(inst);
        (pass == Pass::OPAQUE ? opaque : pass == Pass::SHADOW ? shadows : transparent).push_back(item);
    };

    for (MeshRenderer* r : RenderList<MeshRenderer>::All()) {
        if (!r->visible || r->IsDestroyed()) continue;
        Mesh* mesh = r->mesh();
        const Mesh* occluder = r->occluder();
        bool noMesh = !mesh;
        bool noMaterial = r->sharedMaterials().empty() || !r->drawnMaterial(0);
        // Warns once per renderer. When both are missing, only the mesh is named.
        if ((noMesh || noMaterial) && !r->warnedMissing) {
            r->warnedMissing = true;
            Log::Warning("MeshRenderer on \"" + r->gameObject().Path() + "\" has no " +
                         (noMesh ? "mesh" : "material") + ": drawn in magenta");
        }
        if (noMesh) mesh = Primitives::Get(PrimitiveType::BOX);
        if (mesh->vertexCount() == 0) continue;  // an empty runtime mesh: nothing to draw yet
        Mat4 world = WorldMatrix(r->transform(), pose);
        const Bounds& b = mesh->bounds();
        Vec3 centre = Vec3(world * Vec4(b.center, 1.f));
        // Half the box's diagonal, scaled: a unit cube at uniform scale 2 gives 0.866 * 2 = 1.73.
        float radius = glm::length(b.extents) * MaxScale(world);
        if (!view.SphereVisible(centre, radius)) {
            ++stats.culled;
            continue;
        }
        // Distance along the view direction, not to the camera. It can be negative while the
        // sphere still reaches into view.
        float depth = glm::dot(centre - view.position, view.forward);
        // Round built-in shapes in fewer triangles when small on screen (measured
        // at the point nearest the camera).
        float scale = MaxScale(world);
        const Material* first = noMesh || noMaterial ? nullptr : r->drawnMaterial(0);
        const bool textured = !first || first->mainTexture;
        // Scale converts the figure to pixels per mesh unit. At 20, a cylinder gets 12 sides,
        // straying 0.017 units or 0.34 pixels; 8 sides would stray 0.76, over the limit of 0.5.
        const Mesh* drawn = Primitives::ForScreen(mesh, scale * view.PixelsPerUnit(depth - radius), textured);
        int subs = std::max(mesh->subMeshCount(), 1);
        for (int s = 0; s < subs; ++s) {
            Mesh::SubMesh sm = mesh->subMesh(s);
            if (sm.indexCount == 0) continue;
            const Material* m = noMesh || noMaterial ? nullptr : r->drawnMaterial(s);
            if (!m) m = Material::Placeholder();
            // Skips this submesh only; the others are still drawn.
            if (m->shader == MaterialShader::HIDDEN) continue;
            DrawItem item;
            item.mesh = mesh;
            item.firstIndex = sm.firstIndex;
            item.indexCount = sm.indexCount;
            if (drawn != mesh) {  // built-in shapes have one submesh
                item.mesh = drawn;
                item.firstIndex = 0;
                item.indexCount = static_cast<uint32_t>(drawn->indices().size());
            }
            // Set after the swap above, so the default occluder is the mesh actually drawn.
            item.occluder = occluder ? occluder : item.mesh;
            item.image = m->mainTexture;
            item.doubleSided = m->doubleSided;
            item.repeat = m->textureScale != Vec2(1) || m->textureOffset != Vec2(0);
            item.nearest = m->filter == TextureFilter::NEAREST;
            item.sortingOrder = r->sortingOrder;
            item.depth = depth;
            // Multiplying instead of dividing makes a zero or negative depth count as wide. A
            // radius of 2 is wide at depth 3 (2 > 1.5) but not at 5 (2 < 2.5).
            item.wide = radius > WIDE_ON_SCREEN * depth;
            bool transparent = m->IsTransparent();
            item.blend = transparent
                             ? (m->blend == BlendMode::ADDITIVE ? BlendMode::ADDITIVE : BlendMode::ALPHA)
                             : BlendMode::OPAQUE;
            add(item, transparent ? Pass::TRANSPARENT : Pass::OPAQUE,
                MakeInstance(
                    world, m->color, m->emission, m->lit,
                    Vec4(m->textureOffset.x, m->textureOffset.y, m->textureScale.x, m->textureScale.y)));
        }
    }

    Mesh* quad = Primitives::Get(PrimitiveType::QUAD);
    for (SpriteRenderer* s : RenderList<SpriteRenderer>::All()) {
        if (s->IsDestroyed()) continue;
        const Image* img = s->sprite;
        if (!img) {
            img = PlaceholderTexture();
            if (!s->warnedMissing) {
                s->warnedMissing = true;
                Log::Warning("SpriteRenderer on \"" + s->gameObject().Path() +
                             "\" has no sprite: drawn in magenta");
            }
        }
        Transform& t = s->transform();
        Vec2 size = s->worldSize();
        // The quad spans -0.5..0.5; move it so that the pivot sits on the origin.
        Vec3 pivot(0.5f - s->pivot.x, s->pivot.y - 0.5f, 0);
        // The shift applies first, in quad units, then the size. Pivot (0, 0) is the top left
        // corner: a 2 x 1 sprite then spans x 0..2 and y -1..0.
        Mat4 local = glm::scale(Mat4(1.f), Vec3(size, 1.f)) * glm::translate(Mat4(1.f), pivot);
        Mat4 world;
        if (s->billboard) {
            Mat4 base = WorldMatrix(t, pose);
            Vec3 scale = t.lossyScale();
            // Only the position is kept from the posed matrix; rotation comes from the view and
            // scale from the transform.
            world = math::TRS(Vec3(base[3]), view.rotation, scale) * local;
        } else {
            world = WorldMatrix(t, pose) * local;
        }
        Vec3 centre(world[3]);
        // The translation column is the quad's middle, pivot included. Half a unit square's
        // diagonal is 0.707, so 0.75 covers it with a little to spare.
        float radius = 0.75f * MaxScale(world);
        if (!view.SphereVisible(centre, radius)) {
            ++stats.culled;
            continue;
        }
        Vec4 uv = s->uvRect;
        // Starts at the far edge and runs backwards: u 0.25 with width 0.5 becomes 0.75 with width
        // -0.5. The start must move before the width changes sign.
        if (s->flipX) uv.x += uv.z, uv.z = -uv.z;
        if (s->flipY) uv.y += uv.w, uv.w = -uv.w;
        const Material* m = s->material;
        Color c = s->color;
        if (m) c = {c.r * m->color.r, c.g * m->color.g, c.b * m->color.b, c.a * m->color.a};
        DrawItem item;
        item.mesh = quad;
        item.indexCount = static_cast<uint32_t>(quad->indices().size());
        item.image = img;
        item.doubleSided = true;
        item.sortingOrder = s->sortingOrder;
        item.depth = glm::dot(centre - view.position, view.forward);
        // A sprite without a material is alpha blended, unlit and without emission.
        bool opaqueSprite = m && !m->IsTransparent();
        item.blend = opaqueSprite                           ? BlendMode::OPAQUE
                     : m && m->blend == BlendMode::ADDITIVE ? BlendMode::ADDITIVE
                                                            : BlendMode::ALPHA;
        add(item, opaqueSprite ? Pass::OPAQUE : Pass::TRANSPARENT,
            MakeInstance(world, c, m ? m->emission : Vec3(0), m && m->lit, uv));
    }

    for (BlobShadow* b : RenderList<BlobShadow>::All()) {
        if (b->IsDestroyed() || b->opacity <= 0 || b->radius <= 0) continue;
        Transform& t = b->transform();
        Mat4 base = WorldMatrix(t, pose);
        // The offset is added along world axes, so it does not turn with the object.
        Vec3 at = Vec3(base[3]) + b->offset;
        Vec3 s = t.lossyScale();
        // The absolute value keeps a mirrored object from flipping the quad: radius 0.5 at x scale
        // -3 gives 3.
        float sx = 2.f * b->radius * (b->scaleWithObject ? std::abs(s.x) : 1.f);
        float sz = 2.f * b->radius * (b->scaleWithObject ? std::abs(s.z) : 1.f);
        if (!view.SphereVisible(at, 0.75f * std::max(sx, sz))) {
            ++stats.culled;
            continue;
        }
        // Built without the object's rotation, so the blob keeps its orientation however the
        // object turns.
        Mat4 world = glm::scale(glm::translate(Mat4(1.f), at), Vec3(sx, 1.f, sz));
        DrawItem item;
        item.mesh = shadowQuad;
        item.indexCount = static_cast<uint32_t>(shadowQuad->indices().size());
        item.builtinTexture = res.blobTexture();
        item.blend = BlendMode::ALPHA;
        item.depth = glm::dot(at - view.position, view.forward);
        add(item, Pass::SHADOW,
            MakeInstance(world, Color(0, 0, 0, b->opacity), Vec3(0), false, Vec4(0, 0, 1, 1)));
    }
}

}  // namespace engine
