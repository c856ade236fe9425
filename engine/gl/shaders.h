#pragma once
// The renderer's shader sources (engine/gl/renderer.cpp compiles them).

namespace engine::gl_shaders {

// One pair of shaders in two forms: tinted, carrying each vertex's colour and
// opacity to its pixels, and plain, for pictures drawn as they are (white,
// fully opaque vertices), with no colour to carry to every pixel, which a
// software rasteriser feels. The tinted form is compiled with TINTED defined.
inline constexpr const char* vertex_shader = R"(
attribute vec2 a_position;
attribute vec2 a_texcoord;
uniform vec4 u_frame;
varying vec2 v_texcoord;
#ifdef TINTED
attribute vec4 a_color;
varying vec4 v_color;
#endif
void main() {
    gl_Position = vec4(a_position * u_frame.xy + u_frame.zw, 0.0, 1.0);
    v_texcoord = a_texcoord;
#ifdef TINTED
    v_color = a_color;
#endif
}
)";

inline constexpr const char* fragment_shader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_texture;
varying vec2 v_texcoord;
#ifdef TINTED
varying vec4 v_color;
#endif
void main() {
#ifdef TINTED
    gl_FragColor = texture2D(u_texture, v_texcoord) * v_color;
#else
    gl_FragColor = texture2D(u_texture, v_texcoord);
#endif
}
)";

}  // namespace engine::gl_shaders
