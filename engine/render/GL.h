// The OpenGL entry points the renderer uses, loaded through SDL from whichever driver made the context.
#pragma once
#include <GL/glcorearb.h>

// Each entry is (pointer type, name). Only functions that OpenGL 3.3 core and OpenGL ES 3.0 share are
// called unconditionally; desktop-only ones (ClearDepth with a double) are looked up and may be null.
#define VK_GL_FUNCTIONS(X)                                                       \
    X(PFNGLGETSTRINGPROC, GetString)                                             \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                         \
    X(PFNGLGETFLOATVPROC, GetFloatv)                                             \
    X(PFNGLGETERRORPROC, GetError)                                               \
    X(PFNGLENABLEPROC, Enable)                                                   \
    X(PFNGLDISABLEPROC, Disable)                                                 \
    X(PFNGLCLEARPROC, Clear)                                                     \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                           \
    X(PFNGLCLEARDEPTHFPROC, ClearDepthf)                                         \
    X(PFNGLCLEARDEPTHPROC, ClearDepth)                                           \
    X(PFNGLVIEWPORTPROC, Viewport)                                               \
    X(PFNGLSCISSORPROC, Scissor)                                                 \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                             \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                             \
    X(PFNGLCOLORMASKPROC, ColorMask)                                             \
    X(PFNGLBLENDFUNCPROC, BlendFunc)                                             \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                             \
    X(PFNGLBLENDEQUATIONPROC, BlendEquation)                                     \
    X(PFNGLCULLFACEPROC, CullFace)                                               \
    X(PFNGLFRONTFACEPROC, FrontFace)                                             \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                         \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                           \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                           \
    X(PFNGLFINISHPROC, Finish)                                                   \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                         \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                   \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                         \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                           \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                     \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                     \
    X(PFNGLGENERATEMIPMAPPROC, GenerateMipmap)                                   \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                     \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                           \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                     \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                           \
    X(PFNGLBUFFERDATAPROC, BufferData)                                           \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                     \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                 \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                           \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                 \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                 \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)               \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                         \
    X(PFNGLVERTEXATTRIB4FPROC, VertexAttrib4f)                                   \
    X(PFNGLDRAWELEMENTSPROC, DrawElements)                                       \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                           \
    X(PFNGLCREATESHADERPROC, CreateShader)                                       \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                       \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                     \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                         \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                               \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                       \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                     \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                       \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                         \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                       \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                             \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                     \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                           \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                           \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                           \
    X(PFNGLGETACTIVEUNIFORMPROC, GetActiveUniform)                               \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                             \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                             \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                             \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                             \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                             \
    X(PFNGLUNIFORM3FVPROC, Uniform3fv)                                           \
    X(PFNGLUNIFORM4FVPROC, Uniform4fv)                                           \
    X(PFNGLUNIFORMMATRIX3FVPROC, UniformMatrix3fv)                               \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                               \
    X(PFNGLGENFRAMEBUFFERSPROC, GenFramebuffers)                                 \
    X(PFNGLDELETEFRAMEBUFFERSPROC, DeleteFramebuffers)                           \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                 \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, FramebufferTexture2D)                       \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, FramebufferRenderbuffer)                 \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, CheckFramebufferStatus)                   \
    X(PFNGLGENRENDERBUFFERSPROC, GenRenderbuffers)                               \
    X(PFNGLDELETERENDERBUFFERSPROC, DeleteRenderbuffers)                         \
    X(PFNGLBINDRENDERBUFFERPROC, BindRenderbuffer)                               \
    X(PFNGLRENDERBUFFERSTORAGEPROC, RenderbufferStorage)                         \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, RenderbufferStorageMultisample)   \
    X(PFNGLBLITFRAMEBUFFERPROC, BlitFramebuffer)

namespace vk::gl {

// Turns one table row into a declaration: the row for Clear becomes "extern PFNGLCLEARPROC
// Clear;", which callers in namespace vk write as gl::Clear(...). The names carry no "gl" prefix
// of their own because the namespace supplies it; the loader puts the prefix back when it asks SDL
// for the address. The type in a row must be the pointer type of that very function, since the
// loader casts the untyped address to it and nothing checks the match.
#define VK_GL_DECLARE(type, name) extern type name;
// The same table is expanded again in GL.cpp, once to define the pointers and once to load them,
// so a new function needs one new row above and nothing else. These are plain pointers shared by
// the whole program: they hold the addresses found by the latest Load, and calling one before that
// is a call through null. A row added here also becomes required, as Load returns false when its
// lookup gives null; just the two depth-clear names are exempt from that check.
VK_GL_FUNCTIONS(VK_GL_DECLARE)
#undef VK_GL_DECLARE

// Fills the table from the current context; false (with the missing name logged) if a required one is absent.
bool Load(bool es);
// Answers with the flag given to the latest Load, not with anything asked of the driver, so it is
// right only if the caller passed the kind of context that was really made. Before the first Load
// it answers false.
bool isES();
// Sets the depth that the next depth clear writes, 1 being the far plane. It hides a difference
// between the two APIs: the float form is used when the driver has it, otherwise the desktop form
// that takes a double. Load must have returned true first, as that is what guarantees one of the
// two pointers is set.
void ClearDepthValue(float d);

}  // namespace vk::gl
