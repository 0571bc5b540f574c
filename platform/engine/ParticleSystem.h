#pragma once
// A particle emitter described by a particle file in the engine's property-list form, the keys
// as particle editors write them: "maxParticles", "duration" (-1 for ever), "emitterType" (0
// gravity, 1 radius), "particleLifespan" and "particleLifespanVariance", "emissionRate" (else
// maxParticles / particleLifespan), "startParticleSize", "finishParticleSize", the start and
// finish colours ("startColorRed" ... "finishColorAlpha", 0 to 1), "blendFuncSource",
// "blendFuncDestination" and "textureFileName" (beside the file, else through the search
// paths).
//
// Headless, the emitter is simulated, not drawn: while it runs in the scene it emits at its rate
// up to its particle limit, each particle lives its life (with its variance, from a generator
// of its own, so a run is the same every time), and it stops emitting once its duration has
// passed. A stopped emitter whose particles are gone removes itself from its parent when asked
// to (setAutoRemoveOnFinish). The dump shows its particle count. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/GL.h"
#include "engine/Node.h"
#include "engine/Value.h"

namespace engine {

class Texture2D;

class ParticleSystem : public Node {
public:
    enum class Mode { GRAVITY = 0, RADIUS = 1 };
    static constexpr float DURATION_INFINITY = -1;

    // Null (and a log line) when the file is missing, is no property list, or describes no
    // particles.
    static ParticleSystem* create(const std::string& plistFile);

    ParticleSystem();
    ~ParticleSystem() override;
    bool initWithFile(const std::string& plistFile);
    // dirname: the folder the texture file is looked for in first ("" for none).
    virtual bool initWithDictionary(const ValueMap& dictionary, const std::string& dirname);

    void onEnter() override;
    void update(float dt) override;

    // Stops emitting; the particles live out their lives.
    void stopSystem();
    // Emits again from the start, without particles.
    void resetSystem();
    bool isActive() const { return _active; }
    bool isFull() const { return getParticleCount() >= _totalParticles; }

    int getParticleCount() const { return int(_lives.size()); }
    int getTotalParticles() const { return _totalParticles; }
    float getEmissionRate() const { return _emissionRate; }
    float getLife() const { return _life; }
    float getLifeVar() const { return _lifeVar; }
    float getDuration() const { return _duration; }
    void setDuration(float duration) { _duration = duration; }
    float getElapsed() const { return _elapsed; }
    Mode getEmitterMode() const { return _mode; }
    float getStartSize() const { return _startSize; }
    float getEndSize() const { return _endSize; }
    const Color4F& getStartColor() const { return _startColor; }
    const Color4F& getEndColor() const { return _endColor; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    Texture2D* getTexture() const { return _texture; }
    // The texture file as the description names it.
    const std::string& getTextureFileName() const { return _textureFileName; }

    void setAutoRemoveOnFinish(bool autoRemove) { _autoRemoveOnFinish = autoRemove; }
    bool isAutoRemoveOnFinish() const { return _autoRemoveOnFinish; }

protected:
    void appendDumpFields(std::string& line) const override;

private:
    float random11(); // -1 to 1
    void addParticle();

    int _totalParticles = 0;
    float _emissionRate = 0;
    float _emitCounter = 0;
    float _life = 0, _lifeVar = 0;
    float _duration = DURATION_INFINITY;
    float _elapsed = 0;
    bool _active = true;
    bool _autoRemoveOnFinish = false;
    Mode _mode = Mode::GRAVITY;
    float _startSize = 0, _endSize = 0;
    Color4F _startColor, _endColor;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    Texture2D* _texture = nullptr; // retained
    std::string _textureFileName;
    std::vector<float> _lives; // the time each particle has left
    uint32_t _seed = 0x2545F491u;
};

// The emitter the game creates from a particle file; headless it is the same emitter.
class ParticleSystemQuad : public ParticleSystem {
public:
    static ParticleSystemQuad* create(const std::string& plistFile);
};

} // namespace engine
