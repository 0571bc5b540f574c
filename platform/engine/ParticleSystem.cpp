/*
 * Turns a property list into emitter settings and then steps the emission by time, keeping for
 * each particle nothing but the seconds it has left. create runs initWithFile, which finds and
 * parses the file and hands the map, with the file's folder, to initWithDictionary; that fills the
 * fields, retains the texture and schedules update. From then on update does the emitting, ageing
 * and removal over _lives. stopSystem and resetSystem only change the state that the next update
 * reads.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Plist.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

float number(const ValueMap& map, const char* key, float fallback = 0) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second.asFloat();
}

// With the prefix "startColor" this reads "startColorRed" to "startColorAlpha". A channel that is
// absent counts as 0, so a colour left out altogether is transparent black.
Color4F color(const ValueMap& map, const char* prefix) {
    std::string p(prefix);
    return Color4F(number(map, (p + "Red").c_str()), number(map, (p + "Green").c_str()),
                   number(map, (p + "Blue").c_str()), number(map, (p + "Alpha").c_str()));
}

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createAutoreleasedBy<ParticleSystem>([&](ParticleSystem* p) { return p->initWithFile(plistFile); });
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    return createAutoreleasedBy<ParticleSystemQuad>([&](ParticleSystemQuad* p) { return p->initWithFile(plistFile); });
}

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() {
    if (_texture) _texture->release();
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(plistFile);
    if (fullPath.empty()) {
        log("ParticleSystem: no particle file %s", plistFile.c_str());
        return false;
    }
    ValueMap dictionary = Plist::readDictionaryFromFile(fullPath);
    if (dictionary.empty()) {
        log("ParticleSystem: %s is no particle description", plistFile.c_str());
        return false;
    }
    // "fx/fire.plist" gives "fx/": the slash stays, so a texture name can be appended directly. A
    // path without a slash gives "", which skips the lookup beside the file.
    size_t slash = fullPath.rfind('/');
    return initWithDictionary(dictionary, slash == std::string::npos ? "" : fullPath.substr(0, slash + 1));
}

bool ParticleSystem::initWithDictionary(const ValueMap& dictionary, const std::string& dirname) {
    _totalParticles = int(number(dictionary, "maxParticles"));
    if (_totalParticles <= 0) {
        log("ParticleSystem: a description without particles (\"maxParticles\")");
        return false;
    }
    _duration = number(dictionary, "duration", DURATION_INFINITY);
    // Any value but 1 means gravity.
    _mode = int(number(dictionary, "emitterType")) == 1 ? Mode::RADIUS : Mode::GRAVITY;
    _life = std::max(0.0f, number(dictionary, "particleLifespan"));
    _lifeVar = std::max(0.0f, number(dictionary, "particleLifespanVariance"));
    // The default rate keeps the emitter about full: 100 particles living 2 seconds give 50 a
    // second. A life of 0 would divide by zero, so the rate is 0 then and update emits nothing.
    _emissionRate = number(dictionary, "emissionRate", _life > 0 ? _totalParticles / _life : 0);
    _startSize = number(dictionary, "startParticleSize");
    _endSize = number(dictionary, "finishParticleSize");
    _startColor = color(dictionary, "startColor");
    _endColor = color(dictionary, "finishColor");
    _blendFunc = BlendFunc{GLenum(number(dictionary, "blendFuncSource", GL_ONE)),
                           GLenum(number(dictionary, "blendFuncDestination", GL_ONE_MINUS_SRC_ALPHA))};
    auto textureName = dictionary.find("textureFileName");
    _textureFileName = textureName == dictionary.end() ? "" : textureName->second.asString();
    if (!_textureFileName.empty()) {
        // Beside the description first, as the editors write it, then through the search paths.
        TextureCache* cache = Director::getInstance()->getTextureCache();
        FileUtils* files = FileUtils::getInstance();
        std::string beside = dirname + _textureFileName;
        Texture2D* texture = !dirname.empty() && files->isFileExist(beside) ? cache->addImage(beside) : nullptr;
        if (!texture && files->isFileExist(_textureFileName)) texture = cache->addImage(_textureFileName);
        if (texture) {
            // Pairs with the release in the destructor. A missing texture is only logged: init
            // still succeeds and _texture stays null.
            texture->retain();
            _texture = texture;
        } else {
            log("ParticleSystem: no texture %s", _textureFileName.c_str());
        }
    }
    _lives.reserve(size_t(_totalParticles));
    scheduleUpdate();
    return true;
}

// update unschedules itself before it leaves its parent, so an emitter added again has to be
// scheduled anew.
void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// The state must not be 0, since xorshift would then return 0 for ever. resetSystem leaves the
// seed alone, so a reset emitter goes on in the sequence.
float ParticleSystem::random11() {
    // xorshift32: the same particles every run.
    _seed ^= _seed << 13;
    _seed ^= _seed >> 17;
    _seed ^= _seed << 5;
    return float(_seed) / float(UINT32_MAX) * 2 - 1;
}

void ParticleSystem::addParticle() {
    // A life of 2 with a variance of 0.5 gives 1.5 to 2.5 seconds. A variance above the life can
    // go below zero; that is cut to 0, and update drops such a particle in the step that made it.
    float life = _life + _lifeVar * random11();
    _lives.push_back(std::max(life, 0.0f));
}

void ParticleSystem::update(float dt) {
    size_t existing = _lives.size();
    if (_active && _emissionRate > 0) {
        float rate = 1.0f / _emissionRate;
        // Time gathers only while there is room, so a full emitter saves up no burst. At 10 a
        // second (rate 0.1) a step of 0.25 emits two particles and carries 0.05 over.
        if (int(_lives.size()) < _totalParticles) _emitCounter += dt;
        while (int(_lives.size()) < _totalParticles && _emitCounter > rate) {
            addParticle();
            _emitCounter -= rate;
        }
        _elapsed += dt;
        if (_duration != DURATION_INFINITY && _duration < _elapsed) stopSystem();
    }
    // Particles born in this step start their lives now.
    size_t kept = 0;
    // Compacts in place and keeps the order: 0.5, 0.1, 0.9 after a step of 0.2 become 0.3, 0.7.
    // kept never passes i, so no unread entry is overwritten.
    for (size_t i = 0; i < _lives.size(); ++i) {
        float left = i < existing ? _lives[i] - dt : _lives[i];
        if (left > 0) _lives[kept++] = left;
    }
    _lives.resize(kept);
    // removeChild may drop the last reference to this emitter, so it has to stay the last thing
    // done here.
    if (!_active && _lives.empty() && _autoRemoveOnFinish && _parent) {
        unscheduleUpdate();
        _parent->removeChild(this, true);
    }
}

void ParticleSystem::stopSystem() {
    _active = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0;
    _emitCounter = 0;
    _lives.clear();
}

void ParticleSystem::appendDumpFields(std::string& line) const {
    line += format(" particles=%d/%d", getParticleCount(), _totalParticles);
    if (!_active) line += " stopped";
}

} // namespace engine
