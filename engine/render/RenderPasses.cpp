// From draw items to draw calls: batching, then the mesh, sky and transparent passes.
#include <algorithm>
#include <cstring>
#include <span>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/RendererImpl.h"

namespace engine {

namespace {
// Opaque items sort by everything that breaks a batch, then near to far.
bool OpaqueBefore(const DrawItem& a, const DrawItem& b) {
    if (a.mesh != b.mesh) return a.mesh < b.mesh;
    if (a.firstIndex != b.firstIndex) return a.firstIndex < b.firstIndex;
    if (a.image != b.image) return a.image < b.image;
    if (a.builtinTexture != b.builtinTexture) return a.builtinTexture < b.builtinTexture;
    if (a.repeat != b.repeat) return a.repeat < b.repeat;
    if (a.nearest != b.nearest) return a.nearest < b.nearest;
    if (a.doubleSided != b.doubleSided) return a.doubleSided < b.doubleSided;
    if (a.depth != b.depth) return a.depth < b.depth;
    return a.order < b.order;
}

// Transparent items: by sorting order, then far to near.
bool TransparentBefore(const DrawItem& a, const DrawItem& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.order < b.order;
}
}  // namespace

namespace {
constexpr int MERGE_MAX_VERTICES = 256;

// Particle runs have no mesh, and their `index` counts quads, not instances.
bool Mergeable(const DrawItem& it, const std::vector<InstanceData>& raw) {
    return it.mesh && !it.image && !it.builtinTexture && it.softness == 0 && raw[it.index].emission[3] == 0 &&
           it.mesh->vertexCount() <= MERGE_MAX_VERTICES;
}

// Same look when drawn: state, colour and emission (the matrix is baked in).
bool MergesWith(const DrawItem& a, const InstanceData& ia, const DrawItem& b, const InstanceData& ib) {
    return a.blend == b.blend && a.doubleSided == b.doubleSided && a.sortingOrder == b.sortingOrder &&
           std::equal(ia.color, ia.color + 4, ib.color) &&
           std::equal(ia.emission, ia.emission + 4, ib.emission);
}
}  // namespace

void Renderer::Impl::MergeSmallMeshes(std::vector<DrawItem>& items) {
    size_t used = 0;  // merged meshes handed out this frame
    size_t out = 0;
    for (size_t i = 0; i < items.size();) {
        const DrawItem& first = items[i];
        size_t end = i + 1;
        bool differentMeshes = false;
        if (Mergeable(first, raw)) {
            while (end < items.size() && Mergeable(items[end], raw) &&
                   MergesWith(first, raw[first.index], items[end], raw[items[end].index])) {
                differentMeshes = differentMeshes || !items[end].SameState(first);
                ++end;
            }
        }
        if (end - i < 2 || !differentMeshes) {
            // Nothing to gain (instancing draws one mesh many times already).
            for (size_t k = i; k < end; ++k) items[out++] = items[k];
            i = end;
            continue;
        }
        mergeVertices.clear();
        mergeIndices.clear();
        for (size_t k = i; k < end; ++k) {
            const DrawItem& it = items[k];
            Mat4 model = glm::make_mat4(raw[it.index].model);
            auto base = static_cast<uint32_t>(mergeVertices.size());
            for (const Vec3& v : it.mesh->vertices()) mergeVertices.push_back(Vec3(model * Vec4(v, 1.f)));
            const auto& idx = it.mesh->indices();
            for (uint32_t n = 0; n < it.indexCount; ++n)
                mergeIndices.push_back(base + idx[it.firstIndex + n]);
        }
        if (used == mergedMeshes.size()) mergedMeshes.push_back(std::make_unique<Mesh>("Merged"));
        Mesh& m = *mergedMeshes[used++];
        m.Clear();
        m.SetVertices(mergeVertices);
        m.SetTriangles(std::span<const uint32_t>(mergeIndices));
        InstanceData inst = raw[first.index];
        Mat4 identity(1.f);
        std::memcpy(inst.model, &identity[0][0], sizeof inst.model);
        DrawItem merged = first;
        merged.mesh = &m;
        merged.firstIndex = 0;
        merged.indexCount = static_cast<uint32_t>(mergeIndices.size());
        merged.index = static_cast<uint32_t>(raw.size());
        raw.push_back(inst);
        items[out++] = merged;
        i = end;
    }
    items.resize(out);
}

void Renderer::Impl::BuildBatches() {
    ordered.clear();
    auto batch = [this](std::vector<DrawItem>& items, std::vector<Batch>& out) {
        out.clear();
        for (const DrawItem& it : items) {
            if (!it.mesh) {  // particles: one run each, no instances
                out.push_back({&it, 0, 0, it.count, it.depth});
                continue;
            }
            // A wide item (the ground) is a batch of its own: in one with small things near the
            // camera it would be drawn first, under everything standing on it.
            if (out.empty() || !out.back().item->mesh || !out.back().item->SameState(it) || it.wide ||
                out.back().item->wide)
                out.push_back({&it, static_cast<uint32_t>(ordered.size()), 0, 0, it.depth});
            ordered.push_back(raw[it.index]);
            ++out.back().instances;
        }
    };
    std::sort(opaque.begin(), opaque.end(), OpaqueBefore);
    batch(opaque, opaqueBatches);
    // Whole batches near to far (each batch's nearest item first), so the depth
    // test rejects as much as it can; the wide items (the ground, what everything
    // stands on) after the rest, so only what shows of them is shaded.
    std::sort(opaqueBatches.begin(), opaqueBatches.end(), [](const Batch& a, const Batch& b) {
        if (a.item->wide != b.item->wide) return b.item->wide;
        return a.depth < b.depth;
    });
    std::sort(shadows.begin(), shadows.end(), OpaqueBefore);
    batch(shadows, shadowBatches);
    std::sort(transparent.begin(), transparent.end(), TransparentBefore);
    MergeSmallMeshes(transparent);
    batch(transparent, transparentBatches);
}

void Renderer::Impl::SetFrameUniforms() {
    frameUniformsSet = true;
    for (gl::ProgramKind k : {gl::ProgramKind::MESH, gl::ProgramKind::MESH_TEXTURED,
                              gl::ProgramKind::PARTICLE, gl::ProgramKind::PARTICLE_TEXTURED})
        if (built[static_cast<size_t>(k)]) SetFrameUniforms(k);
}

void Renderer::Impl::SetFrameUniforms(gl::ProgramKind k) {
    gl::Program& p = programs[static_cast<size_t>(k)];
    if (!p.id()) return;
    switch (k) {
        case gl::ProgramKind::MESH:
        case gl::ProgramKind::MESH_TEXTURED:
            gl.UseProgram(p.id());
            glUniformMatrix4fv(p.u().viewProj, 1, GL_FALSE, &view.viewProj[0][0]);
            glUniform3fv(p.u().lightDir, 1, &light.direction.x);
            glUniform3fv(p.u().lightColor, 1, &light.color.x);
            glUniform3fv(p.u().ambient, 1, &light.ambient.x);
            return;
        case gl::ProgramKind::PARTICLE:
        case gl::ProgramKind::PARTICLE_TEXTURED:
            gl.UseProgram(p.id());
            glUniformMatrix4fv(p.u().viewProj, 1, GL_FALSE, &view.viewProj[0][0]);
            glUniform2f(p.u().clip, view.nearPlane, view.farPlane);
            glUniform2f(p.u().depthRange, depthPlan.nearDepth(),
                        2.f / (depthPlan.farDepth() - depthPlan.nearDepth()));
            glUniform2f(p.u().targetSize, static_cast<float>(view.width), static_cast<float>(view.height));
            glUniform1f(p.u().softness, 0.f);
            return;
        default:
            return;
    }
}

namespace {
bool Textured(const DrawItem& it) {
    return it.image || it.builtinTexture;
}

void DrawMeshBatch(Renderer::Impl& d, const Batch& b, RenderStats& stats) {
    const DrawItem& it = *b.item;
    const gl::Program& p = d.program(Textured(it) ? gl::ProgramKind::MESH_TEXTURED : gl::ProgramKind::MESH);
    if (!p.id()) return;
    d.gl.UseProgram(p.id());
    d.gl.Blend(it.blend);
    d.gl.Cull(!it.doubleSided);
    if (Textured(it)) {
        GLuint tex = it.builtinTexture ? it.builtinTexture : d.res.Texture(it.image);
        d.gl.BindTexture(tex, d.res.sampler(it.repeat, it.nearest));
    }
    if (!d.res.Prepare(*it.mesh)) return;
    d.gl.vao = it.mesh->gpu().vao;  // Prepare bound it
    d.res.BindInstances(b.firstInstance);
    glDrawElementsInstanced(
        GL_TRIANGLES, static_cast<GLsizei>(it.indexCount), GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<size_t>(it.firstIndex) * sizeof(uint32_t)),
        static_cast<GLsizei>(b.instances));
    ++stats.drawCalls;
    stats.instances += static_cast<int>(b.instances);
    stats.triangles += static_cast<int>(it.indexCount / 3 * b.instances);
}
}  // namespace

