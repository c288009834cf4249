/*
 * Holds GLSL bodies that only become complete shaders when the version line, and for the shaped
 * variant the define, are put before them. The vertex stage passes its inputs on with
 * premultiplied colours, and the fragment stage relies on that when it blends, so the two must
 * agree on names, types and SHAPED.
 */
#pragma once

/// The sources of the one program. With SHAPED defined it cuts out rounded shapes and masks; without, it only
/// multiplies texture and colour, which is all that meshes need and much cheaper on a software renderer.
namespace kvr::engine::Shaders {

// Straight (1, 0.5, 0, 0.5) becomes (0.5, 0.25, 0, 0.5). The flat outputs are not interpolated but
// come from one vertex of each triangle, whereas offsets must vary across it for distances to be
// measured.
inline constexpr const char* VertexSource = R"(
layout(location = 0) in vec4 position;
layout(location = 1) in vec2 vertexUv;
layout(location = 2) in vec4 vertexColor;
out vec2 uv;
out vec4 color;

#ifdef SHAPED
layout(location = 3) in vec4 vertexBorderColor;
layout(location = 4) in vec4 vertexOffsets;
layout(location = 5) in vec4 vertexExtents;
layout(location = 6) in vec4 vertexStyle;
out vec4 offsets;
flat out vec4 borderColor;
flat out vec4 extents;
flat out vec4 style;
#endif

vec4 premultiplied(vec4 straight) { return vec4(straight.rgb * straight.a, straight.a); }

void main() {
    gl_Position = position;
    uv = vertexUv;
    color = premultiplied(vertexColor);
#ifdef SHAPED
    borderColor = premultiplied(vertexBorderColor);
    offsets = vertexOffsets;
    extents = vertexExtents;
    style = vertexStyle;
#endif
}
)";

// Extents are half sizes: with extent (50, 20) and radius 8, offset (48, 0) gives corner (6, -12)
// and so a distance of 2 inside. Coverage is 0.5 exactly on the edge. The 1e-7 floor avoids
// dividing by zero where the offset does not change. In `shape`, a border of alpha 0.5 leaves half
// of the fill showing beneath it. The noise is scaled by alpha, so clear pixels stay clear.
inline constexpr const char* FragmentSource = R"(
precision highp float;
uniform sampler2D picture;
in vec2 uv;
in vec4 color;
out vec4 result;

#ifdef SHAPED
in vec4 offsets;
flat in vec4 borderColor;
flat in vec4 extents;
flat in vec4 style;

// The distance to a rounded box's edge, positive inside (x), and the size of a pixel across that edge (y).
vec2 edge(vec2 offset, vec2 extent, float radius) {
    vec2 corner = abs(offset) - extent + radius;
    vec2 pixel = fwidth(offset);
    float outside = length(max(corner, 0.0)) + min(max(corner.x, corner.y), 0.0);
    return vec2(radius - outside, max(corner.x > corner.y ? pixel.x : pixel.y, 1e-7));
}

float coverage(float inside, float width) { return clamp(inside / width + 0.5, 0.0, 1.0); }

vec4 shape(vec4 fill) {
    vec2 box = edge(offsets.xy, extents.xy, style.x);
    vec2 mask = edge(offsets.zw, extents.zw, style.w);
    float outer = coverage(box.x, max(box.y, style.y));
    float ring = outer - min(outer, coverage(box.x - style.z, box.y));
    outer = style.y > 0.0 ? smoothstep(0.0, 1.0, outer) : outer;
    vec4 border = borderColor * ring;
    return (fill * (outer - border.a) + border) * coverage(mask.x, mask.y);
}
#endif

void main() {
    result = texture(picture, uv) * color;
#ifdef SHAPED
    result = shape(result);
#endif
    // Noise of under half a step keeps flat colours exact and hides the bands in dark gradients.
    float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
    result.rgb += (noise - 0.5) * (0.9 / 255.0) * result.a;
}
)";

}  // namespace kvr::engine::Shaders
