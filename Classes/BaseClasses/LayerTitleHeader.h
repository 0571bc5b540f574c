#pragma once

// A layer that shows a screen's header near its top: the header template, the title bar and a
// white title. There is one shared instance without header parts (a bare base layer that lives
// as long as the process) and free-standing headers made with a title. Main thread only.

#include <string>

#include "BaseClasses/BaseLayer.h"

namespace engine {
class Label;
class Sprite;
} // namespace engine

class LayerTitleHeader : public BaseLayer {
public:
    static LayerTitleHeader* getInstance();
    // As large as the usable screen and transparent, with the header at its top.
    static LayerTitleHeader* createWithTitle(const std::string& title);

    virtual bool initWithTitle(const std::string& title);
    // Only a header made with a title has a label; on any other this is reported and does nothing.
    void setTitle(const std::string& title);

    engine::Sprite* getHeaderSprite() const { return _headerSprite; }
    engine::Label* getTitleLabel() const { return _titleLabel; }

private:
    engine::Sprite* _headerSprite = nullptr; // child
    engine::Label* _titleLabel = nullptr;    // child of the title bar
};
