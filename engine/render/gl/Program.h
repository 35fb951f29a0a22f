#pragma once
// A linked shader program with its uniform locations looked up once.
#include <string>

#include "engine/render/gl/Gl.h"
#include "engine/render/gl/ShaderSources.h"

namespace engine::gl {

struct ProgramUniforms {
    GLint viewProj = -1, invViewProj = -1;
    GLint lightDir = -1, lightColor = -1, ambient = -1;
    GLint texture = -1, depth = -1, softness = -1, clip = -1, depthRange = -1, targetSize = -1;
    GLint screen = -1;
    GLint top = -1, horizon = -1, bottom = -1, exponents = -1, sunDir = -1, sunColor = -1, sunShape = -1;
};

class Program {
public:
    // Compiles and links `kind`; on failure logs the driver's log and uses the flat
    // fallback instead (`flat()` is then true). id() is 0 when even that failed.
    void Build(ProgramKind kind);
    void Release();             // deletes the GL program (context still current)
    void Forget() { id_ = 0; }  // context lost: the name is gone already

    GLuint id() const { return id_; }
    bool flat() const { return flat_; }
    const ProgramUniforms& u() const { return u_; }

    // Compile + link one pair; 0 and `log` filled on failure.
    static GLuint Link(const std::string& vs, const std::string& fs, std::string& log);

private:
    GLuint id_ = 0;
    bool flat_ = false;
    ProgramUniforms u_;
};

}  // namespace engine::gl
