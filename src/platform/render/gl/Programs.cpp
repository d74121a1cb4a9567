// Shader sources. Mesh programs share one vertex shader: blend shapes are summed from a float
// texture of deltas (2 texels per vertex per shape: position, then normal), with the weights
// coming in per instance, so renderers with different weights still draw in one instanced call.
// Fragment work is kept small for software rasterisers: one texture read, a soft two-tone light,
// a cheap highlight and a rim.

#include "platform/render/gl/Programs.h"

#include <vector>

namespace rollover::gl {

namespace {

// Builds the renderer's GL programs on demand. SourceOf pairs a vertex and a fragment body with a
// set of define lines, Compile puts the version and precision header plus those defines ahead of a
// body, and Programs::Get links the two stages and looks up their uniforms. Success and failure
// are both remembered per ProgramId, so a program is built at most once. The attribute locations
// written in these bodies must match the enums in Programs.h, and the uniform names must match the
// strings in Get. A GL context has to be current for Get and for the destructor.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_uv;
layout(location = 4) in vec4 i_model0;
layout(location = 5) in vec4 i_model1;
layout(location = 6) in vec4 i_model2;
layout(location = 7) in vec3 i_normal0;
layout(location = 8) in vec3 i_normal1;
layout(location = 9) in vec3 i_normal2;
layout(location = 10) in vec4 i_weights0;
layout(location = 11) in vec4 i_weights1;
layout(location = 12) in vec4 i_color;

uniform mat4 u_viewProjection;
uniform highp sampler2D u_shapeDeltas;
uniform int u_shapeCount;
uniform int u_vertexCount;
uniform vec3 u_lightDir;
uniform vec3 u_cameraPos;

// Lighting terms: n.l, n.h, 1 - n.v, n.y (interpolated; the fragment shader shapes them).
out vec4 v_light;
out vec4 v_color;
out vec2 v_uv;

vec3 ShapeDelta(int index) {
    return texelFetch(u_shapeDeltas, ivec2(index & 1023, index >> 10), 0).xyz;
}

void main() {
    vec3 position = a_position;
    vec3 normal = a_normal;
    for (int s = 0; s < u_shapeCount; ++s) {
        float w = s < 4 ? i_weights0[s] : i_weights1[s - 4];
        if (w > 0.0) {
            int first = 2 * s * u_vertexCount + gl_VertexID;
            position += w * ShapeDelta(first);
            normal += w * ShapeDelta(first + u_vertexCount);
        }
    }
    vec4 p = vec4(position, 1.0);
    vec3 world = vec3(dot(i_model0, p), dot(i_model1, p), dot(i_model2, p));
    vec3 n = normalize(vec3(dot(i_normal0, normal), dot(i_normal1, normal), dot(i_normal2, normal)));
    vec3 toEye = normalize(u_cameraPos - world);
    v_light = vec4(dot(n, u_lightDir), dot(n, normalize(u_lightDir + toEye)), 1.0 - max(dot(n, toEye), 0.0), n.y);
    v_color = a_color * i_color;
    v_uv = a_uv;
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// Half the look comes from thresholds. At n.l = 0 the soft step gives about 0.055, and 0.65 of
// that leaves a diffuse of about 0.036. The highlight raises n.h to the 24th power by repeated
// squaring, so it starts near n.h = 0.967 and is full near 0.979. Without BLENDED the output alpha
// is forced to 1, so a material's alpha does not reach the target from an opaque draw.
constexpr const char* kLitFragment = R"(
in vec4 v_light;
in vec4 v_color;
in vec2 v_uv;

uniform vec4 u_color;
uniform sampler2D u_mainTex;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_emission;
uniform float u_gloss;
uniform float u_rim;
uniform float u_cutoff;

out vec4 o_color;

void main() {
#ifdef TEXTURED
    vec4 base = texture(u_mainTex, v_uv) * u_color * v_color;
#else
    vec4 base = u_color * v_color;
#endif
#ifdef CUTOUT
    if (base.a < u_cutoff) discard;
#endif
    // A soft step between a lit and a shaded tone, with some of the plain falloff kept for form.
    float ndl = v_light.x;
    float diffuse = mix(smoothstep(-0.05, 0.3, ndl), max(ndl, 0.0), 0.35);
    vec3 ambient = u_ambient * (0.8 + 0.2 * v_light.w);
    float nh = max(v_light.y, 0.0);
    float nh2 = nh * nh;
    float nh4 = nh2 * nh2;
    float nh8 = nh4 * nh4;
    float highlight = smoothstep(0.45, 0.6, nh8 * nh8 * nh8) * u_gloss;
    float fresnel = clamp(v_light.z, 0.0, 1.0);
    float rim = fresnel * fresnel * fresnel * u_rim;
    vec3 lit = base.rgb * (ambient + u_lightColor * diffuse) + u_lightColor * (highlight * 0.5) +
               (ambient + u_lightColor) * (rim * 0.3) + u_emission;
#ifdef BLENDED
    o_color = vec4(lit, base.a);
#else
    o_color = vec4(lit, 1.0);
#endif
}
)";

// Shares the mesh vertex shader, so it has to accept v_light even though it does not read it.
// Unlike the lit body it writes the combined alpha as it is, whether or not the draw blends.
constexpr const char* kUnlitFragment = R"(
in vec4 v_light;
in vec4 v_color;
in vec2 v_uv;
uniform vec4 u_color;
uniform sampler2D u_mainTex;
out vec4 o_color;
void main() {
#ifdef TEXTURED
    o_color = texture(u_mainTex, v_uv) * u_color * v_color;
#else
    o_color = u_color * v_color;
#endif
}
)";

// The sky is a grid over the screen at the far plane; its colour is worked out per vertex, so the
// pixels behind the scene cost one interpolated colour each.
constexpr const char* kSkyVertex = R"(
layout(location = 0) in vec2 a_corner;
uniform vec3 u_rayForward;
uniform vec3 u_rayRight;
uniform vec3 u_rayUp;
uniform vec3 u_skyColor;
uniform vec3 u_horizonColor;
uniform vec3 u_groundColor;
uniform float u_exponent;
out vec3 v_sky;
void main() {
    float y = normalize(u_rayForward + a_corner.x * u_rayRight + a_corner.y * u_rayUp).y;
    v_sky = y >= 0.0 ? mix(u_horizonColor, u_skyColor, pow(y, u_exponent))
                     : mix(u_horizonColor, u_groundColor, sqrt(-y));
    gl_Position = vec4(a_corner, 1.0, 1.0);
}
)";

