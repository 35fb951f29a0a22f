#pragma once
// `tiptoe --bench-render`: the renderer on a stage-like frame (300 boxes, 20 vision
// fans rebuilt every frame, 300 particles, a UI of 200 quads and 50 texts), drawn
// offscreen at 1080x1920 and 540x960 (or at --size), reported as frames per second
// and the renderer's own CPU time per frame.
int RunRenderBench(int width, int height);
