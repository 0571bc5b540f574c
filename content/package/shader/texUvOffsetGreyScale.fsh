// The grey-scale look of the scrolling backgrounds: the texture at the coordinate shifted by
// u_uvOffset (texture-coordinate units), wrapped back into the texture, as its luminance.
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;

uniform vec2 u_uvOffset;

void main() {
    vec4 texel = texture2D(u_texture0, fract(v_texCoord + u_uvOffset));
    float grey = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = v_fragmentColor * vec4(grey, grey, grey, texel.a);
}
