#include "engine/render/GpuResources.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/render/GpuGarbage.h"
#include "engine/render/Image.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/ShaderSources.h"

namespace engine {

namespace {
// Textures unused this many frames are deleted (and uploaded again if needed).
constexpr uint64_t TEXTURE_IDLE_FRAMES = 600;

struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

// A white disc fading out to the edge: `power` shapes the fall-off.
std::vector<uint8_t> RadialImage(int size, float power) {
    std::vector<uint8_t> px(static_cast<size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.f - 1.f;
            float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.f - 1.f;
            float r = std::min(std::sqrt(dx * dx + dy * dy), 1.f);
            float a = std::pow(1.f - r * r * (3.f - 2.f * r), power);
            uint8_t* p = &px[static_cast<size_t>((y * size + x) * 4)];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(a * 255.f));
        }
    }
    return px;
}

void InstanceAttribute(GLuint index, size_t offset) {
    glVertexAttribPointer(index, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(offset));
}
}  // namespace

GLuint GpuResources::MakeTexture(int w, int h, const uint8_t* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Filtering and wrapping come from the sampler objects; these keep the texture
    // complete for drivers that look at texture state anyway.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return t;
}

void GpuResources::Create() {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, white);
    auto blob = RadialImage(64, 1.2f);
    blob_ = MakeTexture(64, 64, blob.data());
    for (int repeat = 0; repeat < 2; ++repeat)
        for (int nearest = 0; nearest < 2; ++nearest) {
            GLuint& s = samplers_[repeat][nearest];
            glGenSamplers(1, &s);
            GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE, filter = nearest ? GL_NEAREST : GL_LINEAR;
            glSamplerParameteri(s, GL_TEXTURE_MIN_FILTER, filter);
            glSamplerParameteri(s, GL_TEXTURE_MAG_FILTER, filter);
            glSamplerParameteri(s, GL_TEXTURE_WRAP_S, wrap);
            glSamplerParameteri(s, GL_TEXTURE_WRAP_T, wrap);
        }
    glGenBuffers(1, &instanceVbo_);
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glGenBuffers(1, &particleIbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glEnableVertexAttribArray(gl::ATTR_POSITION);
    glVertexAttribPointer(gl::ATTR_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, position)));
    glEnableVertexAttribArray(gl::ATTR_UV);
    glVertexAttribPointer(gl::ATTR_UV, 2, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex),
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, uv)));
    glEnableVertexAttribArray(gl::ATTR_COLOR);
    glVertexAttribPointer(gl::ATTR_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleVertex),
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, color)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo_);
    CreateSkyGrid();
    glBindVertexArray(0);
}

void GpuResources::CreateSkyGrid() {
    // Cells of 1/16 of the width and 1/32 of the height: fine enough for the glow's gradient.
    constexpr int COLS = SKY_CELL_COLUMNS * SKY_GRID_PER_CELL_X, ROWS = SKY_CELL_ROWS * SKY_GRID_PER_CELL_Y;
    std::vector<float> v;
    for (int j = 0; j <= ROWS; ++j)
        for (int i = 0; i <= COLS; ++i) {
            v.push_back(static_cast<float>(i) / COLS * 2.f - 1.f);
            v.push_back(static_cast<float>(j) / ROWS * 2.f - 1.f);
        }
    std::vector<uint32_t> idx;
    for (int cr = 0; cr < SKY_CELL_ROWS; ++cr)
        for (int cc = 0; cc < SKY_CELL_COLUMNS; ++cc)
            for (int j = cr * SKY_GRID_PER_CELL_Y; j < (cr + 1) * SKY_GRID_PER_CELL_Y; ++j)
                for (int i = cc * SKY_GRID_PER_CELL_X; i < (cc + 1) * SKY_GRID_PER_CELL_X; ++i) {
                    auto a = static_cast<uint32_t>(j * (COLS + 1) + i), b = a + 1, c = a + COLS + 1,
                         d = c + 1;
                    idx.insert(idx.end(), {a, b, d, a, d, c});
                }
    glGenVertexArrays(1, &skyVao_);
    glGenBuffers(1, &skyVbo_);
    glGenBuffers(1, &skyIbo_);
    glBindVertexArray(skyVao_);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(float)), v.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(gl::ATTR_POSITION);
    glVertexAttribPointer(gl::ATTR_POSITION, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, skyIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(),
                 GL_STATIC_DRAW);
}

void GpuResources::Release() {
    for (auto& [id, t] : textures_) glDeleteTextures(1, &t.name);
    for (GLuint t : {white_, blob_})
        if (t) glDeleteTextures(1, &t);
    for (auto& row : samplers_)
        for (GLuint s : row)
            if (s) glDeleteSamplers(1, &s);
    for (GLuint b : {instanceVbo_, particleVbo_, particleIbo_, skyVbo_, skyIbo_})
        if (b) glDeleteBuffers(1, &b);
    for (GLuint v : {particleVao_, skyVao_})
        if (v) glDeleteVertexArrays(1, &v);
    Forget();
}

