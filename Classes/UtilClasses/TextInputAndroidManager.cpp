/*
 * Translates calls on a tagged field into calls of the activity's Java methods. Each function
 * pairs a method name with a JNI descriptor and passes arguments in the descriptor's order, after
 * turning rectangles, colours and alignments into plain integers. It keeps no state of its own;
 * the tag is what ties one call to the next.
 */
#include "TextInputAndroidManager.h"

#include "AndroidAdaptor.h"
#include "AppActivityAndroid.h"

namespace {
// The Java side knows a field by its tag as a long.
int64_t javaTag(int32_t tag) { return tag; }
} // namespace

void TextInputAndroidManager::show(int32_t tag, const engine::Rect& rect, const std::string& placeholder, int fontSize,
                                   const engine::Color4B& color, engine::TextHAlignment alignment, bool flag) {
    // The casts drop fractions before scaling, so a width of 10.9 points is scaled as 10.
    // adaptSize takes the size first and the position second.
    const AdaptedRect scaled =
        AndroidAdaptor::adaptSize(static_cast<int>(rect.size.width), static_cast<int>(rect.size.height),
                                  static_cast<int>(rect.origin.x), static_cast<int>(rect.origin.y));
    AppActivityAndroid::callMethod("openEditText", "(Ljava/lang/String;JIIIIIIIZII)V", placeholder, javaTag(tag),
                                   static_cast<int32_t>(fontSize), scaled.width, scaled.height, scaled.x, scaled.y,
                                   toArgb(color), toAlignment(alignment), flag, scaled.frameWidth, scaled.frameHeight);
}

void TextInputAndroidManager::remove(int32_t tag) {
    AppActivityAndroid::callMethod("removeEditText", "(J)V", javaTag(tag));
}

std::string TextInputAndroidManager::getText(int32_t tag) {
    // The template argument has to agree with the String that the descriptor returns.
    return AppActivityAndroid::callMethod<std::string>("getEditText", "(J)Ljava/lang/String;", javaTag(tag));
}

void TextInputAndroidManager::setText(int32_t tag, const std::string& text) {
    // The tag comes before the text here, while openEditText takes its string first.
    AppActivityAndroid::callMethod("setEditText", "(JLjava/lang/String;)V", javaTag(tag), text);
}

void TextInputAndroidManager::setHidden(int32_t tag, bool hidden) {
    AppActivityAndroid::callMethod("setTextInputHidden", "(JZ)V", javaTag(tag), hidden);
}

void TextInputAndroidManager::setFontColor(int32_t tag, const engine::Color4B& color) {
    AppActivityAndroid::callMethod("setFontColor", "(JI)V", javaTag(tag), toArgb(color));
}

void TextInputAndroidManager::setWrapEnabled(int32_t tag, bool wrap) {
    AppActivityAndroid::callMethod("setWrapEnabled", "(JZ)V", javaTag(tag), wrap);
}

void TextInputAndroidManager::setTextInputIsEnable(int32_t tag, bool enabled) {
    AppActivityAndroid::callMethod("setTextInputIsEnable", "(JZ)V", javaTag(tag), enabled);
}

void TextInputAndroidManager::hideAll(bool hide) { AppActivityAndroid::callMethod("hideAllEditText", "(Z)V", hide); }

int32_t TextInputAndroidManager::toArgb(const engine::Color4B& color) {
    // Widened before shifting, since a channel promoted to int would run into the sign bit at
    // alpha 128 or more. Opaque red (r 255, a 255) gives 0xFFFF0000, which is -65536 as Java's
    // int.
    const uint32_t argb = uint32_t{color.a} << 24 | uint32_t{color.r} << 16 | uint32_t{color.g} << 8 | color.b;
    return static_cast<int32_t>(argb);
}

int32_t TextInputAndroidManager::toAlignment(engine::TextHAlignment alignment) {
    switch (alignment) {
    case engine::TextHAlignment::LEFT: return 0;
    case engine::TextHAlignment::CENTER: return 1;
    case engine::TextHAlignment::RIGHT: return 2;
    }
    // Reached only by a value outside the three enumerators.
    return 0;
}