// The colour is already interpolated from the grid vertices; alpha is fixed at 1 so the target
// stays opaque behind the scene.
constexpr const char* kSkyFragment = R"(
in vec3 v_sky;
out vec4 o_color;
void main() {
    o_color = vec4(v_sky, 1.0);
}
)";

// Makes quads that face the camera: the corner offset is added after the view transform, along the
// camera's own x and y. With corners at -1 and 1 and the factor 0.5, a_size is the full width, so
// size 2 reaches 1 unit to each side. u_model moves just the centre, so an object's scale does not
// resize its particles.
constexpr const char* kParticleVertex = R"(
layout(location = 0) in vec3 a_center;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_size;
uniform mat4 u_view;
uniform mat4 u_projection;
uniform mat4 u_model;
out vec4 v_color;
out vec2 v_uv;
void main() {
    vec4 c = u_view * (u_model * vec4(a_center, 1.0));
    c.xy += a_corner * (a_size * 0.5);
    gl_Position = u_projection * c;
    v_uv = a_corner * 0.5 + 0.5;
    v_color = a_color;
}
)";

// Without a texture a particle is a soft round dot worked out from its corner coordinates.
constexpr const char* kParticleFragment = R"(
in vec4 v_color;
in vec2 v_uv;
uniform vec4 u_color;
uniform sampler2D u_mainTex;
out vec4 o_color;
void main() {
#ifdef TEXTURED
    o_color = texture(u_mainTex, v_uv) * v_color * u_color;
#else
    vec2 d = v_uv * 2.0 - 1.0;
    o_color = v_color * u_color * vec4(1.0, 1.0, 1.0, 1.0 - smoothstep(0.35, 1.0, dot(d, d)));
#endif
}
)";

