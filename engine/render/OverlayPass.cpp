/*
 * Draws the UI's overlay list from one vertex buffer and one index buffer, each batch being a
 * range of the indices. Create sets up the buffers and their layout, and Draw does nothing until
 * that has happened. Draw uploads the list only when it is another list or has another version,
 * and measures its area at the same time for the stats. It then walks the batches in order,
 * choosing program, scissor and texture for each. Release and Forget both return the object to its
 * empty state, so Create can follow.
 */
#include "engine/render/OverlayPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/GpuResources.h"
#include "engine/render/Overlay.h"
#include "engine/render/RendererImpl.h"
#include "engine/render/gl/Program.h"

namespace engine {

namespace {
// The result indexes the caller's programs array, area_ and stats.overlayPixels alike, so all of
// them must keep the order plain, textured, distance field.
int ProgramFor(const OverlayBatch& b) {
    return !b.texture ? 0 : b.distanceField ? 2 : 1;
}

// What each program covers, for the stats: the sum of the batches' triangle areas.
void MeasureArea(const OverlayList& list, double area[3]) {
    area[0] = area[1] = area[2] = 0;
    const size_t indexCount = list.indices.size(), vertexCount = list.vertices.size();
    for (const OverlayBatch& b : list.batches) {
        double sum = 0;
        // Widened before adding, so a large firstIndex plus indexCount cannot wrap round in 32
        // bits; the end is then cut to the indices that exist.
        size_t end = std::min<size_t>(static_cast<size_t>(b.firstIndex) + b.indexCount, indexCount);
        for (size_t i = b.firstIndex; i + 3 <= end; i += 3) {
            uint32_t ia = list.indices[i], ib = list.indices[i + 1], ic = list.indices[i + 2];
            if (ia >= vertexCount || ib >= vertexCount || ic >= vertexCount) continue;
            Vec2 p = list.vertices[ia].position, q = list.vertices[ib].position,
                 r = list.vertices[ic].position;
            // Half the absolute cross product of two edges, so either winding counts as positive.
            // Corners (0,0), (10,0), (0,4) give 40 * 0.5 = 20.
            sum +=
                std::fabs(static_cast<double>((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x))) * 0.5;
        }
        area[ProgramFor(b)] += sum;
    }
}
}  // namespace

void OverlayPass::Create() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(gl::ATTR_POSITION);
    glVertexAttribPointer(gl::ATTR_POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(gl::ATTR_UV);
    glVertexAttribPointer(gl::ATTR_UV, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(gl::ATTR_COLOR);
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    glVertexAttribPointer(gl::ATTR_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(OverlayVertex),
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, color)));
    // The index buffer binding is stored in the vertex array object, so it is made while vao_ is
    // bound and comes back with it in Draw. The GL_ARRAY_BUFFER binding is not stored there, which
    // is why Draw binds vbo_ itself before uploading.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBindVertexArray(0);
}

void OverlayPass::Release() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    Forget();
}

// Makes no GL call, unlike Release, so it needs no live context. Clearing uploaded_ makes the next
// Draw upload again, and the zero sizes make it allocate storage anew.
void OverlayPass::Forget() {
    vao_ = vbo_ = ibo_ = 0;
    vboBytes_ = iboBytes_ = 0;
    uploaded_ = nullptr;
}

void OverlayPass::Draw(const OverlayList& list, const gl::Program* const programs[3], GpuResources& res,
                       GlCache& cache, int screenW, int screenH, int drawableW, int drawableH,
                       RenderStats& stats) {
    if (list.batches.empty() || list.indices.empty() || !vao_) return;
    // Must come before the upload: GL_ELEMENT_ARRAY_BUFFER below means the index buffer of the
    // bound vertex array.
    cache.BindVao(vao_);
    // Only when the UI changed something: most frames re-upload nothing.
    if (&list != uploaded_ || list.version != uploadedVersion_) {
        size_t vb = list.vertices.size() * sizeof(OverlayVertex), ib = list.indices.size() * sizeof(uint32_t);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        // vboBytes_ is the allocated size, not the size in use. After 1000 bytes, a list of 600 is
        // written into the same storage and the size stays 1000.
        if (vb > vboBytes_) {
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vb), list.vertices.data(), GL_DYNAMIC_DRAW);
            vboBytes_ = vb;
        } else {
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vb), list.vertices.data());
        }
        if (ib > iboBytes_) {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ib), list.indices.data(),
                         GL_DYNAMIC_DRAW);
            iboBytes_ = ib;
        } else {
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ib), list.indices.data());
        }
        uploaded_ = &list;
        uploadedVersion_ = list.version;
        MeasureArea(list, area_);
    }
    // Uniforms belong to a program, so each program used gets the screen size once per Draw.
    bool screenSet[3] = {false, false, false};
    cache.Depth(false, false);
    cache.Cull(false);
    cache.Blend(BlendMode::ALPHA);
    const float sx = static_cast<float>(drawableW) / static_cast<float>(screenW);
    const float sy = static_cast<float>(drawableH) / static_cast<float>(screenH);
    // The cached area is in Screen pixels, so both scales apply: an area of 20 at sx = sy = 2 adds
    // 80.
    for (int k = 0; k < 3; ++k) stats.overlayPixels[k] += area_[k] * sx * sy;
    const size_t indexCount = list.indices.size();
    bool scissor = false;
    for (const OverlayBatch& b : list.batches) {
        // Skipping a start past the end also keeps the subtraction below from wrapping. With 100
        // indices, a batch at 90 asking for 30 draws 10.
        if (b.indexCount == 0 || b.firstIndex >= indexCount) continue;
        uint32_t count = static_cast<uint32_t>(std::min<size_t>(b.indexCount, indexCount - b.firstIndex));
        // A width of 0 still clips, and then nothing of the batch shows.
        bool clip = b.clipW >= 0;
        if (clip != scissor) {
            if (clip)
                glEnable(GL_SCISSOR_TEST);
            else
                glDisable(GL_SCISSOR_TEST);
            scissor = clip;
        }
        if (clip) {
            // Window pixels, top left origin, to GL's bottom left.
            auto x = static_cast<GLint>(b.clipX * sx), w = static_cast<GLsizei>(b.clipW * sx);
            auto h = static_cast<GLsizei>(b.clipH * sy);
            // GL wants the rectangle's bottom edge, measured upwards. At a height of 600 and sy =
            // 1, clipY 10 and clipH 50 give 600 - 60 = 540.
            auto y = static_cast<GLint>(static_cast<float>(drawableH) - (b.clipY + b.clipH) * sy);
            // glScissor rejects negative sizes with an error and would keep the previous
            // rectangle.
            glScissor(x, y, w > 0 ? w : 0, h > 0 ? h : 0);
        }
        // Plain colours need no texture fetch, the costliest step of a software rasteriser.
        int kind = ProgramFor(b);
        const gl::Program& program = *programs[kind];
        if (!program.id()) continue;
        cache.UseProgram(program.id());
        if (!screenSet[kind]) {
            glUniform2f(program.u().screen, static_cast<float>(screenW), static_cast<float>(screenH));
            screenSet[kind] = true;
        }
        if (b.texture) cache.BindTexture(res.Texture(b.texture), res.sampler(false));
        // With an index buffer bound, the last argument is a byte offset into it: firstIndex 6 is
        // byte 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<size_t>(b.firstIndex) * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(count / 3);
    }
    // Scissor state outlives this call and would cut later draws and clears as well.
    if (scissor) glDisable(GL_SCISSOR_TEST);
}

}  // namespace engine
