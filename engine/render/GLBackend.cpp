// OpenGL drawing: resource upload, shader variants, and the per-camera passes (sky, opaque, transparent, flares).
#include "engine/render/GLBackend.h"
#include <algorithm>
#include <span>
#include <cmath>
#include <cstdint>
#include <cstring>
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/GL.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/ShaderLibrary.h"

namespace vk {

namespace {

// Generation of the backend whose context is in use, 0 when there is none. Destructors of GPU
// objects compare their own generation with it before they call OpenGL.
unsigned long long gLive = 0;
// Starts at 1 so that generation 0 can mean an object that was made in no context.
unsigned long long gNext = 1;

// Buffers of one mesh, kept in the mesh's gpu pointer and made by BindMesh. The version inherited
// from GpuResource records which state of the mesh was uploaded last.
struct GLMesh : GpuResource {
    unsigned long long gen = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    int count = 0;
    ~GLMesh() override {
        // Object names are small integers that a new context hands out again, so deleting a name
        // from an old context could destroy an unrelated object of the present one.
        if (gen != gLive) return;
        gl::DeleteVertexArrays(1, &vao);
        gl::DeleteBuffers(1, &vbo);
        gl::DeleteBuffers(1, &ibo);
    }
};

// The attribute layout of the bound vertex array, matching the prelude's locations: position, normal,
// uv, colour, interleaved in one buffer.
void DescribeVertexLayout(GLsizei stride) {
    // Sizes count floats and offsets count bytes: position takes 0 to 11, normal 12 to 23, uv 24
    // to 31 and colour 32 to 47, 48 bytes in all. A change to Vertex has to be matched here.
    static const struct { GLint size; std::uintptr_t offset; } kAttributes[] = {{3, 0}, {3, 12}, {2, 24}, {4, 32}};
    for (GLuint i = 0; i < 4; ++i) {
        gl::EnableVertexAttribArray(i);
        // The call records the buffer bound to GL_ARRAY_BUFFER at this moment, so the caller must
        // have bound both the vertex array and its vertex buffer.
        gl::VertexAttribPointer(i, kAttributes[i].size, GL_FLOAT, GL_FALSE, stride,
                                reinterpret_cast<void*>(kAttributes[i].offset));
    }
}

// A Texture2D's copy on the GPU. Size, filter and wrap mirror what OpenGL was last told, which
// lets Upload send just what has changed; the 0 by 0 start makes the first upload allocate
// storage.
struct GLTexture : GpuResource {
    unsigned long long gen = 0;
    GLuint id = 0;
    int w = 0, h = 0;
    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrap = TextureWrapMode::Repeat;
    bool mips = false;
    ~GLTexture() override {
        if (gen == gLive && id) gl::DeleteTextures(1, &id);
    }
};

// A RenderTexture's framebuffer with its colour texture. The depth buffer stays 0 when the texture
// asks for no depth.
struct GLTarget : GpuResource {
    unsigned long long gen = 0;
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
    ~GLTarget() override {
        if (gen != gLive) return;
        if (fbo) gl::DeleteFramebuffers(1, &fbo);
        if (color) gl::DeleteTextures(1, &color);
        if (depth) gl::DeleteRenderbuffers(1, &depth);
    }
};

// Both API enumerations are matched name by name, and the return after the switch covers values
// outside the enumeration.
GLenum BlendToGL(BlendFactor f) {
    switch (f) {
        case BlendFactor::Zero: return GL_ZERO;
        case BlendFactor::One: return GL_ONE;
        case BlendFactor::DstColor: return GL_DST_COLOR;
        case BlendFactor::SrcColor: return GL_SRC_COLOR;
        case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
        case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
        case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
        case BlendFactor::DstAlpha: return GL_DST_ALPHA;
        case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
        case BlendFactor::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
        case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    }
    return GL_ONE;
}

// Camera-relative view transform in double precision: scaled space spans 1e13 m.
struct ViewXf {
    // World-to-view rotation and camera position, kept apart so that the position can be
    // subtracted before anything is rounded to float.
    double r[3][3];
    double c[3];
    // The inverse of the camera's rotation turns world directions into view directions. The
    // position is not folded into the matrix, because a float translation near 1e13 m moves in
    // steps of about 1,000 km.
    void Set(const Quaternion& camRot, const Vector3& camPos) {
        const Matrix4x4 m = Matrix4x4::Rotate(Quaternion::Inverse(camRot));
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r[i][j] = m(i, j);
        c[0] = camPos.x;
        c[1] = camPos.y;
        c[2] = camPos.z;
    }
    // Subtracts first and rotates after, both in double. A point at 1,000,000,010 seen from
    // 1,000,000,000 is already down to 10 when the result is narrowed to float.
    Vector3 Point(const Vector3& w) const {
        const double d[3] = {w.x - c[0], w.y - c[1], w.z - c[2]};
        return {static_cast<float>(r[0][0] * d[0] + r[0][1] * d[1] + r[0][2] * d[2]),
                static_cast<float>(r[1][0] * d[0] + r[1][1] * d[1] + r[1][2] * d[2]),
                static_cast<float>(r[2][0] * d[0] + r[2][1] * d[1] + r[2][2] * d[2])};
    }
    // Directions have no place, so the camera position plays no part.
    Vector3 Dir(const Vector3& v) const {
        return {static_cast<float>(r[0][0] * v.x + r[0][1] * v.y + r[0][2] * v.z),
                static_cast<float>(r[1][0] * v.x + r[1][1] * v.y + r[1][2] * v.z),
                static_cast<float>(r[2][0] * v.x + r[2][1] * v.y + r[2][2] * v.z)};
    }
    // View · world for a node, with the translation taken relative to the camera.
    Matrix4x4 ModelView(const Matrix4x4& w) const {
        // Only the upper three rows are filled below; the last row stays 0, 0, 0, 1.
        Matrix4x4 out = Matrix4x4::identity();
        for (int i = 0; i < 3; ++i) {
            // The upper 3×3 is view rotation times the node's rotation and scale.
            for (int j = 0; j < 3; ++j)
                out(i, j) = static_cast<float>(r[i][0] * w(0, j) + r[i][1] * w(1, j) + r[i][2] * w(2, j));
            // The same subtract-then-rotate order as in Point, applied to the node's origin.
            const double t[3] = {w(0, 3) - c[0], w(1, 3) - c[1], w(2, 3) - c[2]};
            out(i, 3) = static_cast<float>(r[i][0] * t[0] + r[i][1] * t[1] + r[i][2] * t[2]);
        }
        return out;
    }
};

// Inverse transpose of the upper 3×3, column-major, for normals.
void NormalMatrix(const Matrix4x4& m, float out[9]) {
    // Normals need this matrix instead of the model-view one when a scale is uneven. A scale of
    // (2, 1, 1) gives cofactors 1, 2, 2 and determinant 2, so the result scales normals by (0.5,
    // 1, 1) and keeps them at right angles to the stretched surface.
    const double a = m(0, 0), b = m(0, 1), c = m(0, 2), d = m(1, 0), e = m(1, 1), f = m(1, 2), g = m(2, 0),
                 h = m(2, 1), i = m(2, 2);
    const double A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const double D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    const double G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    double det = a * A + b * B + c * C;
    if (std::fabs(det) < 1e-30) det = 1e-30;
    // The inverse is the adjugate over det; its transpose is the cofactor matrix over det.
    const double cof[3][3] = {{A, B, C}, {D, E, F}, {G, H, I}};
    // Writes whole columns one after another, the order UniformMatrix3fv expects when its
    // transpose flag is GL_FALSE.
    for (int col = 0; col < 3; ++col)
        for (int row = 0; row < 3; ++row) out[col * 3 + row] = static_cast<float>(cof[row][col] / det);
}

// White picture whose alpha draws a soft ring with a faint disc inside, used by the ring-shaped
// ghosts of lens flares. It is made on the first call and shared from then on.
const std::shared_ptr<Texture2D>& RingTexture() {
    static auto t = [] {
        const int n = 64;
        auto tex = std::make_shared<Texture2D>(n, n, true);
        tex->name = "flare ring";
        tex->wrapMode = TextureWrapMode::Clamp;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Samples at pixel centres and maps them to -1..1, so the first column lies at 0.5
                // / 64 * 2 - 1 = -0.984 and the picture is symmetric.
                const float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1;
                const float r = std::sqrt(dx * dx + dy * dy);
                // A bell curve round radius 0.78: full strength there, about 0.37 at radius 0.87,
                // and next to nothing at the picture's edge, so the quad's border does not show.
                const float ring = std::exp(-std::pow((r - 0.78f) / 0.09f, 2.0f));
                const float fill = 0.18f * Mathf::Clamp01(1 - r);
                // At radius 0.78 alpha is 0.8 + 0.18 * 0.22, about 0.84; near the centre the ring
                // has died away and about 0.18 of fill remains.
                tex->SetPixel(x, y, Color(1, 1, 1, Mathf::Clamp01(ring * 0.8f + fill)));
            }
        return tex;
    }();
    return t;
}

}  // namespace

// One compiled variant of a shader with the places of its uniforms. GetProgram fills it once; a
// location left at -1 means the linked program has no such uniform, and the code that sets
// uniforms skips it.
struct GLBackend::Program {
    GLuint id = 0;
    unsigned long long gen = 0;
    // The shader version this was compiled from. GetProgram compiles anew when the shader has
    // moved on.
    unsigned long long shaderVersion = 0;
    // Remembers a failed compile or link, so a broken shader is not compiled and logged again at
    // each draw.
    bool failed = false;
    // Stamp of the camera whose values were last uploaded. Real stamps begin at 1, so -1 matches
    // none and forces an upload.
    long long cameraStamp = -1;
    GLint mv = -1, proj = -1, normal = -1, viewToWorld = -1, invProj = -1, time = -1, logC = -1, screen = -1;
    GLint lightCount = -1, lightPos = -1, lightColor = -1, lightAtten = -1, lightSpot = -1;
    GLint ambSky = -1, ambEq = -1, ambGround = -1, upView = -1, fogColor = -1, fogParams = -1;
    enum class Kind { Float, Int, Vec2, Vec3, Vec4, Texture, ST };
    // A uniform that BindMaterial fills from a material property, found by asking the linked
    // program what it uses.
    struct MatUniform {
        std::string name;  // property name (for _ST, the texture's)
        GLint loc;
        Kind kind;
        // Texture unit of a sampler; unused by the other kinds.
        int unit = 0;
        std::string fallback;  // default texture
    };
    std::vector<MatUniform> material;
    // The program's name is deleted just while its own context is the live one, and a variant that
    // failed has id 0 and nothing to delete.
    ~Program() {
        if (gen == gLive && id) gl::DeleteProgram(id);
    }
};

// State kept from one frame to the next: the camera counter and the built-in materials.
struct GLBackend::FrameState {
    // Raised by one for each camera drawn, so no two camera passes share a stamp.
    long long cameraStamp = 0;
    std::shared_ptr<Material> defaultParticle, flareDot, flareRing;
};

