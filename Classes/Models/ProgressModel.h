/*
 * Carries plain values between the progress tables and their readers. ProgressModelManager creates
 * one object per stored character, sets the fields from the status row and then hands over the
 * items in a single call. The setters check nothing, so a Now chapter above its Max is stored as
 * given.
 */
#pragma once

// One character's story progress: how far the shared route and routes A and B have come,
// now and at most, the two flags and the items of the character's story.

#include <vector>

#include "engine/Ref.h"

class ProgressModel : public engine::Ref {
public:
    ENGINE_CREATE_FUNC(ProgressModel);

    ProgressModel() = default;
    ~ProgressModel() override = default;

    virtual int getCharacterId() const { return _characterId; }
    virtual void setCharacterId(int characterId) { _characterId = characterId; }
    // ProgressModelManager fills this from the column "select_flg", despite the likeness of that
    // name to getIsSelected.
    virtual bool getIsInLove() const { return _isInLove; }
    virtual void setIsInLove(bool isInLove) { _isInLove = isInLove; }
    virtual bool getIsSelected() const { return _isSelected; }
    virtual void setIsSelected(bool isSelected) { _isSelected = isSelected; }
    virtual int getSharedRootNow() const { return _sharedRootNow; }
    virtual void setSharedRootNow(int chapter) { _sharedRootNow = chapter; }
    virtual int getARootNow() const { return _aRootNow; }
    virtual void setARootNow(int chapter) { _aRootNow = chapter; }
    virtual int getBRootNow() const { return _bRootNow; }
    virtual void setBRootNow(int chapter) { _bRootNow = chapter; }
    virtual int getSharedRootMax() const { return _sharedRootMax; }
    virtual void setSharedRootMax(int chapter) { _sharedRootMax = chapter; }
    virtual int getARootMax() const { return _aRootMax; }
    virtual void setARootMax(int chapter) { _aRootMax = chapter; }
    virtual int getBRootMax() const { return _bRootMax; }
    virtual void setBRootMax(int chapter) { _bRootMax = chapter; }
    // Returns a copy, so changing the result does not change the model.
    virtual std::vector<int> getItems() const { return _items; }
    // Replaces the whole list; to add one item, pass the old items along with it.
    virtual void setItems(std::vector<int> items) { _items = std::move(items); }
    // Filled from the column "comp_bonus_flg".
    virtual bool getIsAnotherStory() const { return _isAnotherStory; }
    virtual void setIsAnotherStory(bool isAnotherStory) { _isAnotherStory = isAnotherStory; }

    bool init();

private:
    // -1 until a row names the character; no route has started.
    int _characterId = -1;
    bool _isInLove = false;
    bool _isSelected = false;
    // A stored 0 looks the same as this default: it is also what gets written for a route the
    // reply did not list.
    int _sharedRootNow = 0;
    int _aRootNow = 0;
    int _bRootNow = 0;
    int _sharedRootMax = 0;
    int _aRootMax = 0;
    int _bRootMax = 0;
    std::vector<int> _items;
    bool _isAnotherStory = false;
};
