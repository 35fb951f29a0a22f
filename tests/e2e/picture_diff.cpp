// Compares two pictures of the same size and says how much of them differs:
// the share of pixels where some channel differs by more than THRESHOLD (of
// 255). Exit code 0 when that share is at most the tolerance, 1 above it, 2 when
// a picture cannot be read or the sizes differ.
//
//   tiptoe_picture_diff EXPECTED ACTUAL TOLERANCE_PERCENT
#include <stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int THRESHOLD = 40;  // a channel step this large is a change a viewer sees

using Pixels = std::unique_ptr<unsigned char, void (*)(void*)>;

Pixels Load(const char* file, int& w, int& h) {
    int n = 0;
    return Pixels(stbi_load(file, &w, &h, &n, 4), stbi_image_free);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tiptoe_picture_diff EXPECTED ACTUAL TOLERANCE_PERCENT\n");
        return 2;
    }
    int w = 0, h = 0, w2 = 0, h2 = 0;
    Pixels a = Load(argv[1], w, h), b = Load(argv[2], w2, h2);
    if (!a || !b) {
        std::fprintf(stderr, "cannot read %s\n", a ? argv[2] : argv[1]);
        return 2;
    }
    if (w != w2 || h != h2) {
        std::fprintf(stderr, "%s is %dx%d, %s is %dx%d\n", argv[1], w, h, argv[2], w2, h2);
        return 2;
    }
    long differing = 0;
    for (long i = 0; i < long(w) * h; ++i)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int(a.get()[4 * i + c]) - int(b.get()[4 * i + c])) > THRESHOLD) {
                ++differing;
                break;
            }
    const double share = 100.0 * double(differing) / (double(w) * h);
    const double tolerance = std::atof(argv[3]);
    std::printf("%ld of %d pixels differ (%.2f %%, tolerance %.2f %%)\n", differing, w * h, share, tolerance);
    return share <= tolerance ? 0 : 1;
}