// Positions come in world space, already placed by DrawShadows, so there is no model matrix. The
// corner runs from -1 to 1 across the quad and is passed on for the radial fade.
constexpr const char* kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_corner;
layout(location = 2) in float a_strength;
uniform mat4 u_viewProjection;
out vec2 v_corner;
out float v_strength;
void main() {
    v_corner = a_corner;
    v_strength = a_strength;
    gl_Position = u_viewProjection * vec4(a_position, 1.0);
}
)";

// d is the squared distance from the quad's centre. Strength is full up to d = 0.15, half at d =
// 0.575 and zero from d = 1, so the quad's corners, where d = 2, stay invisible and the blob looks
// round.
constexpr const char* kShadowFragment = R"(
in vec2 v_corner;
in float v_strength;
uniform vec3 u_shadowColor;
out vec4 o_color;
void main() {
    float d = dot(v_corner, v_corner);
    o_color = vec4(u_shadowColor, v_strength * (1.0 - smoothstep(0.15, 1.0, d)));
}
)";

// One triangle that covers the screen, made from gl_VertexID without any vertex buffer. Ids 0, 1
// and 2 give corners (-1,-1), (3,-1) and (-1,3); the part beyond 1 is clipped, and v_uv runs from
// 0 to 1 over what remains. It must be drawn as three vertices.
constexpr const char* kFullScreenVertex = R"(
out vec2 v_uv;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    v_uv = corner * 0.5 + 0.5;
    gl_Position = vec4(corner, 0.0, 1.0);
}
)";

// Uniforms start at zero after linking, so u_color has to be set before the first draw or the copy
// comes out as transparent black.
constexpr const char* kBlitFragment = R"(
in vec2 v_uv;
uniform sampler2D u_mainTex;
uniform vec4 u_color;
out vec4 o_color;
void main() {
    o_color = texture(u_mainTex, v_uv) * u_color;
}
)";

// Five bilinear taps cover nine texels of a small Gaussian-like kernel.
constexpr const char* kBlurFragment = R"(
in vec2 v_uv;
uniform sampler2D u_mainTex;
uniform sampler2D u_cameraDepth;
uniform vec2 u_texel;
uniform float u_blurSize;
uniform vec4 u_tint;
uniform float u_saturation;
uniform float u_vignette;
out vec4 o_color;
void main() {
#ifdef ACROSS
    vec2 step = vec2(u_texel.x, 0.0) * u_blurSize;
#else
    vec2 step = vec2(0.0, u_texel.y) * u_blurSize;
#endif
    vec4 c = texture(u_mainTex, v_uv) * 0.2270;
    c += (texture(u_mainTex, v_uv + step * 1.3846) + texture(u_mainTex, v_uv - step * 1.3846)) * 0.3162;
    c += (texture(u_mainTex, v_uv + step * 3.2308) + texture(u_mainTex, v_uv - step * 3.2308)) * 0.0703;
#ifndef ACROSS
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c.rgb = mix(vec3(grey), c.rgb, u_saturation) * u_tint.rgb;
    vec2 d = v_uv - 0.5;
    c.rgb *= 1.0 - u_vignette * dot(d, d) * 2.0;
#endif
    o_color = vec4(c.rgb, 1.0);
}
)";

// 2D batches: positions in screen pixels, origin bottom left.
constexpr const char* kBatchVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Reads the texture for every fragment, so a shape in plain vertex colour needs a white texture
// bound on unit 0.
constexpr const char* kBatchFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_mainTex;
out vec4 o_color;
void main() {
    o_color = v_color * texture(u_mainTex, v_uv);
}
)";

// Borrowed pointers to string literals, so a Source can be copied freely and nothing needs
// releasing.
struct Source {
    const char* vertex;
    const char* fragment;
    // Whole preprocessor lines, each ended by a newline so that several can be joined in one
    // string. Both stages receive the same set.
    const char* defines;
};