unsigned long long GLBackend::liveGeneration() { return gLive; }

GLBackend::GLBackend(bool es, int msaaSamples) : es_(es), msaa_(msaaSamples), frame_(std::make_unique<FrameState>()) {
    // Without the entry points none of the calls below could be made.
    if (!gl::Load(es)) return;
    // From here on this is the live backend. Meshes and textures that hold objects of an earlier
    // generation fail the comparison in BindMesh, Upload and EnsureTarget and are made again on
    // their next use.
    generation_ = gNext++;
    gLive = generation_;
    // GetString may return null, and building a std::string from null is undefined, hence the
    // question marks.
    const char* r = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    const char* v = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
    renderer_ = std::string(r ? r : "?") + " | " + (v ? v : "?");
    gl::GenVertexArrays(1, &streamVao_);
    gl::GenBuffers(1, &streamVbo_);
    gl::GenBuffers(1, &streamIbo_);
    // The layout and the index buffer binding are stored in the vertex array, so DrawTransient
    // need not repeat them. The array is unbound at the end so that later buffer bindings cannot
    // alter it.
    gl::BindVertexArray(streamVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, streamIbo_);
    DescribeVertexLayout(sizeof(Vertex));
    gl::BindVertexArray(0);
    // OpenGL ES 3.0 filters across cube edges without a switch and does not know this one;
    // enabling it there would raise an error that the check below would report.
    if (!es_) gl::Enable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
    // Rows of pixels lie directly after one another in memory, both for uploads and for the
    // read-back in Capture.
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);

    // Stands in for a missing material on line and particle renderers. No program is compiled
    // here; that happens in GetProgram at the first draw.
    frame_->defaultParticle = std::make_shared<Material>(Shader::Find("Particles/Alpha Blended"));
    frame_->defaultParticle->SetTexture("_MainTex", Texture2D::softDotTexture());
    // Flares use two materials because soft dots and rings need different textures, and DrawFlares
    // makes one batch for each.
    frame_->flareDot = std::make_shared<Material>(Shader::Find("Particles/Additive"));
    frame_->flareDot->SetTexture("_MainTex", Texture2D::softDotTexture());
    frame_->flareRing = std::make_shared<Material>(Shader::Find("Particles/Additive"));
    frame_->flareRing->SetTexture("_MainTex", RingTexture());
    // OpenGL keeps an error until it is asked for, so this one query covers the whole set-up
    // above. The drawing entry points check ok_ before they do anything.
    ok_ = gl::GetError() == GL_NO_ERROR;
    if (!ok_) Log::Error("OpenGL reported an error while the renderer started");
}

GLBackend::~GLBackend() {
    // Must come before gLive is cleared: each program deletes itself only while its generation is
    // the live one.
    programs_.clear();
    // If a newer backend has become live since, these names belong to a context that is no longer
    // current and are left alone.
    if (generation_ && generation_ == gLive) {
        ReleaseSceneTarget();
        gl::DeleteVertexArrays(1, &streamVao_);
        gl::DeleteBuffers(1, &streamVbo_);
        gl::DeleteBuffers(1, &streamIbo_);
        // Textures and meshes still holding objects of this context must not delete them later.
        gLive = 0;
    }
}

// ---------------------------------------------------------------- programs

namespace {
// Returns the shader's name, or 0 on failure, a value OpenGL gives to no shader. `what` serves the
// log message alone.
GLuint Compile(GLenum type, const std::string& src, const std::string& what) {
    GLuint s = gl::CreateShader(type);
    const char* p = src.c_str();
    gl::ShaderSource(s, 1, &p, nullptr);
    gl::CompileShader(s);
    GLint ok = 0;
    gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096];
        GLsizei n = 0;
        // The log is cut to the buffer's size, and n is the length without the terminating zero.
        gl::GetShaderInfoLog(s, sizeof log, &n, log);
        Log::Error("Shader " + what + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                   " failed to compile: " + std::string(log, static_cast<size_t>(n)));
        gl::DeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GLBackend::Program* GLBackend::GetProgram(Shader* shader, unsigned variant, int lights, int fog, bool logDepth) {
    // Variants that would compile to the same code share one program.
    if (!shader->usesLights()) lights = 0;
    // For instance, an unlit shader asked for with 2 light slots and then with 8 is looked up both
    // times with 0 and compiled once.
    if (!shader->usesFog()) fog = 0;
    // The shader counts by address. The table owns the program, so the returned pointer holds
    // until its entry is replaced or the table is cleared.
    auto key = std::make_tuple(static_cast<const Shader*>(shader), variant, lights, fog, logDepth);
    auto it = programs_.find(key);
    // A failed variant is also a hit and gives null without another attempt, until the shader's
    // version changes.
    if (it != programs_.end() && it->second->shaderVersion == shader->version()) {
        return it->second->failed ? nullptr : it->second.get();
    }
    auto prog = std::make_unique<Program>();
    prog->gen = generation_;
    prog->shaderVersion = shader->version();
    const ShaderDefinition& def = shader->definition();
    // GLSL wants the #version line ahead of everything else, so the header goes before the prelude
    // and the shader's own text. ES fragment shaders have no default float precision and must be
    // given one.
    std::string header = es_ ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
    // Bit i of the variant switches on keyword i: variant 5, binary 101, defines the first and
    // third keywords. The mask has 32 bits, and a shift by 32 or more would be undefined.
    for (size_t i = 0; i < def.keywords.size() && i < 32; ++i)
        if (variant & (1u << i)) header += "#define " + def.keywords[i] + " 1\n";
    // Light slots and fog mode are compiled in as constants, which is why both are part of the
    // lookup key.
    header += "#define VK_LIGHT_COUNT " + std::to_string(lights) + "\n";
    header += "#define VK_FOG " + std::to_string(fog) + "\n";
    if (logDepth) header += "#define VK_LOG_DEPTH 1\n";
    const GLuint vs = Compile(GL_VERTEX_SHADER, header + ShaderLibrary::Prelude(true) + def.vertexSource, def.name);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + ShaderLibrary::Prelude(false) + def.fragmentSource, def.name);
    // The pointer is taken before the move empties prog.
    Program* raw = prog.get();
    // Stored before the outcome is known, so that a failure is remembered too. An outdated program
    // under the same key is destroyed here.
    programs_[key] = std::move(prog);
    if (!vs || !fs) {
        // One stage may have compiled though the other did not, and must still be released.
        if (vs) gl::DeleteShader(vs);
        if (fs) gl::DeleteShader(fs);
        raw->failed = true;
        return nullptr;
    }
    GLuint id = gl::CreateProgram();
    gl::AttachShader(id, vs);
    gl::AttachShader(id, fs);
    gl::LinkProgram(id);
    // The shaders are only marked for deletion while attached; OpenGL frees them along with the
    // program.
    gl::DeleteShader(vs);
    gl::DeleteShader(fs);
    GLint linked = 0;
    gl::GetProgramiv(id, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[4096];
        GLsizei n = 0;
        gl::GetProgramInfoLog(id, sizeof log, &n, log);
        Log::Error("Shader " + def.name + " failed to link: " + std::string(log, static_cast<size_t>(n)));
        gl::DeleteProgram(id);
        raw->failed = true;
        return nullptr;
    }
    // Set only after a successful link, so a failed entry keeps id 0.
    raw->id = id;
    // Uniform1i for the samplers below acts on the program in use.
    gl::UseProgram(id);
    // The program was bound without going through UsePerCamera, so its record of the current one
    // no longer holds.
    current_ = nullptr;
    GLint count = 0;
    gl::GetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    // Lists the uniforms that survived linking; those the shader never reads are optimised away
    // and cost nothing at draw time.
    for (GLint i = 0; i < count; ++i) {
        char nameBuf[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        gl::GetActiveUniform(id, static_cast<GLuint>(i), sizeof nameBuf, &len, &size, &type, nameBuf);
        std::string name(nameBuf, static_cast<size_t>(len));
        // Arrays are reported with an index, such as "vk_LightPos[0]"; the bare name is what the
        // table below holds, and its location is that of the first element.
        if (auto b = name.find('['); b != std::string::npos) name.resize(b);
        const GLint loc = gl::GetUniformLocation(id, name.c_str());
        // Members of uniform blocks are listed as active too but have no location.
        if (loc < 0) continue;
        // Names with the vk_ prefix are supplied by the engine for each camera or draw. One that
        // is not in the table is passed over and does not become a material property.
        if (name.rfind("vk_", 0) == 0) {
            static const std::pair<const char*, GLint Program::*> builtins[] = {
                {"vk_ModelView", &Program::mv},          {"vk_Projection", &Program::proj},
                {"vk_NormalMatrix", &Program::normal},   {"vk_ViewToWorld", &Program::viewToWorld},
                {"vk_InvProjection", &Program::invProj}, {"vk_Time", &Program::time},
                {"vk_LogDepthC", &Program::logC},        {"vk_ScreenParams", &Program::screen},
                {"vk_LightCount", &Program::lightCount}, {"vk_LightPos", &Program::lightPos},
                {"vk_LightColor", &Program::lightColor}, {"vk_LightAtten", &Program::lightAtten},
                {"vk_LightSpotDir", &Program::lightSpot}, {"vk_AmbientSky", &Program::ambSky},
                {"vk_AmbientEquator", &Program::ambEq},  {"vk_AmbientGround", &Program::ambGround},
                {"vk_UpView", &Program::upView},         {"vk_FogColor", &Program::fogColor},
                {"vk_FogParams", &Program::fogParams}};
            // Each table row pairs a name with the Program field that keeps its location; a new
            // engine uniform needs a field, a row here and code that uploads it.
            for (const auto& [n, member] : builtins)
                if (name == n) raw->*member = loc;
            continue;
        }
        // Starts as a float with a white fallback texture; the switch corrects both where needed.
        Program::MatUniform u{name, loc, Program::Kind::Float, 0, "white"};
        switch (type) {
            case GL_FLOAT: u.kind = Program::Kind::Float; break;
            case GL_INT: u.kind = Program::Kind::Int; break;
            case GL_FLOAT_VEC2: u.kind = Program::Kind::Vec2; break;
            case GL_FLOAT_VEC3: u.kind = Program::Kind::Vec3; break;
            case GL_FLOAT_VEC4:
                // "_MainTex_ST" is stored under "_MainTex" with kind ST, because the material
                // keeps scale and offset with the texture. The length test leaves a uniform called
                // just "_ST" as an ordinary vector.
                if (name.size() > 3 && name.compare(name.size() - 3, 3, "_ST") == 0) {
                    u.kind = Program::Kind::ST;
                    u.name = name.substr(0, name.size() - 3);
                } else {
                    u.kind = Program::Kind::Vec4;
                }
                break;
            case GL_SAMPLER_2D:
                u.kind = Program::Kind::Texture;
                // Samplers get units 0, 1, 2 and so on in the order they are listed. The
                // assignment lasts as long as the program, so it is made once here and
                // BindMaterial only has to bind textures to the units.
                u.unit = unit++;
                gl::Uniform1i(loc, u.unit);
                if (const auto* p = shader->FindProperty(name); p && !p->defaultTexture.empty()) u.fallback = p->defaultTexture;
                break;
            // Continues the loop over uniforms, so the entry is never added to the list.
            default: continue;  // matrices and other types are not material properties
        }
        raw->material.push_back(std::move(u));
    }
    return raw;
}

// ---------------------------------------------------------------- textures and targets

namespace {
// Sets the state of the texture bound at the moment, so callers bind first.
void SetSampling(GLenum target, FilterMode f, TextureWrapMode w, bool mips) {
    const GLint wrap = w == TextureWrapMode::Clamp ? GL_CLAMP_TO_EDGE : w == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT : GL_REPEAT;
    gl::TexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
    gl::TexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
    GLint minf = f == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // Point takes the nearest texel of the nearest level, Bilinear blends texels within the
    // nearest level, and the remaining mode also blends between two levels.
    if (mips) minf = f == FilterMode::Point ? GL_NEAREST_MIPMAP_NEAREST
                     : f == FilterMode::Bilinear ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
    gl::TexParameteri(target, GL_TEXTURE_MIN_FILTER, minf);
    // Magnification reads the full-size level alone, so there is no mipmap form of this filter.
    gl::TexParameteri(target, GL_TEXTURE_MAG_FILTER, f == FilterMode::Point ? GL_NEAREST : GL_LINEAR);
}
}  // namespace

unsigned GLBackend::EnsureTarget(RenderTexture& rt) {
    // The cached target serves as long as context and size match; otherwise a new one is built.
    // The cast gives null when nothing has been made yet.
    auto* g = dynamic_cast<GLTarget*>(rt.gpu.get());
    if (g && g->gen == generation_ && g->w == rt.width() && g->h == rt.height()) return g->fbo;
    // Made on first use, which may be in the middle of drawing into another target: keep that bound.
    GLint previous = 0;
    // BindMaterial can arrive here through Upload while a camera is drawing; without restoring
    // this binding the rest of that camera would land in the new texture.
    gl::GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    // Replacing the pointer destroys the old target, which frees its objects if they belong to
    // this context.
    rt.gpu = std::make_unique<GLTarget>();
    g = static_cast<GLTarget*>(rt.gpu.get());
    g->gen = generation_;
    g->w = rt.width();
    g->h = rt.height();
    gl::GenTextures(1, &g->color);
    gl::BindTexture(GL_TEXTURE_2D, g->color);
    // A null pixel pointer allocates storage and leaves its content undefined until a camera
    // clears it.
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g->w, g->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Mipmaps are off because only level 0 exists; a mipmapped filter would make the texture
    // incomplete, and sampling it would give black.
    SetSampling(GL_TEXTURE_2D, rt.filterMode, rt.wrapMode, false);
    gl::GenFramebuffers(1, &g->fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, g->fbo);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g->color, 0);
    // Without a depth attachment the depth test passes for everything, so such a target shows
    // things in drawing order.
    if (rt.depth() > 0) {
        gl::GenRenderbuffers(1, &g->depth);
        gl::BindRenderbuffer(GL_RENDERBUFFER, g->depth);
        gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, g->w, g->h);
        gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g->depth);
    }
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Render texture " + rt.name + " could not be made");
    gl::BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    rt.Create();
    return g->fbo;
}

