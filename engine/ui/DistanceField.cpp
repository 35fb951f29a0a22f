#include "engine/ui/DistanceField.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float INF = 1e20f;

// One-dimensional squared distance transform of `f` (n samples, stride `stride`) in place.
void Transform1D(float* f, int n, int stride, std::vector<float>& d, std::vector<int>& v,
                 std::vector<float>& z) {
    d.resize(static_cast<size_t>(n));
    v.resize(static_cast<size_t>(n));
    z.resize(static_cast<size_t>(n) + 1);
    int k = 0;
    v[0] = 0;
    z[0] = -INF;
    z[1] = INF;
    for (int q = 1; q < n; ++q) {
        float fq = f[q * stride];
        float s;
        do {
            int r = v[static_cast<size_t>(k)];
            s = (fq + static_cast<float>(q) * q - f[r * stride] - static_cast<float>(r) * r) /
                (2.f * (q - r));
        } while (s <= z[static_cast<size_t>(k)] && --k >= 0);
        ++k;
        v[static_cast<size_t>(k)] = q;
        z[static_cast<size_t>(k)] = s;
        z[static_cast<size_t>(k) + 1] = INF;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[static_cast<size_t>(k) + 1] < static_cast<float>(q)) ++k;
        int r = v[static_cast<size_t>(k)];
        d[static_cast<size_t>(q)] = static_cast<float>(q - r) * (q - r) + f[r * stride];
    }
    for (int q = 0; q < n; ++q) f[q * stride] = d[static_cast<size_t>(q)];
}

void Transform2D(std::vector<float>& grid, int w, int h) {
    std::vector<float> d, z;
    std::vector<int> v;
    for (int x = 0; x < w; ++x) Transform1D(grid.data() + x, h, w, d, v, z);
    for (int y = 0; y < h; ++y) Transform1D(grid.data() + static_cast<size_t>(y) * w, w, 1, d, v, z);
}
}  // namespace

void DistanceField(const uint8_t* coverage, int w, int h, int pitch, int pad, std::vector<uint8_t>& out) {
    const int W = w + 2 * pad, H = h + 2 * pad;
    std::vector<float> outer(static_cast<size_t>(W) * H, INF), inner(static_cast<size_t>(W) * H, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a = coverage[y * pitch + x] / 255.f;
            size_t i = static_cast<size_t>(y + pad) * W + (x + pad);
            if (a >= 1) {
                outer[i] = 0;
                inner[i] = INF;
            } else if (a > 0) {
                // An edge pixel: the outline lies (0.5 - coverage) of a pixel from its centre.
                float e = 0.5f - a;
                outer[i] = e > 0 ? e * e : 0;
                inner[i] = e < 0 ? e * e : 0;
            }
        }
    Transform2D(outer, W, H);
    Transform2D(inner, W, H);
    out.resize(static_cast<size_t>(W) * H);
    const float k = 128.f / static_cast<float>(pad);
    for (size_t i = 0; i < out.size(); ++i) {
        float dist = std::sqrt(outer[i]) - std::sqrt(inner[i]);  // > 0 outside
        out[i] = static_cast<uint8_t>(std::clamp(std::lround(128.f - dist * k), 0L, 255L));
    }
}

}  // namespace engine
