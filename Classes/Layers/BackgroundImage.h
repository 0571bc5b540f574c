#pragma once

// The background of a story scene: a full-screen plate in the base colour and, over it, the
// picture as a scrolling shader sprite in the stage's filter. A picture wider than the screen
// stands at its centre or at one of its ends and pans to another; it fades in or out with the
// scene's effect and may carry the chapter's frontispiece title. The story screen keeps the
// node while the next scene shows the same picture and only updates it, so no texture is
// loaded again. The actions are built per scene and run only when the screen asks.
// Main thread only.

#include <string>

#include "Layers/StoryAction.h"
#include "engine/Action.h"
#include "engine/Node.h"

class BackgroundModel;
class ScrollSprite;

class BackgroundImage : public engine::Node {
public:
    static constexpr int TAG_TITLE = 10030;
    static constexpr int TAG_SUBTITLE = 10031;
    static constexpr float EFFECT_DURATION = 0.4f;

    // The model is not retained: the story's scene records outlive the node.
    static BackgroundImage* create(BackgroundModel* model, StoryAction::ShaderType shaderType);
    ~BackgroundImage() override;

    using engine::Node::init;
    virtual bool init(BackgroundModel* model, StoryAction::ShaderType shaderType);
    virtual BackgroundModel* getModel() const { return _model; }
    virtual StoryAction::ShaderType getShaderType() const { return _shaderType; }

    void runEffect();
    void runPanoramicEffect();
    // A new record for the same picture: position, effect and panning are built again; the
    // picture, the plate and the filter stay.
    void updateStateWithModel(BackgroundModel* model);
    // The same file name, base colour and filter; the path prefix does not count.
    bool isEqualBackgroundByModel(const BackgroundModel* model, StoryAction::ShaderType shaderType) const;
    // A non-empty title or subtitle replaces the one shown; an empty one keeps it, so a title
    // stays while the node is updated in place and labels never pile up.
    void setFrontispieceTitle(const std::string& title, const std::string& subtitle);

    ScrollSprite* getImageSprite() const { return _imageSprite; }

private:
    void setupImage();
    void setupEffect();
    void setupPanoramicEffect();
    // Where the picture stands for a position or move direction (1 centre, 2 left end, 3 right
    // end), from its current width.
    engine::Vec2 _positionFor(int position) const;
    void _replaceLabel(int tag, const std::string& text, int fontSize, float y);

    engine::FiniteTimeAction* _effectAction = nullptr;    // retained
    engine::FiniteTimeAction* _panoramicAction = nullptr; // retained
    ScrollSprite* _imageSprite = nullptr;                 // a child
    BackgroundModel* _model = nullptr;
    StoryAction::ShaderType _shaderType = StoryAction::SHADER_TYPE_NONE;
};