// Gives the OpenGL name for a texture, creating or refreshing the GPU copy on the way. New or
// changed pixels go to the active unit's binding, so BindMaterial chooses the unit before it calls
// this.
unsigned GLBackend::Upload(const Texture* t, const std::string& fallback) {
    if (!t) {
        // The fallback comes from the shader property's default. Names not listed here give white,
        // which leaves a colour unchanged when multiplied.
        const auto& f = fallback == "milkyband" ? MilkyBandTexture()
                        : fallback == "black" ? Texture2D::blackTexture()
                        : (fallback == "grey" || fallback == "gray" || fallback == "bump") ? Texture2D::grayTexture()
                                                                                          : Texture2D::whiteTexture();
        t = f.get();
    }
    // Render textures carry no pixels to upload; they only need their target to exist. One that no
    // camera has drawn yet gets its target here.
    if (auto* rt = dynamic_cast<const RenderTexture*>(t)) {
        EnsureTarget(const_cast<RenderTexture&>(*rt));
        auto* g = static_cast<GLTarget*>(rt->gpu.get());
        return g->color;
    }
    const auto* t2 = dynamic_cast<const Texture2D*>(t);
    // Any other kind of texture gives 0, which binds no texture.
    if (!t2) return 0;
    auto* g = dynamic_cast<GLTexture*>(t2->gpu.get());
    // The old object is replaced when it comes from another context; its destructor then leaves
    // the stale name alone.
    if (!g || g->gen != generation_) {
        t2->gpu = std::make_unique<GLTexture>();
        g = static_cast<GLTexture*>(t2->gpu.get());
        g->gen = generation_;
        gl::GenTextures(1, &g->id);
    }
    gl::BindTexture(GL_TEXTURE_2D, g->id);
    // The version tells whether the pixels differ from the uploaded ones, so an unchanged texture
    // costs one bind.
    if (g->version != t2->version()) {
        // With the same size the storage is reused and only its content replaced; otherwise it is
        // allocated anew. A fresh GLTexture is 0 by 0 and so takes the second path.
        if (g->w == t2->width() && g->h == t2->height())
            gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t2->width(), t2->height(), GL_RGBA, GL_UNSIGNED_BYTE, t2->rawData().data());
        else
            gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t2->width(), t2->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                           t2->rawData().data());
        g->w = t2->width();
        g->h = t2->height();
        g->mips = t2->mipChain();
        // The smaller levels are computed from level 0 and would show the old picture if they were
        // not rebuilt after each upload.
        if (g->mips) gl::GenerateMipmap(GL_TEXTURE_2D);
        g->version = t2->version();
        SetSampling(GL_TEXTURE_2D, t2->filterMode, t2->wrapMode, g->mips);
        g->filter = t2->filterMode;
        g->wrap = t2->wrapMode;
    } else if (g->filter != t2->filterMode || g->wrap != t2->wrapMode) {
        SetSampling(GL_TEXTURE_2D, t2->filterMode, t2->wrapMode, g->mips);
        g->filter = t2->filterMode;
        g->wrap = t2->wrapMode;
    }
    return g->id;
}

// The fallback name has no effect here, as a reference is never null.
unsigned GLBackend::TextureId(const Texture& t) { return ok_ ? Upload(&t, "white") : 0; }

void GLBackend::Finish() {
    if (ok_) gl::Finish();
}

// ---------------------------------------------------------------- meshes and state

void GLBackend::BindMesh(const Mesh& m, int& indexCount) {
    // Leaves the mesh's vertex array bound and reports how many indices to draw, ready for
    // DrawElements. Buffers are made on first use in this context.
    auto* g = dynamic_cast<GLMesh*>(m.gpu.get());
    if (!g || g->gen != generation_) {
        m.gpu = std::make_unique<GLMesh>();
        g = static_cast<GLMesh*>(m.gpu.get());
        g->gen = generation_;
        gl::GenVertexArrays(1, &g->vao);
        gl::GenBuffers(1, &g->vbo);
        gl::GenBuffers(1, &g->ibo);
        // The vertex array must be bound before the index buffer, since it is the vertex array
        // that remembers that binding. Later frames then need only the single bind in the other
        // branch.
        gl::BindVertexArray(g->vao);
        gl::BindBuffer(GL_ARRAY_BUFFER, g->vbo);
        gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->ibo);
        DescribeVertexLayout(sizeof(Vertex));
    } else {
        gl::BindVertexArray(g->vao);
    }
    // Vertices are interleaved and uploaded again only when the mesh has changed since the last
    // upload.
    if (g->version != m.version()) {
        const auto& v = m.vertices();
        const auto& n = m.normals();
        const auto& uv = m.uv();
        const auto& c = m.colors();
        // Normals, uvs and colours are optional and used only when there is one for each vertex.
        // With 24 vertices and 20 uvs, all uvs become 0, so no array is read past its end. Missing
        // normals point up and missing colours are white.
        const bool hasN = n.size() == v.size(), hasUV = uv.size() == v.size(), hasC = c.size() == v.size();
        std::vector<Vertex> data(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            Vertex& o = data[i];
            o.x = v[i].x; o.y = v[i].y; o.z = v[i].z;
            const Vector3 nn = hasN ? n[i] : Vector3::up();
            o.nx = nn.x; o.ny = nn.y; o.nz = nn.z;
            o.u = hasUV ? uv[i].x : 0.0f;
            o.v = hasUV ? uv[i].y : 0.0f;
            const Color cc = hasC ? c[i] : Color::white();
            o.r = cc.r; o.g = cc.g; o.b = cc.b; o.a = cc.a;
        }
        // Indices past the vertices would read outside the buffer; such triangles are dropped.
        std::vector<std::uint32_t> idx;
        idx.reserve(m.triangles().size());
        const auto& t = m.triangles();
        // Stepping by three with i + 2 inside the list ignores an incomplete last triangle: 7
        // indices give two triangles.
        for (size_t i = 0; i + 2 < t.size(); i += 3)
            if (t[i] < v.size() && t[i + 1] < v.size() && t[i + 2] < v.size()) idx.insert(idx.end(), {t[i], t[i + 1], t[i + 2]});
        const GLenum usage = m.isDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
        // The vertex array does not hold the GL_ARRAY_BUFFER binding, so an update to an existing
        // mesh has to bind it again. The index buffer is already bound through the vertex array.
        gl::BindBuffer(GL_ARRAY_BUFFER, g->vbo);
        gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(Vertex)), data.data(), usage);
        gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), usage);
        // Counts the indices that were kept, which can be fewer than the mesh lists. At 0 the
        // callers skip the draw.
        g->count = static_cast<int>(idx.size());
        g->version = m.version();
    }
    indexCount = g->count;
}