// The variants of a program differ in their defines alone, so one body serves several ids. A new
// ProgramId needs a case here as well as a decision in Samples.
Source SourceOf(ProgramId id) {
    switch (id) {
        case ProgramId::Standard:
            return {kMeshVertex, kLitFragment, "#define TEXTURED\n"};
        case ProgramId::StandardPlain:
            return {kMeshVertex, kLitFragment, ""};
        // There is no plain variant of this one: ForShader picks it with or without a main
        // texture, and DrawRun then describes the sampling with the white texture.
        case ProgramId::Cutout:
            return {kMeshVertex, kLitFragment, "#define TEXTURED\n#define CUTOUT\n"};
        case ProgramId::Transparent:
            return {kMeshVertex, kLitFragment, "#define TEXTURED\n#define BLENDED\n"};
        case ProgramId::TransparentPlain:
            return {kMeshVertex, kLitFragment, "#define BLENDED\n"};
        // The same source as Transparent, but under its own id it becomes a separate program
        // object with its own uniform values and its own DrawKey.
        case ProgramId::Decal:
            return {kMeshVertex, kLitFragment, "#define TEXTURED\n#define BLENDED\n"};
        case ProgramId::Unlit:
            return {kMeshVertex, kUnlitFragment, "#define TEXTURED\n"};
        case ProgramId::UnlitPlain:
            return {kMeshVertex, kUnlitFragment, ""};
        case ProgramId::Sky:
            return {kSkyVertex, kSkyFragment, ""};
        case ProgramId::Particles:
            return {kParticleVertex, kParticleFragment, "#define TEXTURED\n"};
        case ProgramId::ParticlesPlain:
            return {kParticleVertex, kParticleFragment, ""};
        case ProgramId::Shadow:
            return {kShadowVertex, kShadowFragment, ""};
        case ProgramId::Blit:
            return {kFullScreenVertex, kBlitFragment, ""};
        // Both blur passes use one body. ACROSS selects the horizontal step; without it the body
        // steps vertically and also applies saturation, tint and vignette, so the grading happens
        // in one of the two passes and is not doubled.
        case ProgramId::BlurAcross:
            return {kFullScreenVertex, kBlurFragment, "#define ACROSS\n"};
        case ProgramId::BlurDownAndGrade:
            return {kFullScreenVertex, kBlurFragment, ""};
        case ProgramId::Batch2D:
            return {kBatchVertex, kBatchFragment, ""};
        case ProgramId::Count:
            break;
    }
    // Reached for Count or a value outside the enum; the blit pair keeps the returned pointers
    // valid.
    return {kFullScreenVertex, kBlitFragment, ""};
}