void GpuResources::Forget() {
    textures_.clear();
    white_ = blob_ = 0;
    for (auto& row : samplers_) row[0] = row[1] = 0;
    instanceVbo_ = particleVao_ = particleVbo_ = particleIbo_ = 0;
    skyVao_ = skyVbo_ = skyIbo_ = 0;
    instanceBytes_ = particleBytes_ = particleQuads_ = 0;
}

GLuint GpuResources::Texture(const Image* img) {
    if (!img || img->width() <= 0 || img->height() <= 0) return white_;
    TextureEntry& e = textures_[img->id()];
    e.lastUsed = frame_;
    if (e.name && e.version == img->version()) return e.name;
    if (!e.name) {
        e.name = MakeTexture(img->width(), img->height(), img->data());
    } else {
        glBindTexture(GL_TEXTURE_2D, e.name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width(), img->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     img->data());
    }
    e.version = img->version();
    img->DropPixels();  // the GL copy is enough; a file-backed image reads again if needed
    return e.name;
}

void GpuResources::Sweep(uint64_t frame) {
    frame_ = frame;
    if (frame % 120 != 0) return;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame - it->second.lastUsed > TEXTURE_IDLE_FRAMES) {
            glDeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

bool GpuResources::Prepare(const Mesh& mesh) {
    MeshGpu& g = mesh.gpu();
    if (g.vao && g.generation != gpu::Generation()) g = MeshGpu{};  // from a lost context
    if (mesh.vertexCount() == 0 || mesh.indices().empty()) return false;
    if (!g.vao) {
        g.generation = gpu::Generation();
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glEnableVertexAttribArray(gl::ATTR_POSITION);
        glVertexAttribPointer(gl::ATTR_POSITION, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(gl::ATTR_NORMAL);
        glVertexAttribPointer(gl::ATTR_NORMAL, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(gl::ATTR_UV);
        glVertexAttribPointer(gl::ATTR_UV, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        for (GLuint a = gl::ATTR_MODEL0; a <= gl::ATTR_INSTANCE_UV; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    } else {
        glBindVertexArray(g.vao);
    }
    if (g.uploadedVersion == mesh.version()) return true;

    const auto& p = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uvs();
    size_t vbytes = p.size() * sizeof(MeshVertex);
    staging_.resize(vbytes);
    auto* out = reinterpret_cast<MeshVertex*>(staging_.data());
    for (size_t i = 0; i < p.size(); ++i) {
        Vec3 nn = i < n.size() ? n[i] : Vec3(0, 1, 0);
        Vec2 tt = i < uv.size() ? uv[i] : Vec2(0);
        out[i] = {{p[i].x, p[i].y, p[i].z}, {nn.x, nn.y, nn.z}, {tt.x, tt.y}};
    }
    // The same GL buffers every time; a mesh rebuilt every frame (a vision cone)
    // gets fresh storage behind them, so the driver need not wait for the frame
    // still drawing the old contents (a software rasteriser would stall on it).
    GLenum usage = g.uploadedVersion ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbytes), staging_.data(), usage);
    g.vboBytes = vbytes;
    size_t ibytes = mesh.indices().size() * sizeof(uint32_t);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibytes), mesh.indices().data(), usage);
    g.iboBytes = ibytes;
    g.uploadedVersion = mesh.version();
    return true;
}

void GpuResources::BindInstances(size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    size_t base = first * sizeof(InstanceData);
    for (GLuint c = 0; c < 4; ++c)
        InstanceAttribute(gl::ATTR_MODEL0 + c, base + offsetof(InstanceData, model) + c * 4 * sizeof(float));
    InstanceAttribute(gl::ATTR_INSTANCE_COLOR, base + offsetof(InstanceData, color));
    InstanceAttribute(gl::ATTR_INSTANCE_EMISSION, base + offsetof(InstanceData, emission));
    InstanceAttribute(gl::ATTR_INSTANCE_UV, base + offsetof(InstanceData, uvRect));
}

void GpuResources::Stream(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // A fresh store every frame: the driver need not wait for last frame's draws.
    if (bytes > capacity) capacity = std::max(bytes, capacity + capacity / 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

void GpuResources::UploadInstances(const std::vector<InstanceData>& data) {
    if (data.empty()) return;
    Stream(instanceVbo_, instanceBytes_, data.data(), data.size() * sizeof(InstanceData));
}

void GpuResources::UploadParticles(const std::vector<ParticleVertex>& vertices) {
    if (vertices.empty()) return;
    Stream(particleVbo_, particleBytes_, vertices.data(), vertices.size() * sizeof(ParticleVertex));
}

GLuint GpuResources::ParticleVao(size_t quads) {
    glBindVertexArray(particleVao_);
    if (quads > particleQuads_) {
        size_t n = std::max<size_t>(quads, 1024);
        quadIndices_.resize(n * 6);
        for (size_t q = 0; q < n; ++q) {
            auto b = static_cast<uint32_t>(q * 4);
            uint32_t* i = &quadIndices_[q * 6];
            i[0] = b, i[1] = b + 1, i[2] = b + 2, i[3] = b, i[4] = b + 2, i[5] = b + 3;
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, particleIbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quadIndices_.size() * sizeof(uint32_t)),
                     quadIndices_.data(), GL_STATIC_DRAW);
        particleQuads_ = n;
    }
    return particleVao_;
}

}  // namespace engine