// Sends blending, depth writing and culling in full at each call, so no draw depends on what the
// one before it left set. The depth test itself is switched by the passes.
void GLBackend::ApplyState(const RenderState& s, bool flipWinding) {
    if (s.blending()) {
        // Colour uses the material's factors while alpha has a pair of its own: 0.5 drawn over 0.5
        // gives 0.5 + 0.5 * (1 - 0.5) = 0.75.
        gl::Enable(GL_BLEND);
        // Destination alpha accumulates coverage, so render textures composite correctly.
        gl::BlendFuncSeparate(BlendToGL(s.srcBlend), BlendToGL(s.dstBlend), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        gl::Disable(GL_BLEND);
    }
    gl::DepthMask(s.zWrite ? GL_TRUE : GL_FALSE);
    if (s.cull == CullMode::Off) {
        gl::Disable(GL_CULL_FACE);
    } else {
        gl::Enable(GL_CULL_FACE);
        gl::CullFace(s.cull == CullMode::Front ? GL_FRONT : GL_BACK);
    }
    // Front faces wind clockwise in the engine's left-handed frame; a mirroring scale turns them round.
    gl::FrontFace(flipWinding ? GL_CCW : GL_CW);
}

// Draws geometry that exists for one draw only, through the shared stream buffers. The caller has
// already set program, material and state.
void GLBackend::DrawTransient(const std::vector<Vertex>& verts, const std::vector<std::uint32_t>& idx) {
    if (verts.empty() || idx.empty()) return;
    gl::BindVertexArray(streamVao_);
    gl::BindBuffer(GL_ARRAY_BUFFER, streamVbo_);
    // Giving the buffer new storage each time lets the driver keep the old one for draws still
    // under way, where overwriting in place could make it wait.
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(Vertex)), verts.data(), GL_STREAM_DRAW);
    // Goes to the stream index buffer because streamVao_, bound above, holds that binding.
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STREAM_DRAW);
    gl::DrawElements(GL_TRIANGLES, static_cast<GLsizei>(idx.size()), GL_UNSIGNED_INT, nullptr);
}

// ---------------------------------------------------------------- frames

// The cameras draw multisampled off screen; the resolved picture goes to the window, where the interface is
// drawn over it afterwards at one sample a pixel: its shapes antialias themselves, and blending them into
// every sample would cost several times over on a software renderer.
void GLBackend::RenderFrame(RenderSystem& scene, int width, int height) {
    if (!ok_) return;
    // The order of the tests matters: the multisampled target is made only if some camera wants
    // it, and if it cannot be made the frame goes straight to the window, framebuffer 0.
    if (!WantsMultisampling(scene) || !EnsureSceneTarget(width, height)) {
        DrawCameras(scene, Target{0, width, height});
        return;
    }
    DrawCameras(scene, Target{sceneFbo_, width, height});
    // Copying from a multisampled to a plain framebuffer averages the samples. The two rectangles
    // must be the same size for that. The copy also obeys the scissor test, which DrawCameras
    // leaves off.
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
    gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    gl::BlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GLBackend::WantsMultisampling(RenderSystem& scene) const {
    // One active camera that draws to the window and allows it is enough, since those cameras
    // share one target. Cameras with a target texture do not count, because EnsureTarget makes
    // those with one sample a pixel.
    if (msaa_ <= 0) return false;
    for (const Camera* cam : scene.cameras())
        if (cam->allowMSAA && cam->isActiveAndEnabled() && !cam->targetTexture) return true;
    return false;
}

bool GLBackend::EnsureSceneTarget(int width, int height) {
    // Kept from frame to frame and rebuilt only when the window's size changes.
    if (sceneFbo_ && sceneWidth_ == width && sceneHeight_ == height) return true;
    ReleaseSceneTarget();
    gl::GenFramebuffers(1, &sceneFbo_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    gl::GenRenderbuffers(1, &sceneColor_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, msaa_, GL_RGBA8, width, height);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    gl::GenRenderbuffers(1, &sceneDepth_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    // Colour and depth must have the same number of samples, or the framebuffer is incomplete.
    gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, msaa_, GL_DEPTH_COMPONENT24, width, height);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    const bool complete = gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        Log::Warning("No " + std::to_string(msaa_) + "x multisampled target: drawing without multisampling");
        // Drops the partly built objects, so that sceneFbo_ is 0 again and does not pass for a
        // usable target.
        ReleaseSceneTarget();
        // Turns multisampling off for good in this backend, so the attempt and its warning are not
        // repeated each frame.
        msaa_ = 0;
        return false;
    }
    sceneWidth_ = width;
    sceneHeight_ = height;
    return true;
}

// Zeroing the names makes a second call harmless and tells EnsureSceneTarget that nothing is
// there.
void GLBackend::ReleaseSceneTarget() {
    if (sceneFbo_) gl::DeleteFramebuffers(1, &sceneFbo_);
    if (sceneColor_) gl::DeleteRenderbuffers(1, &sceneColor_);
    if (sceneDepth_) gl::DeleteRenderbuffers(1, &sceneDepth_);
    sceneFbo_ = sceneColor_ = sceneDepth_ = 0;
    sceneWidth_ = sceneHeight_ = 0;
}

// Draws all cameras, those with a texture of their own into it and the rest into `screen`.
// RenderFrame and Capture both come through here, so a screenshot goes through the same steps as
// the window.
void GLBackend::DrawCameras(RenderSystem& scene, const Target& screen) {
    gl::BindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
    // Clearing obeys the scissor rectangle and the colour and depth masks, so leftovers from
    // earlier drawing would leave parts of the old frame standing.
    gl::Disable(GL_SCISSOR_TEST);
    gl::Viewport(0, 0, screen.width, screen.height);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl::DepthMask(GL_TRUE);
    gl::ClearColor(0, 0, 0, 1);
    gl::ClearDepthValue(1.0f);
    gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* cam : scene.CamerasInDrawOrder()) {
        if (cam->targetTexture) {
            RenderTexture& rt = *cam->targetTexture;
            // Making the target restores the previous framebuffer; DrawCamera then binds the one
            // it is handed.
            DrawCamera(scene, *cam, Target{EnsureTarget(rt), rt.width(), rt.height()});
        } else {
            DrawCamera(scene, *cam, screen);
        }
    }
    // Leaves a plain state for whatever draws next, such as the interface: the whole screen, no
    // program, no blending, culling or depth test.
    gl::BindFramebuffer(GL_FRAMEBUFFER, screen.fbo);
    gl::Disable(GL_SCISSOR_TEST);
    gl::Viewport(0, 0, screen.width, screen.height);
    gl::BindVertexArray(0);
    gl::UseProgram(0);
    // Has to follow UseProgram(0); otherwise UsePerCamera would take its last program for still
    // bound and skip binding it.
    current_ = nullptr;
    gl::DepthMask(GL_TRUE);
    gl::Disable(GL_BLEND);
    gl::Disable(GL_CULL_FACE);
    gl::Disable(GL_DEPTH_TEST);
}

struct GLBackend::Geometry {
    // Corners and the triangles that index them. Lines and particles are stored in view space,
    // flares in normalised screen coordinates.
    std::vector<Vertex> v;
    std::vector<std::uint32_t> i;
};

// One renderer's material as the camera draws it.
struct GLBackend::DrawItem {
    Renderer* renderer = nullptr;
    Material* material = nullptr;
    RenderState state;
    // View-space depth of the centre of the bounds, the last sorting key.
    float dist = 0;
    Matrix4x4 mv = Matrix4x4::identity();
    // Set when the node's scale mirrors it, which reverses the winding of its triangles.
    bool flip = false;
    const Mesh* mesh = nullptr;
    // An index, not a pointer, because the vector of geometry moves its elements when it grows. It
    // stays -1 for meshes.
    int transient = -1;  // index into the camera's transient geometry
    Bounds bounds;
    // The object's layer as a single bit, tested against each light's culling mask.
    unsigned layerBit = 1;
};

// What one camera's passes share: its viewport and view, the per-camera uniforms and its lights.
struct GLBackend::CameraPass {
    // One light prepared for the shader. worldPos, range, strength and mask serve only to choose
    // lights on the CPU; the four vectors are what gets uploaded.
    struct LightData {
        bool directional;
        Vector3 worldPos;
        float range;
        float strength;
        unsigned mask;
        // pos.w is 0 for a directional light, whose pos is the direction towards it, and 1 for a
        // light with a place. atten holds 1 / range², the cosines of the outer and inner cone, and
        // 1 for a spot light.
        Vector4 pos, color, atten, spot;
    };
    // The lights chosen for one object. The first n entries are real, and SelectLights pads the
    // rest up to slots().
    struct LightSet {
        Vector4 pos[ShaderLibrary::kMaxLights], col[ShaderLibrary::kMaxLights], att[ShaderLibrary::kMaxLights],
            spot[ShaderLibrary::kMaxLights];
        int n = 0;
        // Slots the compiled variant loops over: the count rounded up to 0, 1, 2, 4 or 8.
        int slots() const { return n == 0 ? 0 : n == 1 ? 1 : n <= 2 ? 2 : n <= 4 ? 4 : 8; }
    };

    Camera& cam;
    // Viewport in pixels of the target. The size is at least 1 by 1, which keeps the aspect ratio
    // finite.
    int vx = 0, vy = 0, vw = 1, vh = 1;
    float aspect = 1;
    Quaternion camRot;
    ViewXf view;
    Matrix4x4 proj = Matrix4x4::identity();
    // Above 0 only when the camera uses logarithmic depth; DrawOne picks the shader variant by
    // that.
    float logC = 0;
    float pixelAngle = 0;
    Matrix4x4 viewToWorld = Matrix4x4::identity();
    // Copied from the frame state's counter; programs compare it with their own to see whether
    // their camera values are out of date.
    long long stamp = 0;
    double t = 0;
    Color ambSky, ambEq, ambGround;
    Vector3 upView;
    int fogMode = 0;
    Vector4 fogParams;
    Color fogColor;
    // Directional lights are sorted by strength once for the camera; the others are ranked for
    // each object, since their distance differs.
    std::vector<LightData> directional, local;
    int maxPoint = 0;

    explicit CameraPass(Camera& c) : cam(c) {}
    LightSet SelectLights(const Bounds& b, unsigned layerBit) const;
};