// Returns a shader object that the caller must delete, or 0 with the driver's log in `error`. On
// success `error` is left as it was.
GLuint Compile(GLenum stage, const char* defines, const char* body, std::string& error) {
    // GLSL ES wants #version ahead of everything else, and the raw bodies open with a newline, so
    // the header is a separate first part. For Cutout the driver sees the header, then the two
    // defines, then the body.
    const std::string source =
        std::string("#version 300 es\nprecision highp float;\nprecision highp int;\n") + defines;
    const char* parts[] = {source.c_str(), body};
    const GLuint shader = glCreateShader(stage);
    // Null lengths mean both parts are read up to their terminating zero. GL copies the text here,
    // so `source` may go away afterwards.
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length can be 0; at least one zeroed char keeps log.data() a valid empty
        // string.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Entries that were not built, or that failed, have id 0 and are skipped.
Programs::~Programs() {
    for (const Program& p : programs_) {
        if (p.id) glDeleteProgram(p.id);
    }
}

// Maps a material's shader kind to a mesh program. Kinds without a plain variant ignore
// `textured`.
ProgramId Programs::ForShader(ShaderKind kind, bool textured) {
    switch (kind) {
        case ShaderKind::Standard:
            return textured ? ProgramId::Standard : ProgramId::StandardPlain;
        case ShaderKind::Cutout:
            return ProgramId::Cutout;
        case ShaderKind::Transparent:
            return textured ? ProgramId::Transparent : ProgramId::TransparentPlain;
        case ShaderKind::Decal:
            return ProgramId::Decal;
        // Shaders made for other things draw a mesh unlit.
        case ShaderKind::Unlit:
        case ShaderKind::Sky:
        case ShaderKind::Particles:
        case ShaderKind::Blit:
        case ShaderKind::ImageEffect:
            return textured ? ProgramId::Unlit : ProgramId::UnlitPlain;
    }
    return ProgramId::Standard;
}

// DrawRun uses this to decide whether a draw's key carries sampling bits, so the answer must match
// what the fragment body does.
bool Programs::Samples(ProgramId id) {
    switch (id) {
        case ProgramId::StandardPlain:
        case ProgramId::TransparentPlain:
        case ProgramId::UnlitPlain:
        case ProgramId::ParticlesPlain:
        case ProgramId::Sky:
        case ProgramId::Shadow:
        case ProgramId::Count:
            return false;
        // A new program counts as sampling unless it is listed above.
        default:
            return true;
    }
}

// Returns a pointer into programs_, whose elements do not move, so it stays valid as long as this
// object lives. After a failure error_ holds the message of the latest one.
const Program* Programs::Get(ProgramId id) {
    const auto index = static_cast<size_t>(id);
    Program& p = programs_[index];
    if (p.id) return &p;
    // A failed build is not tried again; without this every draw that asks for the program would
    // compile it anew.
    if (failed_[index]) return nullptr;
    const Source src = SourceOf(id);
    const GLuint vs = Compile(GL_VERTEX_SHADER, src.defines, src.vertex, error_);
    // Skipped when the vertex stage failed, which keeps that stage's message in error_. It also
    // means fs is nonzero only if vs is, so the cleanup below has just vs to release.
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, src.defines, src.fragment, error_) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        failed_[index] = true;
        return nullptr;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are merely marked for deletion here; GL frees them together with the
    // program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error_ = std::string("link: ") + log;
        glDeleteProgram(program);
        failed_[index] = true;
        return nullptr;
    }
    // Stored after the link has succeeded, because a nonzero id is what marks the entry as ready.
    p.id = program;
    // A uniform that is absent or that the linker dropped gives -1, and GL silently ignores writes
    // to location -1. That lets one Program struct serve all the variants.
    auto at = [&](const char* name) { return glGetUniformLocation(program, name); };
    p.viewProjection = at("u_viewProjection");
    p.shapeDeltas = at("u_shapeDeltas");
    p.shapeCount = at("u_shapeCount");
    p.vertexCount = at("u_vertexCount");
    p.color = at("u_color");
    p.mainTex = at("u_mainTex");
    p.lightDir = at("u_lightDir");
    p.lightColor = at("u_lightColor");
    p.ambient = at("u_ambient");
    p.cameraPos = at("u_cameraPos");
    p.emission = at("u_emission");
    p.gloss = at("u_gloss");
    p.rim = at("u_rim");
    p.cutoff = at("u_cutoff");
    p.skyColor = at("u_skyColor");
    p.horizonColor = at("u_horizonColor");
    p.groundColor = at("u_groundColor");
    p.exponent = at("u_exponent");
    p.rayForward = at("u_rayForward");
    p.rayRight = at("u_rayRight");
    p.rayUp = at("u_rayUp");
    p.view = at("u_view");
    p.projection = at("u_projection");
    p.model = at("u_model");
    p.shadowColor = at("u_shadowColor");
    p.texel = at("u_texel");
    p.blurSize = at("u_blurSize");
    p.tint = at("u_tint");
    p.saturation = at("u_saturation");
    p.vignette = at("u_vignette");
    p.cameraDepth = at("u_cameraDepth");
    p.screen = at("u_screen");
    // Fixed texture units: 0 main texture, 1 blend-shape deltas, 2 camera depth.
    glUseProgram(program);
    // glUniform1i writes to the program in use, hence the glUseProgram just before. The values
    // stay with the program object, so they are set once per build. The first Get for an id
    // therefore also changes the current program.
    if (p.mainTex >= 0) glUniform1i(p.mainTex, 0);
    if (p.shapeDeltas >= 0) glUniform1i(p.shapeDeltas, 1);
    if (p.cameraDepth >= 0) glUniform1i(p.cameraDepth, 2);
    return &p;
}

}  // namespace rollover::gl
