// The sepia look of the scrolling backgrounds: the texture at the coordinate shifted by
// u_uvOffset (texture-coordinate units), wrapped back into the texture, in sepia tones.
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;

uniform vec2 u_uvOffset;

void main() {
    vec4 texel = texture2D(u_texture0, fract(v_texCoord + u_uvOffset));
    vec3 sepia = vec3(dot(texel.rgb, vec3(0.393, 0.769, 0.189)),
                      dot(texel.rgb, vec3(0.349, 0.686, 0.168)),
                      dot(texel.rgb, vec3(0.272, 0.534, 0.131)));
    gl_FragColor = v_fragmentColor * vec4(min(sepia, vec3(1.0)), texel.a);
}