namespace {

using Geometry = GLBackend::Geometry;

// The default normal points back at the viewer, as the view looks along positive z.
GLBackend::Vertex MakeVertex(const Vector3& p, const Vector2& uv, const Color& c, const Vector3& n = Vector3(0, 0, -1)) {
    return {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a};
}

// ax and ay reach from the centre to the middle of a side, so the quad is twice as wide and high
// as they are long. Counting from base lets many quads share one geometry and be drawn in one
// call.
void AddQuad(Geometry& g, const Vector3& c, const Vector3& ax, const Vector3& ay, const Color& col) {
    const auto base = static_cast<std::uint32_t>(g.v.size());
    g.v.push_back(MakeVertex(c - ax - ay, {0, 0}, col));
    g.v.push_back(MakeVertex(c + ax - ay, {1, 0}, col));
    g.v.push_back(MakeVertex(c + ax + ay, {1, 1}, col));
    g.v.push_back(MakeVertex(c - ax + ay, {0, 1}, col));
    g.i.insert(g.i.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// A ribbon through view-space points, turned to face the eye at the origin.
void BuildLine(const LineRenderer& lr, const ViewXf& view, Geometry& g) {
    std::vector<Vector3> pts;
    for (const auto& p : lr.WorldPositions()) pts.push_back(view.Point(p));
    // Closing the loop repeats the first point at the end, so the closing segment is built like
    // the others.
    if (lr.loop && pts.size() > 2) pts.push_back(pts.front());
    const size_t n = pts.size();
    // A single point has no direction; the geometry stays empty and DrawTransient skips it.
    if (n < 2) return;
    // Length covered up to each point. Colour, width and the u coordinate follow it, so unevenly
    // spaced points do not stretch them.
    std::vector<float> along(n, 0.0f);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vector3::Distance(pts[i], pts[i - 1]);
    // If all points coincide the length is 0, and dividing by 1 instead gives t = 0.
    const float total = along.back() > 0 ? along.back() : 1.0f;
    const auto base = static_cast<std::uint32_t>(g.v.size());
    for (size_t i = 0; i < n; ++i) {
        const float t = along[i] / total;
        Vector3 tangent;
        // Both ends of a closed line take the same tangent so that the seam has no gap. For A, B,
        // C, D the list is A, B, C, D, A, and first and last both use B - D. Other points use
        // their two neighbours, and open ends the one they have.
        if (lr.loop && n > 2 && (i == 0 || i == n - 1)) tangent = pts[1] - pts[n - 2];
        else tangent = pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0];
        // At right angles to both the line and the direction to the eye, which is -pts[i] since
        // the eye is at the origin. That shows the ribbon's full width from any angle.
        Vector3 side = Vector3::Cross(tangent, -pts[i]).normalized();
        // A line running straight at the eye has no such direction, and any fixed one will do.
        if (side.sqrMagnitude() == 0) side = Vector3(0, 1, 0);
        // Half the width, because the ribbon extends to both sides of the point.
        const float w = Mathf::LerpUnclamped(lr.startWidth, lr.endWidth, t) * lr.widthMultiplier * 0.5f;
        const Color c = Color::Lerp(lr.startColor, lr.endColor, t);
        g.v.push_back(MakeVertex(pts[i] - side * w, {t, 0}, c));
        g.v.push_back(MakeVertex(pts[i] + side * w, {t, 1}, c));
    }
    // Point i owns vertices 2i and 2i + 1, and each neighbouring pair of points makes two
    // triangles: 3 points give 6 vertices and 12 indices.
    for (std::uint32_t i = 0; i + 1 < n; ++i) {
        const std::uint32_t a = base + 2 * i;
        g.i.insert(g.i.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
}

void BuildParticles(const ParticleSystem& ps, const ViewXf& view, bool sortBackToFront, Geometry& g) {
    // Locally simulated particles are stored relative to their node and go through its matrix
    // first; the others are in world space already.
    const bool local = ps.main.simulationSpace == ParticleSystemSimulationSpace::Local;
    const Matrix4x4 m = local ? LocalToWorldMatrix(ps.transform()) : Matrix4x4::identity();
    const Quaternion rot = local ? ps.transform()->rotation() : Quaternion::identity();
    struct P { Vector3 c; Vector3 vel; float size; float rot; Color col; };
    std::vector<P> list;
    list.reserve(ps.particles().size());
    for (const auto& p : ps.particles()) {
        const Vector3 w = local ? m.MultiplyPoint3x4(p.position) : p.position;
        // Velocity is turned with the node but not scaled by it.
        const Vector3 vel = local ? rot * p.velocity : p.velocity;
        list.push_back({view.Point(w), view.Dir(vel), ps.CurrentSize(p), p.rotation, ps.CurrentColor(p)});
    }
    // Larger z is farther from the eye, so this puts the farthest first.
    if (sortBackToFront) std::sort(list.begin(), list.end(), [](const P& a, const P& b) { return a.c.z > b.c.z; });
    for (const auto& p : list) {
        // Behind the eye or level with it, so there is nothing to show.
        if (p.c.z <= 0) continue;
        const float h = p.size * 0.5f;
        if (ps.renderMode == ParticleSystem::RenderMode::Stretch) {
            Vector2 d(p.vel.x, p.vel.y);
            const float speed = p.vel.magnitude();
            // The motion as seen on screen sets the streak's direction. A particle flying straight
            // along the view has none, so it points up.
            d = d.magnitude() > 1e-6f ? d / d.magnitude() : Vector2(0, 1);
            // Uses the full speed, not just the part seen on screen. Size 0.5 with length scale 2,
            // at speed 10 with velocity scale 0.1, gives a length of 1 + 1 = 2.
            const float len = p.size * ps.lengthScale + speed * ps.velocityScale;
            // ax is half the length along the motion. The quad's centre is moved back by it, so
            // the leading edge sits at the particle and the streak trails behind.
            const Vector3 ax(d.x * len * 0.5f, d.y * len * 0.5f, 0), ay(-d.y * h, d.x * h, 0);
            AddQuad(g, p.c - ax, ax, ay, p.col);
        } else {
            // Rotation is in degrees about the viewing direction. The two half-axes stay at right
            // angles, so the quad turns without changing its shape.
            const float a = p.rot * Mathf::Deg2Rad;
            const float cs = std::cos(a) * h, sn = std::sin(a) * h;
            AddQuad(g, p.c, Vector3(cs, sn, 0), Vector3(-sn, cs, 0), p.col);
        }
    }
}

}  // namespace

// One camera from clear to flares. BeginCamera has to come first, because gathering lights and
// collecting items both use the view it sets up.
void GLBackend::DrawCamera(RenderSystem& scene, Camera& cam, const Target& target) {
    CameraPass pass(cam);
    BeginCamera(pass, target);
    // DrawCameras ends with the depth test off, so it is switched on for each camera.
    gl::Enable(GL_DEPTH_TEST);
    gl::DepthFunc(GL_LEQUAL);
    GatherLights(scene, pass);
    std::vector<DrawItem> items;
    std::vector<Geometry> transient;
    CollectDrawItems(scene, pass, items, transient);
    // The sky goes in after the solids and before anything see-through: it lies at the far plane, so the
    // depth test spares every pixel that a solid already covers (a planet's disc costs no sky).
    const auto firstTransparent = std::find_if(items.begin(), items.end(),
                                               [](const DrawItem& it) { return it.state.transparent; });
    // The sort in CollectDrawItems puts solids in front, so one position splits the list. With
    // nothing transparent, the second part is empty.
    const std::span<const DrawItem> all(items);
    const auto solids = static_cast<size_t>(firstTransparent - items.begin());
    DrawItems(pass, all.first(solids), transient);
    if (cam.clearFlags == CameraClearFlags::Skybox) DrawSky(pass);
    DrawItems(pass, all.subspan(solids), transient);
    // Flares appear only for a camera that carries an enabled FlareLayer.
    auto* flareLayer = cam.GetComponent<FlareLayer>();
    if (flareLayer && flareLayer->enabled()) DrawFlares(scene, pass);
    gl::Disable(GL_SCISSOR_TEST);
}

// The camera's viewport, its clear, and the values every program of the camera is given.
void GLBackend::BeginCamera(CameraPass& pass, const Target& target) {
    Camera& cam = pass.cam;
    // The camera's rect is given in fractions of the target: x 0.5 and width 0.5 on a target 1280
    // wide give pixels 640 to 1279.
    pass.vx = static_cast<int>(std::lround(cam.rect.x * target.width));
    pass.vy = static_cast<int>(std::lround(cam.rect.y * target.height));
    pass.vw = std::max(1, static_cast<int>(std::lround(cam.rect.width * target.width)));
    pass.vh = std::max(1, static_cast<int>(std::lround(cam.rect.height * target.height)));
    pass.aspect = static_cast<float>(pass.vw) / static_cast<float>(pass.vh);

    gl::BindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    gl::Viewport(pass.vx, pass.vy, pass.vw, pass.vh);
    gl::Scissor(pass.vx, pass.vy, pass.vw, pass.vh);
    // Clearing ignores the viewport and obeys the scissor rectangle. Without it, a camera that
    // covers part of the window would wipe the pictures of the others.
    gl::Enable(GL_SCISSOR_TEST);
    gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The camera before may have ended with depth writing off, and the clear would then leave its
    // depths in place.
    gl::DepthMask(GL_TRUE);
    gl::ClearDepthValue(1.0f);
    const Color bg = cam.backgroundColor;
    switch (cam.clearFlags) {
        // The background colour is laid down even when a sky will follow, as DrawSky draws nothing
        // if the sky material, mesh or program is missing.
        case CameraClearFlags::Skybox:
            gl::ClearColor(bg.r, bg.g, bg.b, bg.a);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::SolidColor:
            gl::ClearColor(bg.r, bg.g, bg.b, bg.a);
            gl::Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the colours drawn so far and resets depth, so this camera's objects appear over
        // earlier ones whatever their distance.
        case CameraClearFlags::Depth: gl::Clear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }

    pass.camRot = cam.transform()->rotation();
    pass.view.Set(pass.camRot, cam.transform()->position());
    pass.proj = cam.ProjectionMatrix(pass.aspect);
    // A plain depth buffer resolves a camera whose far plane is at most this many times its near one (24 bits
    // keep a part in a few thousand at the far plane); wider ranges need logarithmic depth, which every
    // fragment has to write, and that stops the driver from skipping hidden fragments before shading them.
    constexpr float kPlainDepthRange = 1e4f;
    // A near plane of 0.3 puts the limit at a far plane of 3,000: a far plane of 1,000 uses plain
    // depth, 10,000 uses logarithmic depth. Orthographic cameras stay with plain depth.
    const bool logDepth = !cam.orthographic && cam.farClipPlane > kPlainDepthRange * cam.nearClipPlane;
    // Scales log2(depth + 1) so that it reaches 1 at the far plane. A far plane of 1,023 gives 1 /
    // 10 = 0.1.
    pass.logC = logDepth ? 1.0f / std::log2(cam.farClipPlane + 1.0f) : 0.0f;
    // Height that one pixel covers at distance 1: with a 60 degree view and 1,080 rows it is 2 *
    // 0.577 / 1080, about 0.00107. It is 0 for an orthographic camera, where size does not depend
    // on distance.
    pass.pixelAngle = cam.orthographic
                          ? 0.0f
                          : 2.0f * std::tan(cam.fieldOfView * Mathf::Deg2Rad * 0.5f) / static_cast<float>(pass.vh);
    pass.viewToWorld = Matrix4x4::Rotate(pass.camRot);
    // A new stamp makes the values held by each program out of date without visiting them.
    pass.stamp = ++frame_->cameraStamp;
    pass.t = Time::time();
    RenderSettings::AmbientColors(pass.ambSky, pass.ambEq, pass.ambGround);
    // Which way is up, in view space, so that shaders can use it together with view-space normals.
    pass.upView = pass.view.Dir(Vector3::up());
    const bool fogOn = RenderSettings::fog();
    // Mode 0 stands for no fog and chooses the variant compiled without it; the first fog
    // parameter repeats the same number.
    pass.fogMode = fogOn ? static_cast<int>(RenderSettings::fogMode()) : 0;
    pass.fogParams = Vector4(fogOn ? static_cast<float>(RenderSettings::fogMode()) : 0.0f,
                             RenderSettings::fogStartDistance(), RenderSettings::fogEndDistance(),
                             RenderSettings::fogDensity());
    pass.fogColor = RenderSettings::fogColor();
}

// Makes a program current and gives it the camera's values. Those stay stored in the program, so
// they are sent once for each camera, not once for each draw.
void GLBackend::UsePerCamera(Program* p, const CameraPass& pass, const Matrix4x4& projection, float logDepth) {
    if (current_ != p) {
        gl::UseProgram(p->id);
        current_ = p;
    }
    // When the stamp matches, `projection` and `logDepth` are not looked at. A caller that needs
    // other values for the same program within one camera has to set them itself and reset the
    // stamp, as DrawFlares does.
    if (p->cameraStamp == pass.stamp) return;
    p->cameraStamp = pass.stamp;
    if (p->proj >= 0) gl::UniformMatrix4fv(p->proj, 1, GL_FALSE, projection.data());
    if (p->logC >= 0) gl::Uniform1f(p->logC, logDepth);
    if (p->viewToWorld >= 0) gl::UniformMatrix4fv(p->viewToWorld, 1, GL_FALSE, pass.viewToWorld.data());
    // Viewport width and height, one over the height, and the angle of a pixel.
    if (p->screen >= 0)
        gl::Uniform4f(p->screen, static_cast<float>(pass.vw), static_cast<float>(pass.vh), 1.0f / pass.vh,
                      pass.pixelAngle);
    // Time in four speeds: at 10 seconds the shader gets 0.5, 10, 20 and 30.
    if (p->time >= 0)
        gl::Uniform4f(p->time, static_cast<float>(pass.t / 20), static_cast<float>(pass.t),
                      static_cast<float>(2 * pass.t), static_cast<float>(3 * pass.t));
    if (p->ambSky >= 0) gl::Uniform3f(p->ambSky, pass.ambSky.r, pass.ambSky.g, pass.ambSky.b);
    if (p->ambEq >= 0) gl::Uniform3f(p->ambEq, pass.ambEq.r, pass.ambEq.g, pass.ambEq.b);
    if (p->ambGround >= 0) gl::Uniform3f(p->ambGround, pass.ambGround.r, pass.ambGround.g, pass.ambGround.b);
    if (p->upView >= 0) gl::Uniform3f(p->upView, pass.upView.x, pass.upView.y, pass.upView.z);
    if (p->fogColor >= 0) gl::Uniform4f(p->fogColor, pass.fogColor.r, pass.fogColor.g, pass.fogColor.b, pass.fogColor.a);
    if (p->fogParams >= 0)
        gl::Uniform4f(p->fogParams, pass.fogParams.x, pass.fogParams.y, pass.fogParams.z, pass.fogParams.w);
}

void GLBackend::BindMaterial(Program* p, const Material& m) {
    // Walks the uniforms the program has, not the properties of the material, so properties that
    // the shader does not use cost nothing. The program must already be current.
    for (const auto& u : p->material) {
        switch (u.kind) {
            case Program::Kind::Float: gl::Uniform1f(u.loc, m.GetFloat(u.name)); break;
            case Program::Kind::Int: gl::Uniform1i(u.loc, m.GetInt(u.name)); break;
            case Program::Kind::Vec2: {
                const Vector4 v = m.GetVector(u.name);
                gl::Uniform2f(u.loc, v.x, v.y);
                break;
            }
            case Program::Kind::Vec3: {
                const Vector4 v = m.GetVector(u.name);
                gl::Uniform3f(u.loc, v.x, v.y, v.z);
                break;
            }
            case Program::Kind::Vec4: {
                const Vector4 v = m.GetVector(u.name);
                gl::Uniform4f(u.loc, v.x, v.y, v.z, v.w);
                break;
            }
            case Program::Kind::ST: {
                // Scale goes into x and y, offset into z and w.
                const Vector2 s = m.GetTextureScale(u.name), o = m.GetTextureOffset(u.name);
                gl::Uniform4f(u.loc, s.x, s.y, o.x, o.y);
                break;
            }
            case Program::Kind::Texture: {
                // Comes before Upload, which may bind the texture in order to send its pixels and
                // would otherwise disturb another sampler's unit.
                gl::ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
                const auto tex = m.GetTexture(u.name);
                // A property without a texture reaches Upload as null and gets the fallback
                // recorded from the shader.
                gl::BindTexture(GL_TEXTURE_2D, Upload(tex.get(), u.fallback));
                break;
            }
        }
    }
    // Code that binds textures without choosing a unit goes on working with unit 0.
    gl::ActiveTexture(GL_TEXTURE0);
}

// Sky: the dome and the stars round the camera, behind everything, turned by the view alone.
void GLBackend::DrawSky(const CameraPass& pass) {
    const Camera& cam = pass.cam;
    // An orthographic camera looks along a single direction and would see one point of the sky, so
    // it gets a 60 degree perspective view. The near and far planes are the sky's own and do not
    // depend on the camera's.
    const Matrix4x4 skyProj =
        Matrix4x4::PerspectiveLH(cam.orthographic ? 60.0f : cam.fieldOfView, pass.aspect, 0.05f, 20.0f);
    // Leaving out the position keeps the sky at the same distance wherever the camera goes.
    const Matrix4x4 skyView = Matrix4x4::Rotate(Quaternion::Inverse(pass.camRot));
    // The view's four side planes (inward normals, in world directions), for the star patches.
    const float tanHalfV = std::tan((cam.orthographic ? 60.0f : cam.fieldOfView) * Mathf::Deg2Rad * 0.5f);
    const Vector3 forward = pass.camRot * Vector3::forward(), right = pass.camRot * Vector3::right(),
                  up = pass.camRot * Vector3::up();
    // Each normal is at right angles to the view's edge it stands for: the left edge runs along
    // forward - right * t with t = tanHalfV * aspect, and its product with forward * t + right is
    // t - t = 0. Directions inside the view give a positive product with all four.
    const Vector3 sides[4] = {(forward * (tanHalfV * pass.aspect) + right).normalized(),
                              (forward * (tanHalfV * pass.aspect) - right).normalized(),
                              (forward * tanHalfV + up).normalized(), (forward * tanHalfV - up).normalized()};
    // `scale` (brightness, size, share of the stars) comes from the sky material, for the star pass.
    auto drawSky = [&](const Material* m, const Mesh* mesh, const Material* scale,
                       std::span<const RenderSettings::StarPatch> patches) {
        // Material, mesh and shader may each be missing, and a shader not meant for skies is
        // refused; the sky is then left out.
        if (!m || !mesh || !m->shader() || !m->shader()->isSkybox()) return;
        Program* p = GetProgram(m->shader(), m->variantMask());
        if (!p) return;
        // Handing over a different projection is possible because CollectDrawItems turns skybox
        // shaders away, so no ordinary object shares this program during the camera.
        UsePerCamera(p, pass, skyProj, 0.0f);
        if (p->mv >= 0) gl::UniformMatrix4fv(p->mv, 1, GL_FALSE, skyView.data());
        if (p->invProj >= 0) gl::UniformMatrix4fv(p->invProj, 1, GL_FALSE, skyProj.inverse().data());
        BindMaterial(p, *m);
        float share = 1.0f, starSize = m->HasProperty("_StarSize") ? m->GetFloat("_StarSize") : 1.0f;
        if (scale) {
            // Overwrites two values that BindMaterial has just set with the product of both
            // materials' settings. It acts on the uniform alone, so the star material itself is
            // unchanged.
            for (const auto& u : p->material)
                if (u.kind == Program::Kind::Float && (u.name == "_StarBrightness" || u.name == "_StarSize") &&
                    scale->HasProperty(u.name))
                    gl::Uniform1f(u.loc, m->GetFloat(u.name) * scale->GetFloat(u.name));
            if (scale->HasProperty("_StarSize")) starSize *= scale->GetFloat("_StarSize");
            // A density from 0 to 1.5 becomes a share from 0 to 1, so density 1 shows two thirds
            // of the stars.
            if (scale->HasProperty("_StarDensity")) share = Mathf::Clamp(scale->GetFloat("_StarDensity"), 0.0f, 1.5f) / 1.5f;
        }
        RenderState st = ResolveRenderState(*m);
        // The sky is drawn between solids and transparent things and must leave no depth that
        // could hide the latter.
        st.zWrite = false;
        // The camera is inside the dome and sees its inner side, so culling stays off.
        st.cull = CullMode::Off;
        ApplyState(st, false);
        int count = 0;
        BindMesh(*mesh, count);
        if (patches.empty()) {
            // Stars are in random order, so a leading share of them is an even thinning.
            count = static_cast<int>(count / 3 * share) * 3;
            // The count has been cut to whole triangles: 1,000 triangles at a share of 0.5 leave
            // 500, or 1,500 indices.
            if (count > 0) gl::DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
            return;
        }
        // Only the patches that reach into the view, widened by the largest star's disc (the discs are sized
        // in pixels, at most three times "_StarSize") and a pixel more. A cone reaches into a side's half
        // of space when its axis is less than a right angle plus its half-angle away from the side's normal.
        const float margin = std::sin(std::min(1.0f, (3 * starSize + 1) * 2 * tanHalfV / static_cast<float>(pass.vh)));
        // Each star is a single triangle of three indices.
        const auto stars = static_cast<std::uint32_t>(count / 3);
        for (const auto& patch : patches) {
            // Skips a patch that reaches past the indices the mesh really has, so that the draw
            // cannot read outside the buffer.
            if (patch.firstStar + patch.starCount > stars) continue;
            // Being less than 90 degrees plus the half-angle from the normal is the same as a dot
            // product above minus the half-angle's sine. A sine of 0.1 with a margin of 0.004
            // accepts products down to -0.104.
            const float reach = -std::min(1.0f, patch.sinReach + margin);
            bool seen = true;
            // The patch must pass all four sides. One just outside a corner may pass as well,
            // which costs a needless draw but never loses a star.
            for (const Vector3& n : sides) seen = seen && Vector3::Dot(patch.axis, n) >= reach;
            // Each patch is thinned by the same share, so the density stays even across the sky.
            const auto drawn = static_cast<GLsizei>(static_cast<float>(patch.starCount) * share);
            // The last argument is an offset in bytes into the index buffer: first star 100 begins
            // at index 300, which is byte 1,200.
            if (seen && drawn > 0)
                gl::DrawElements(GL_TRIANGLES, drawn * 3, GL_UNSIGNED_INT,
                                 reinterpret_cast<const void*>(std::uintptr_t{patch.firstStar} * 3 * sizeof(std::uint32_t)));
        }
    };
    // Sky vertices stand at the far plane (depth 1): only pixels that nothing has drawn on pass.
    gl::Enable(GL_DEPTH_TEST);
    // Must accept equality, because the cleared depth is 1 as well and a strict test would reject
    // the whole sky.
    gl::DepthFunc(GL_LEQUAL);
    const auto dome = RenderSettings::skybox();
    drawSky(dome.get(), RenderSettings::skyDome().get(), nullptr, {});
    const auto& stars = RenderSettings::stars();
    // Stars come after the dome so that they are drawn over it. Without a dome there is no
    // scaling, and their own material decides.
    drawSky(stars.material.get(), stars.mesh.get(), dome ? dome.get() : nullptr, stars.patches);
}

// Lights of this camera, in view space.
void GLBackend::GatherLights(RenderSystem& scene, CameraPass& pass) {
    for (Light* l : scene.lights()) {
        // Lights that add nothing are left out here, so they do not take up slots later.
        if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
        CameraPass::LightData d;
        d.directional = l->type == LightType::Directional;
        d.worldPos = l->transform()->position();
        // Keeps 1 / range² finite for a light whose range is 0.
        d.range = std::max(l->range, 1e-4f);
        // The brightest colour channel times the intensity, used only to rank lights.
        d.strength = l->intensity * l->color.maxColorComponent();
        d.mask = l->cullingMask;
        d.color = Vector4(l->color.r * l->intensity, l->color.g * l->intensity, l->color.b * l->intensity, 1);
        const Vector3 fwd = pass.view.Dir(l->transform()->forward());
        if (d.directional) {
            // Points from the surface to the light, the reverse of the way the light shines. The 0
            // marks it as a direction.
            d.pos = Vector4(-fwd, 0);
            d.atten = Vector4(0, 0, 0, 0);
            pass.directional.push_back(d);
        } else {
            d.pos = Vector4(pass.view.Point(d.worldPos), 1);
            const bool spot = l->type == LightType::Spot;
            // spotAngle is the full angle of the cone, so half of it is the outer limit, and the
            // inner limit lies at four fifths of that. For 60 degrees the cosines are those of 30
            // and 24 degrees, 0.866 and 0.914. The clamp keeps the cone below a half space.
            const float outer = std::cos(Mathf::Clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
            const float inner = std::cos(Mathf::Clamp(l->spotAngle, 1.0f, 179.0f) * 0.4f * Mathf::Deg2Rad);
            d.atten = Vector4(1.0f / (d.range * d.range), outer, inner, spot ? 1.0f : 0.0f);
            d.spot = Vector4(fwd, 0);
            pass.local.push_back(d);
        }
    }
    // Strongest first, so SelectLights can stop after the first few. A stable sort keeps equal
    // lights in scene order, so the choice does not change from frame to frame.
    std::stable_sort(pass.directional.begin(), pass.directional.end(),
                     [](const CameraPass::LightData& a, const CameraPass::LightData& b) { return a.strength > b.strength; });
    pass.maxPoint = RenderQuality::MaxPointLights();
}

// The strongest directional lights and the nearest local ones whose range reaches the object's box.
GLBackend::CameraPass::LightSet GLBackend::CameraPass::SelectLights(const Bounds& b, unsigned layerBit) const {
    // Choosing for each object separately lets a scene hold many more lights than a shader can
    // take.
    LightSet ls;
    auto add = [&](const LightData& d) {
        ls.pos[ls.n] = d.pos;
        ls.col[ls.n] = d.color;
        ls.att[ls.n] = d.atten;
        ls.spot[ls.n] = d.spot;
        ++ls.n;
    };
    for (const auto& d : directional) {
        // At most three directional lights, and the slots left over go to the local ones.
        if (ls.n >= 3) break;
        if (d.mask & layerBit) add(d);
    }
    std::vector<std::pair<float, const LightData*>> near;
    for (const auto& d : local) {
        if (!(d.mask & layerBit)) continue;
        const float sq = b.SqrDistance(d.worldPos);
        // Lower ranks first: squared distance as a part of squared range, divided by strength. At
        // distance 5 with range 10, a light of strength 2 scores 0.25 / 2 = 0.125 and goes before
        // one of strength 1 with 0.25. The stored pointers hold because `local` does not change
        // here.
        if (sq < d.range * d.range) near.push_back({sq / (d.range * d.range) / std::max(d.strength, 1e-4f), &d});
    }
    std::sort(near.begin(), near.end(), [](auto& x, auto& y) { return x.first < y.first; });
    // Ends at whichever comes first: no more candidates, the quality level's limit on local
    // lights, or a full set.
    for (size_t i = 0; i < near.size() && static_cast<int>(i) < maxPoint && ls.n < ShaderLibrary::kMaxLights; ++i)
        add(*near[i].second);
    // Three lights use the variant with four slots, so the fourth entry must hold something
    // defined. It gets a real direction, not a zero vector.
    for (int i = ls.n; i < ls.slots(); ++i) {
        ls.pos[i] = Vector4(0, 0, 1, 0);
        ls.col[i] = ls.att[i] = ls.spot[i] = Vector4();
    }
    return ls;
}

namespace {

// The program must be current. The count sent is that of the real lights, while the arrays are
// sent up to the padded number of slots.
void BindLights(GLBackend::Program* p, const GLBackend::CameraPass::LightSet& ls) {
    if (p->lightCount >= 0) gl::Uniform1i(p->lightCount, ls.n);
    const int slots = ls.slots();
    // The variant without lights has no arrays to fill.
    if (slots == 0) return;
    // Passing the address of the first x works because the Vector4 entries are four floats each
    // and lie directly after one another.
    if (p->lightPos >= 0) gl::Uniform4fv(p->lightPos, slots, &ls.pos[0].x);
    if (p->lightColor >= 0) gl::Uniform4fv(p->lightColor, slots, &ls.col[0].x);
    if (p->lightAtten >= 0) gl::Uniform4fv(p->lightAtten, slots, &ls.att[0].x);
    if (p->lightSpot >= 0) gl::Uniform4fv(p->lightSpot, slots, &ls.spot[0].x);
}

}  // namespace

// Collect what this camera draws, in drawing order: opaque before transparent, then queue, sorting order
// and distance (near first when opaque, far first when transparent).
void GLBackend::CollectDrawItems(RenderSystem& scene, const CameraPass& pass, std::vector<DrawItem>& items,
                                 std::vector<Geometry>& transient) {
    for (Renderer* r : scene.VisibleRenderers(pass.cam, true, pass.aspect)) {
        r->MarkVisible();
        const unsigned layerBit = 1u << r->gameObject()->layer();
        const Bounds b = r->bounds();
        const float dist = pass.view.Point(b.center).z;
        auto push = [&](Material* m, DrawItem base) {
            // Skybox materials belong to DrawSky, which gives their programs a projection of its
            // own.
            if (!m || !m->shader() || m->shader()->isSkybox()) return;
            base.material = m;
            base.state = ResolveRenderState(*m);
            // `base` is a copy for each call, so several materials on one renderer do not disturb
            // each other.
            items.push_back(base);
        };
        DrawItem base;
        base.renderer = r;
        base.dist = dist;
        base.bounds = b;
        base.layerBit = layerBit;
        switch (r->kind()) {
            case Renderer::Kind::Mesh: {
                const Mesh* mesh = static_cast<MeshRenderer*>(r)->mesh();
                const Matrix4x4 world = LocalToWorldMatrix(r->transform());
                base.mv = pass.view.ModelView(world);
                // A negative determinant means an odd number of mirrored axes: a scale of (-1, 1,
                // 1) flips the winding, (-1, -1, 1) does not.
                base.flip = world.determinant() < 0;
                base.mesh = mesh;
                // Each material becomes an item of its own, and each of them draws the whole mesh.
                for (const auto& m : r->sharedMaterials()) push(m.get(), base);
                break;
            }
            case Renderer::Kind::Line: {
                Geometry g;
                // Ribbons are turned towards the eye, so they have to be built again for each
                // camera.
                BuildLine(*static_cast<LineRenderer*>(r), pass.view, g);
                // Taken before push_back, so it is the index the new geometry is about to get.
                base.transient = static_cast<int>(transient.size());
                transient.push_back(std::move(g));
                push(r->sharedMaterial() ? r->sharedMaterial().get() : frame_->defaultParticle.get(), base);
                break;
            }
            case Renderer::Kind::Particles: {
                Material* m = r->sharedMaterial() ? r->sharedMaterial().get() : frame_->defaultParticle.get();
                // The blend state is needed already here, to decide whether the particles have to
                // be sorted before their quads are built.
                const RenderState st = ResolveRenderState(*m);
                Geometry g;
                // Additive light needs no order; blended particles are drawn from the back.
                BuildParticles(*static_cast<ParticleSystem*>(r), pass.view, st.dstBlend != BlendFactor::One, g);
                base.transient = static_cast<int>(transient.size());
                transient.push_back(std::move(g));
                push(m, base);
                break;
            }
        }
    }
    // Stable, so items that are equal in everything keep the order in which they were collected,
    // and several materials on one mesh stay in sequence.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        // DrawCamera relies on this being the first key when it splits the list into solids and
        // the rest.
        if (a.state.transparent != b.state.transparent) return !a.state.transparent;
        if (a.state.queue != b.state.queue) return a.state.queue < b.state.queue;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
        // Near solids first lets the depth test reject what they hide; far transparent things
        // first lets nearer ones blend over them.
        return a.state.transparent ? a.dist > b.dist : a.dist < b.dist;
    });
}

// The opaque and transparent passes: each item with its lights, material and state. Before the first
// transparent item, fading solids claim their nearest surfaces in depth, so their colour pass blends only those.
void GLBackend::DrawItems(const CameraPass& pass, std::span<const DrawItem> items,
                          const std::vector<Geometry>& transient) {
    // Makes the depth pass run once for a call. In the call for the solids no item is transparent,
    // so it never runs there.
    bool prepassDone = false;
    for (const DrawItem& it : items) {
        if (it.state.transparent && !prepassDone) {
            prepassDone = true;
            // With colour writing off these draws change depth only.
            gl::ColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            // All fading meshes go before any of them is coloured. The colour pass then reaches
            // the same depth again, which GL_LEQUAL lets through, while their farther surfaces
            // fail. Lines and particles have no mesh and take no part.
            for (const DrawItem& fading : items)
                if (fading.state.transparent && fading.state.depthPrepass && fading.mesh)
                    DrawOne(pass, fading, transient, true);
            gl::ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        }
        DrawOne(pass, it, transient, false);
    }
}

// `depthOnly` draws a mesh into the depth buffer alone, through the item's own program (log depth, discards).
void GLBackend::DrawOne(const CameraPass& pass, const DrawItem& it, const std::vector<Geometry>& transient,
                        bool depthOnly) {
    // The number of lights found decides which variant is fetched next, so they are chosen before
    // the program.
    const CameraPass::LightSet lights = pass.SelectLights(it.bounds, it.layerBit);
    Program* p =
        GetProgram(it.material->shader(), it.material->variantMask(), lights.slots(), pass.fogMode, pass.logC > 0);
    // A shader that failed to build was logged by GetProgram; the item is simply not drawn.
    if (!p) return;
    UsePerCamera(p, pass, pass.proj, pass.logC);
    BindMaterial(p, *it.material);
    // Lights are sent for each item, since two objects using the same program may have different
    // ones.
    BindLights(p, lights);
    // One and Zero replace instead of blending, and depth writing is forced on because the
    // material's own state may have it off. Culling stays as the material has it, so both passes
    // draw the same faces.
    if (depthOnly) {
        RenderState st = it.state;
        st.srcBlend = BlendFactor::One;
        st.dstBlend = BlendFactor::Zero;
        st.zWrite = true;
        ApplyState(st, it.flip);
    } else {
        ApplyState(it.state, it.flip);
    }
    if (it.mesh) {
        if (p->mv >= 0) gl::UniformMatrix4fv(p->mv, 1, GL_FALSE, it.mv.data());
        // The inverse is worked out only for programs that read normals.
        if (p->normal >= 0) {
            float nm[9];
            NormalMatrix(it.mv, nm);
            gl::UniformMatrix3fv(p->normal, 1, GL_FALSE, nm);
        }
        int count = 0;
        BindMesh(*it.mesh, count);
        if (count > 0) gl::DrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
    } else if (it.transient >= 0) {
        // Line and particle corners are already in view space, so model-view and normal matrix are
        // the identity.
        const Matrix4x4 id = Matrix4x4::identity();
        static const float nm[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        if (p->mv >= 0) gl::UniformMatrix4fv(p->mv, 1, GL_FALSE, id.data());
        if (p->normal >= 0) gl::UniformMatrix3fv(p->normal, 1, GL_FALSE, nm);
        // Ribbons and billboards are seen from both sides.
        RenderState st = it.state;
        st.cull = CullMode::Off;
        // Replaces the state set above; mirroring plays no part, as the node's scale is already in
        // the points.
        ApplyState(st, false);
        const Geometry& g = transient[static_cast<size_t>(it.transient)];
        DrawTransient(g.v, g.i);
    }
}

// Lens flares, over everything, in normalised screen coordinates.
void GLBackend::DrawFlares(RenderSystem& scene, const CameraPass& pass) {
    const Camera& cam = pass.cam;
    const float aspect = pass.aspect;
    // One batch for each texture, so all flares together need at most two draws.
    Geometry dots, rings;
    for (LensFlare* f : scene.flares()) {
        if (!f->isActiveAndEnabled() || f->fade() <= 0) continue;
        // The flare's layer has to be among those the camera shows.
        if (!(cam.cullingMask & (1u << f->gameObject()->layer()))) continue;
        float fx, fy;
        if (!RenderSystem::FlareViewportPoint(cam, *f, aspect, fx, fy)) continue;
        const float k = std::max(0.0f, f->brightness) * f->fade();
        if (k <= 0) continue;
        // From viewport coordinates 0..1 to -1..1: 0.75 becomes 0.5.
        const Vector3 c(fx * 2 - 1, fy * 2 - 1, 0);
        // The size grows with brightness up to 4, where the half-height is 0.8; beyond that only
        // the colour gets stronger.
        const float s = 0.20f * std::min(k, 4.0f);
        // Screen coordinates span -1..1 both ways whatever the shape of the picture, so widths are
        // divided by the aspect ratio to keep the discs round.
        const float ix = 1.0f / aspect;
        const Color col = f->color * k;
        AddQuad(dots, c, Vector3(s * ix, 0, 0), Vector3(0, s, 0), Color(col.r, col.g, col.b, 1));
        // A wide, flat streak through the same point, 3.5 times the glow's width and 0.045 of its
        // height.
        AddQuad(dots, c, Vector3(s * 3.5f * ix, 0, 0), Vector3(0, s * 0.045f, 0), Color(col.r, col.g, col.b, 1) * 0.6f);
        // Ghosts along the line through the centre of the picture.
        struct Ghost { float t, size; Color tint; bool ring; };
        static const Ghost ghosts[] = {{0.45f, 0.05f, {0.5f, 0.8f, 1.0f, 1}, false},
                                       {1.25f, 0.09f, {0.4f, 1.0f, 0.6f, 1}, true},
                                       {1.55f, 0.03f, {1.0f, 0.7f, 0.4f, 1}, false},
                                       {2.1f, 0.16f, {0.6f, 0.6f, 1.0f, 1}, true}};
        for (const auto& g : ghosts) {
            // The centre of the picture is 0, so the factor moves the ghost along the line through
            // it: 0.45 gives 0.55 of the way out to the light, 1.25 gives -0.25 on the far side,
            // and 2.1 gives -1.1, beyond the light's mirror image.
            const Vector3 gp = c * (1.0f - g.t);
            const float gs = g.size * std::min(k, 2.0f);
            const Color gc = Color(col.r * g.tint.r, col.g * g.tint.g, col.b * g.tint.b, 1) * 0.22f;
            AddQuad(g.ring ? rings : dots, gp, Vector3(gs * ix, 0, 0), Vector3(0, gs, 0), gc);
        }
    }
    if (dots.v.empty() && rings.v.empty()) return;
    // Flares lie over the finished picture, so depths already drawn must not cut into them.
    gl::Disable(GL_DEPTH_TEST);
    const Matrix4x4 id = Matrix4x4::identity();
    auto drawBatch = [&](Geometry& g, Material& m) {
        if (g.v.empty()) return;
        Program* p = GetProgram(m.shader(), 0);
        if (!p) return;
        UsePerCamera(p, pass, pass.proj, pass.logC);
        // The corners are final screen coordinates, so projection, logarithmic depth and fog are
        // all neutralised. This follows UsePerCamera because that call may just have uploaded the
        // camera's own values.
        if (p->proj >= 0) gl::UniformMatrix4fv(p->proj, 1, GL_FALSE, id.data());
        if (p->logC >= 0) gl::Uniform1f(p->logC, 0.0f);
        if (p->fogParams >= 0) gl::Uniform4f(p->fogParams, 0, 0, 0, 0);
        p->cameraStamp = -1;  // the next user restores the camera's own values
        if (p->mv >= 0) gl::UniformMatrix4fv(p->mv, 1, GL_FALSE, id.data());
        BindMaterial(p, m);
        RenderState st = ResolveRenderState(m);
        st.cull = CullMode::Off;
        ApplyState(st, false);
        DrawTransient(g.v, g.i);
    };
    drawBatch(dots, *frame_->flareDot);
    drawBatch(rings, *frame_->flareRing);
    // Puts back what DrawCamera had switched on.
    gl::Enable(GL_DEPTH_TEST);
}


// Draws the cameras into a target of its own and returns RGBA bytes, top row first. The result is
// empty when the backend is not working, a size is not positive, the size is beyond the GPU's
// limit or the target cannot be made.
std::vector<std::uint8_t> GLBackend::Capture(RenderSystem& scene, int width, int height, int superSize) {
    if (!ok_ || width <= 0 || height <= 0) return {};
    // superSize multiplies both sides: 1920 by 1080 at 2 gives 3840 by 2160, four times the
    // pixels.
    const int w = width * superSize, h = height * superSize;
    GLint maxSize = 0;
    gl::GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (w > maxSize || h > maxSize) {
        Log::Error("Screenshot: " + std::to_string(w) + "x" + std::to_string(h) + " exceeds what the GPU can draw");
        return {};
    }
    // Multisampled drawing (as the window would draw the frame), resolved into a plain target for reading.
    const int samples = WantsMultisampling(scene) ? msaa_ : 0;
    GLuint fbo = 0, color = 0, depth = 0, resolveFbo = 0, resolveColor = 0;
    gl::GenFramebuffers(1, &fbo);
    gl::BindFramebuffer(GL_FRAMEBUFFER, fbo);
    gl::GenRenderbuffers(1, &color);
    gl::BindRenderbuffer(GL_RENDERBUFFER, color);
    if (samples > 0) gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
    else gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    gl::GenRenderbuffers(1, &depth);
    gl::BindRenderbuffer(GL_RENDERBUFFER, depth);
    if (samples > 0) gl::RenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    else gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    std::vector<std::uint8_t> px;
    // Objects are made before this check and deleted after it on both paths, so a failure leaks
    // nothing.
    if (gl::CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        DrawCameras(scene, Target{fbo, w, h});
        GLuint readFbo = fbo;
        if (samples > 0) {
            // ReadPixels cannot read a multisampled framebuffer, so the samples are averaged into
            // this second one first. It holds colour only, as depth is not needed after the
            // cameras are done.
            gl::GenFramebuffers(1, &resolveFbo);
            gl::BindFramebuffer(GL_FRAMEBUFFER, resolveFbo);
            gl::GenRenderbuffers(1, &resolveColor);
            gl::BindRenderbuffer(GL_RENDERBUFFER, resolveColor);
            gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
            gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor);
            gl::BindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
            gl::BindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo);
            gl::BlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            readFbo = resolveFbo;
        }
        // The interface over the resolved picture, as the window draws it.
        gl::BindFramebuffer(GL_FRAMEBUFFER, readFbo);
        // The overlay starts from a viewport that covers the whole enlarged picture, and it is
        // told the factor so that it can scale itself.
        gl::Viewport(0, 0, w, h);
        Screenshot::overlayDraw().Invoke(w, h, superSize);
        // Overlay code may have bound a framebuffer of its own, and ReadPixels takes whatever is
        // bound.
        gl::BindFramebuffer(GL_FRAMEBUFFER, readFbo);
        // Widened before multiplying, so that a large picture does not overflow int.
        std::vector<std::uint8_t> raw(static_cast<size_t>(w) * h * 4);
        gl::ReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
        // Pictures are stored top row first; OpenGL reads bottom row first. The picture is opaque.
        px.resize(raw.size());
        const size_t row = static_cast<size_t>(w) * 4;
        // With 3 rows, output row 0 comes from raw row 2, row 1 from row 1 and row 2 from row 0.
        for (int y = 0; y < h; ++y)
            std::memcpy(&px[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(h - 1 - y) * row], row);
        // Alpha is every fourth byte, starting with byte 3. What blending left there would make
        // parts of the saved picture see-through.
        for (size_t i = 3; i < px.size(); i += 4) px[i] = 255;
    } else {
        Log::Error("Screenshot: the offscreen target could not be made");
    }
    // Back to the window's framebuffer before the offscreen ones are deleted.
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::DeleteFramebuffers(1, &fbo);
    gl::DeleteRenderbuffers(1, &color);
    gl::DeleteRenderbuffers(1, &depth);
    // These two exist only when a multisampled picture was resolved.
    if (resolveFbo) gl::DeleteFramebuffers(1, &resolveFbo);
    if (resolveColor) gl::DeleteRenderbuffers(1, &resolveColor);
    return px;
}

}  // namespace vk