void Renderer::Impl::DrawMeshBatches(const std::vector<Batch>& batches, Pass pass, RenderStats& stats) {
    if (batches.empty()) return;
    gl.Depth(true, pass == Pass::OPAQUE);
    if (pass == Pass::SHADOW) {
        // Shadows lie on the ground: pull them forward instead of fighting it.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.f, -2.f);
    }
    for (const Batch& b : batches) DrawMeshBatch(*this, b, stats);
    if (pass == Pass::SHADOW) glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::Impl::DrawTransparent(RenderStats& stats) {
    if (transparentBatches.empty()) return;
    gl.Depth(true, false);
    float softness[2] = {0.f, 0.f};  // per particle program, as last set
    for (const Batch& b : transparentBatches) {
        const DrawItem& it = *b.item;
        if (it.mesh) {
            DrawMeshBatch(*this, b, stats);
            continue;
        }
        if (b.quads == 0) continue;
        bool textured = it.image != nullptr;
        gl::Program& part =
            program(textured ? gl::ProgramKind::PARTICLE_TEXTURED : gl::ProgramKind::PARTICLE);
        if (!part.id()) continue;
        gl.UseProgram(part.id());
        float soft = depthTextureReady ? it.softness : 0.f;
        if (soft != softness[textured]) {
            glUniform1f(part.u().softness, soft);
            softness[textured] = soft;
            if (soft > 0) {
                glActiveTexture(GL_TEXTURE1);
                glBindTexture(GL_TEXTURE_2D, depthCopy.depthTexture());
                glBindSampler(1, 0);
                glActiveTexture(GL_TEXTURE0);
            }
        }
        gl.Blend(it.blend);
        gl.Cull(false);
        if (textured) gl.BindTexture(res.Texture(it.image), res.sampler(false));
        gl.vao = res.ParticleVao(it.index + b.quads);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(it.index) * 6 * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(b.quads * 2);
    }
}

bool Renderer::Impl::DrawSky(const Material& sky, uint64_t cells, RenderStats& stats) {
    gl::Program& p = program(gl::ProgramKind::SKY);
    if (!p.id()) return false;
    gl.UseProgram(p.id());
    // Only where the far plane still shows; writing the far plane's depth there when
    // the next frame keeps this one's depth (DepthPlan).
    gl.Depth(true, depthPlan.alternate);
    gl.Blend(BlendMode::OPAQUE);
    gl.Cull(false);
    gl.BindVao(res.skyVao());
    const SkyParams& s = sky.sky;
    Vec3 sun = SunDirection(s);
    auto rgb = [](const Color& c) { return Vec3(c.r, c.g, c.b); };
    Vec3 top = rgb(s.top), horizon = rgb(s.horizon), bottom = rgb(s.bottom), sunColor = rgb(s.sunColor);
    const gl::ProgramUniforms& u = p.u();
    glUniformMatrix4fv(u.invViewProj, 1, GL_FALSE, &view.invViewProj[0][0]);
    glUniform3fv(u.top, 1, &top.x);
    glUniform3fv(u.horizon, 1, &horizon.x);
    glUniform3fv(u.bottom, 1, &bottom.x);
    glUniform2f(u.exponents, std::max(s.topExponent, 1e-3f), std::max(s.bottomExponent, 1e-3f));
    glUniform3fv(u.sunDir, 1, &sun.x);
    glUniform3fv(u.sunColor, 1, &sunColor.x);
    glUniform3f(u.sunShape, std::max(s.sunSize, 0.f), std::max(s.sunGlow, 1.f),
                std::max(s.sunGlowStrength, 0.f));
    // One draw per run of neighbouring cells (the indices run cell by cell).
    constexpr int CELLS = SKY_CELL_COLUMNS * SKY_CELL_ROWS;
    for (int first = 0; first < CELLS;) {
        if (!(cells >> first & 1)) {
            ++first;
            continue;
        }
        int end = first + 1;
        while (end < CELLS && (cells >> end & 1)) ++end;
        glDrawElements(GL_TRIANGLES, (end - first) * GpuResources::SKY_CELL_INDICES, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(first) *
                                                     GpuResources::SKY_CELL_INDICES * sizeof(uint32_t)));
        ++stats.drawCalls;
        first = end;
    }
    return true;
}

