#pragma once
// Signed distance fields from anti-aliased coverage bitmaps (glyphs), by an exact
// Euclidean distance transform in two separable passes; the coverage of edge
// pixels places the outline within its pixel. FreeType's own distance-field
// renderer is about fifty times slower, too slow to render glyphs on demand.
#include <cstdint>
#include <vector>

namespace engine {

// `coverage` is w x h (row stride `pitch`), 0..255. Writes (w + 2 pad) x (h + 2 pad)
// bytes into `out`: 128 on the outline, rising inside, falling outside, by 128 / pad per pixel.
void DistanceField(const uint8_t* coverage, int w, int h, int pitch, int pad, std::vector<uint8_t>& out);

}  // namespace engine
