// Particle systems to camera-facing quads: four vertices per live particle,
// written into one vertex array for the frame, one draw item per system.
#include <algorithm>
#include <cmath>

#include "engine/object/GameObject.h"
#include "engine/render/Overlay.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/RendererImpl.h"

namespace engine {

// Vertices are appended to particleVerts, which AddSun also fills, so each draw item records where
// its own run of quads begins. The vertex order within a run is also the drawing order inside that
// system.
void Renderer::Impl::GatherParticles(RenderStats& stats) {
    for (ParticleSystemRenderer* pr : RenderList<ParticleSystemRenderer>::All()) {
        if (pr->IsDestroyed() || !pr->visible) continue;
        ParticleSystem* ps = pr->system();
        // Skipping empty systems here means no draw item is queued with a count of zero.
        if (!ps || ps->particleCount() == 0 || !ps->isActiveAndEnabled()) continue;
        const Material* m = pr->material;
        if (m && m->shader == MaterialShader::HIDDEN) continue;
        Color tint = m ? m->color : Color::White();

        Mat4 toWorld = ps->SimulationToWorld();
        // In WORLD space the matrix is the identity, so the flag saves a matrix product per
        // particle.
        bool identity = ps->simulationSpace == SimulationSpace::WORLD;
        auto particles = ps->particles();
        size_t n = particles.size();
        // Far to near when asked, else in the order they were born.
        particleOrder.clear();
        if (pr->sortByDistance) {
            for (size_t i = 0; i < n; ++i) {
                // The sort key is depth along the view direction, not straight-line distance, and
                // the index travels with it so the particles themselves stay in place.
                Vec3 wp = identity ? particles[i].position : Vec3(toWorld * Vec4(particles[i].position, 1.f));
                particleOrder.push_back(
                    {glm::dot(wp - view.position, view.forward), static_cast<uint32_t>(i)});
            }
            std::sort(particleOrder.begin(), particleOrder.end(),
                      [](const auto& a, const auto& b) { return a.first > b.first; });
        }

        // Must be read before this system's vertices are pushed: with 12 vertices already present,
        // its first quad is number 3.
        auto firstQuad = static_cast<uint32_t>(particleVerts.size() / 4);
        for (size_t k = 0; k < n; ++k) {
            const Particle& p = particles[pr->sortByDistance ? particleOrder[k].second : k];
            Vec3 wp = identity ? p.position : Vec3(toWorld * Vec4(p.position, 1.f));
            float h = 0.5f * ps->GetCurrentSize(p);
            Color c = ps->GetCurrentColor(p);
            uint32_t rgba = PackColor(c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a);
            Vec4 uv = ps->GetFrameRect(p);
            // Positive rotation turns the quad clockwise on screen.
            float a = p.rotation * math::DEG2RAD;
            float ca = std::cos(a), sa = std::sin(a);
            // Since h is half the size, the quad's edge equals the full size. At 90 degrees, right
            // becomes -view.up and up becomes view.right, so the image's top points to the
            // screen's right.
            Vec3 right = (view.right * ca - view.up * sa) * h;
            Vec3 up = (view.right * sa + view.up * ca) * h;
            // Corners run top left, top right, bottom right, bottom left, and the texture
            // coordinates below follow the same order with the smaller v at the top.
            Vec3 corners[4] = {wp - right + up, wp + right + up, wp + right - up, wp - right - up};
            float us[4] = {uv.x, uv.z, uv.z, uv.x}, vs[4] = {uv.y, uv.y, uv.w, uv.w};
            for (int i = 0; i < 4; ++i)
                particleVerts.push_back({{corners[i].x, corners[i].y, corners[i].z}, {us[i], vs[i]}, rgba});
        }
        stats.particles += static_cast<int>(n);

        DrawItem item;
        item.image = m ? m->mainTexture : nullptr;  // none: the soft dot, worked out in the shader
        item.blend = m && m->blend == BlendMode::ADDITIVE ? BlendMode::ADDITIVE : BlendMode::ALPHA;
        item.doubleSided = true;
        item.sortingOrder = pr->sortingOrder;
        // One depth stands for the whole system, taken from its object's position even when WORLD
        // particles have drifted away from it.
        item.depth = glm::dot(ps->transform().position() - view.position, view.forward);
        item.index = firstQuad;
        item.count = static_cast<uint32_t>(n);
        item.softness = m ? m->softParticles : 0.f;
        item.order = gatherOrder++;
        transparent.push_back(item);
    }
}

// Adds the sun as a single additive quad in the same vertex array and list as the particles.
void Renderer::Impl::AddSun(const Material& sky) {
    const SkyParams& s = sky.sky;
    if (s.sunSize <= 0) return;
    Vec3 dir = SunDirection(s);
    // A dot product below -0.5 means the sun is more than 120 degrees away from the view
    // direction.
    if (glm::dot(dir, view.forward) < -0.5f) return;  // well behind the camera
    // The quad is parallel to the view plane, so staying at 90% of the far distance keeps every
    // corner in front of the far plane.
    float dist = view.farPlane * 0.9f;
    // The size is one minus the cosine of the angular radius: 0.5 gives acos(0.5), or 60 degrees.
    // The clamp keeps acos in its domain, and the cap of 1.2 radians below keeps the tangent from
    // blowing up near 90 degrees.
    float radius = std::acos(glm::clamp(1.f - s.sunSize, -1.f, 1.f));
    // The dot fades out towards its edge: a larger quad keeps the bright core the disc's size.
    float h = dist * std::tan(std::min(radius, 1.2f)) * 1.6f;
    Vec3 c = view.position + dir * dist;
    Vec3 r = view.right * h, u = view.up * h;
    uint32_t rgba = PackColor(s.sunColor.r, s.sunColor.g, s.sunColor.b, 1.f);
    auto firstQuad = static_cast<uint32_t>(particleVerts.size() / 4);
    Vec3 corners[4] = {c - r + u, c + r + u, c + r - u, c - r - u};
    float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i)
        particleVerts.push_back({{corners[i].x, corners[i].y, corners[i].z}, {us[i], vs[i]}, rgba});
    DrawItem item;
    item.blend = BlendMode::ADDITIVE;
    item.doubleSided = true;
    item.sortingOrder = -1000000;  // before every other transparent thing
    item.depth = dist;
    item.index = firstQuad;
    item.count = 1;
    item.order = gatherOrder++;
    transparent.push_back(item);
}

}  // namespace engine