void Renderer::Impl::ScaleUp(int rw, int rh, int dw, int dh, RenderStats& stats) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, dw, dh);
    bool exact = rw == dw && rh == dh;
    // Drawn as one textured triangle taking the nearest pixel: as crisp as the
    // full-size frame (at 75 % every third pixel shows twice, which nobody sees at
    // a phone's density), where a linear filter softens every edge, and on a
    // software rasteriser a filtered fetch costs about three times a nearest one
    // over the whole window. The same-size copy (a depth texture) stays a blit.
    // Into a window without alpha the target goes as it is. Into a window without
    // depth (Renderer::windowNeedsDepth) llvmpipe copies on a fast path, and there
    // a copy that sets the alpha comes out with red and blue swapped in most tiles.
    const gl::Program* p =
        exact ? nullptr : &program(windowAlpha ? gl::ProgramKind::SCALE_UP : gl::ProgramKind::SCALE_UP_COPY);
    if (!p || !p->id() || p->flat()) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget.framebuffer());
        glBlitFramebuffer(0, 0, rw, rh, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        ++stats.drawCalls;
        return;
    }
    gl.UseProgram(p->id());
    gl.Depth(false, false);
    gl.Blend(BlendMode::OPAQUE);
    gl.Cull(false);
    gl.BindTexture(sceneTarget.colorTexture(), 0);
    if (sceneTarget.colorTexture() != nearestTexture) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        nearestTexture = sceneTarget.colorTexture();
    }
    gl.BindVao(res.skyVao());  // any vertex array: the triangle is made from vertex numbers
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

}  // namespace engine
