#pragma once

// The story list by character (LayerType 340): every arrival asks the server which characters'
// calendars may be opened ("userCharaSelected") and, once answered, lists one banner per
// character: the selectable ones whose story has started, then the others that have started,
// then those not started yet (the character "15" never). A selectable row opens that
// character's calendar in collection mode; the back button returns to the collection top's
// character page. A failed request shows the retry dialog. Main thread.

#include <memory>

#include "BaseClasses/BaseLayerMain.h"
#include "Models/CharacterModel.h"
#include "UtilClasses/TNXHttpClientApi.h"
#include "engine/RefVector.h"
#include "engine/TableView.h"

class RequestError;

class LayerCalendarCollection : public BaseLayerMain,
                                public engine::TableViewDataSource,
                                public engine::TableViewDelegate {
public:
    static constexpr float CELL_WIDTH = 708;
    // The last row keeps this margin below its banner.
    static constexpr float LAST_ROW_MARGIN = 30;

    static LayerCalendarCollection* createWithParentScene(SceneMain* scene);
    ~LayerCalendarCollection() override;

    // Arriving, the request goes out; leaving, the list takes no more touches.
    void transitionLayerAnimationWillStart(bool arriving) override;
    void didFinishTransitionLayerAnimation(bool arriving) override;
    void didFinishTransitionLayer(bool arriving) override;

    engine::Size tableCellSizeForIndex(engine::TableView* table, ssize_t idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    // An inactive row does nothing.
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    void requestUserDataUpdate();
    void onFinishedRequestUserDataUpdate(TNXHttpClientApi::UpdateType type, RequestError* error);
    void touchedOnBackButton();

    // Null until the first answer.
    engine::TableView* getTableView() const { return _tableView; }
    const engine::RefVector<CharacterModel*>& getCharacterModels() const { return _characterModels; }

private:
    void _buildCharacterList();
    void _buildScreen();
    ssize_t _lastIndex() const { return ssize_t(_characterModels.size()) - 1; }
    // The screen still exists and is the running scene's current one.
    static bool _isCurrent(const std::weak_ptr<void>& token, const LayerCalendarCollection* screen);

    engine::TableView* _tableView = nullptr; // a child of the screen
    TNXHttpClientApi* _apiClient = nullptr;  // retained
    engine::RefVector<CharacterModel*> _characterModels;
    // Ends with the screen: answers and dialog buttons after that are dropped.
    std::shared_ptr<void> _lifetime = std::make_shared<int>(0);
};
