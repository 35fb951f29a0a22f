#pragma once
// OpenGL through libepoxy, for desktop GL 3.3 core and GLES 3.0 alike; in the
// browser WebGL2, which is GLES 3.0, through its own headers. Only the
// renderer's own files include this; the rest of the engine never sees GL.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <cstdint>

namespace engine::gl {

// True when a GL context is current on this thread.
bool ContextCurrent();
// True when the current context is OpenGL ES.
bool IsGles();
// True when the current context's driver rasterises on the CPU (Mesa's llvmpipe
// or softpipe, SwiftShader): some choices that suit GPUs cost it more.
bool IsSoftwareRasteriser();
// Whether the window's framebuffer (bound now or not) has a depth buffer, or an
// alpha channel.
enum class WindowBuffer { DEPTH, ALPHA };
bool WindowHas(WindowBuffer buffer);
// The first lines of every shader for the current context ("#version 330 core"
// or "#version 300 es" with default precisions).
const char* ShaderHeader();
// Counting the fragments a stretch of drawing wrote (a samples-passed query):
// desktop GL only, so callers check !IsGles(); the browser build has none.
void BeginSampleCount(GLuint query);
void EndSampleCount();
uint64_t SampleCount(GLuint query);  // waits for the result
// Counting the fragments the fragment stage ran for (ARB_pipeline_statistics_query):
// those that failed the depth test too, and on a software rasteriser the unlit
// pixels of the blocks it shades whole. False where the driver has no such count.
bool CanCountShaded();
void BeginShadedCount(GLuint query);
void EndShadedCount();
// glDepthRange, which GLES and WebGL only have in floats.
void DepthRange(float nearDepth, float farDepth);
// Drains and logs pending GL errors with `where`; true when there were none.
bool CheckErrors(const char* where);

}  // namespace engine::gl
