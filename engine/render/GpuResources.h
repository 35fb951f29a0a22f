#pragma once
// The renderer's GL objects: textures uploaded from Images (keyed by image id,
// re-uploaded when the image's version changes, dropped after a while unused),
// mesh buffers, the streaming buffers for instances, particles and the overlay,
// and the built-in textures. Internal to the renderer.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/Gl.h"

namespace engine {

class Image;
class Mesh;

// Per-instance data of the mesh program (matches the ATTR_MODEL0.. attributes).
struct InstanceData {
    float model[16];
    float color[4];
    float emission[4];  // rgb, w: lit
    float uvRect[4];    // offset xy, scale zw
};

// The cells of the screen the sky is drawn over, or left out of (see SkyCover.cpp).
inline constexpr int SKY_CELL_COLUMNS = 4, SKY_CELL_ROWS = 16;
static_assert(SKY_CELL_COLUMNS * SKY_CELL_ROWS <= 64, "one bit a cell");

struct ParticleVertex {
    float position[3];
    float uv[2];
    uint32_t color;  // RGBA8
};

class GpuResources {
public:
    void Create();   // context current
    void Release();  // deletes everything (context current)
    void Forget();   // context lost: names are gone, drop them without deleting

    // The texture for `img` (none: white), uploading when needed.
    GLuint Texture(const Image* img);
    GLuint whiteTexture() const { return white_; }
    GLuint blobTexture() const { return blob_; }
    GLuint sampler(bool repeat, bool nearest = false) const { return samplers_[repeat][nearest]; }

    // Makes the mesh's buffers current with its data; false when it has nothing to draw.
    bool Prepare(const Mesh& mesh);
    // Points the bound mesh VAO's instance attributes at instance `first` of the
    // instance buffer.
    void BindInstances(size_t first);
    // Uploads this frame's instances / particle vertices (the buffers grow as needed).
    void UploadInstances(const std::vector<InstanceData>& data);
    void UploadParticles(const std::vector<ParticleVertex>& vertices);
    // The particle VAO, with an index buffer covering at least `quads` quads.
    GLuint ParticleVao(size_t quads);
    // The sky's grid over the screen (positions in clip space). Its indices run
    // cell by cell (row 0 at the bottom, left to right), SKY_CELL_INDICES each, so
    // a run of neighbouring cells is one range.
    GLuint skyVao() const { return skyVao_; }
    static constexpr int SKY_GRID_PER_CELL_X = 4, SKY_GRID_PER_CELL_Y = 2;
    static constexpr int SKY_CELL_INDICES = SKY_GRID_PER_CELL_X * SKY_GRID_PER_CELL_Y * 6;

    // Frees textures no frame has used for a while (images that died, most likely).
    void Sweep(uint64_t frame);
    size_t textureCount() const { return textures_.size(); }

private:
    struct TextureEntry {
        GLuint name = 0;
        uint32_t version = 0;
        uint64_t lastUsed = 0;
    };
    GLuint MakeTexture(int w, int h, const uint8_t* rgba);
    void CreateSkyGrid();
    void Stream(GLuint buffer, size_t& capacity, const void* data, size_t bytes);

    std::unordered_map<uint64_t, TextureEntry> textures_;
    uint64_t frame_ = 0;
    GLuint white_ = 0, blob_ = 0;
    GLuint samplers_[2][2] = {};  // [repeat][nearest]
    GLuint instanceVbo_ = 0;
    size_t instanceBytes_ = 0;
    GLuint particleVao_ = 0, particleVbo_ = 0, particleIbo_ = 0;
    size_t particleBytes_ = 0, particleQuads_ = 0;
    GLuint skyVao_ = 0, skyVbo_ = 0, skyIbo_ = 0;
    std::vector<uint8_t> staging_;
    std::vector<uint32_t> quadIndices_;
};

}  // namespace engine
