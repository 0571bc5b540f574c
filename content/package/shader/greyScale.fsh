// The grey-scale look of the story's characters: the texture's luminance (Rec. 601 weights),
// its alpha kept, tinted by the sprite.
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;

void main() {
    vec4 texel = texture2D(u_texture0, v_texCoord);
    float grey = dot(texel.rgb, vec3(0.299, 0.587, 0.114));
    gl_FragColor = v_fragmentColor * vec4(grey, grey, grey, texel.a);
}
