// The full-colour look of the scrolling backgrounds: the texture at the coordinate shifted by
// u_uvOffset (texture-coordinate units), wrapped back into the texture, tinted by the sprite.
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;

uniform vec2 u_uvOffset;

void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture0, fract(v_texCoord + u_uvOffset));
}
