/*
 * Builds one animation from three numbered picture files and loops it on the sprite itself, so the
 * icon runs as soon as init succeeds and needs no start call.
 */
#include "StoryVoiceIcon.h"

#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Log.h"

bool StoryVoiceIcon::init() {
    if (!BaseSprite::init("", true, PixelFormat::AUTO)) return false;
    engine::Animation* animation = engine::Animation::create();
    for (int i = 1; i <= 3; ++i)
        animation->addSpriteFrameWithFile(engine::format("story/main/story_voice_icon_%d.png", i));
    animation->setDelayPerUnit(FRAME_DELAY);
    runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    return true;
}
