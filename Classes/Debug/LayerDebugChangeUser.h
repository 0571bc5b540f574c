#pragma once

// The debug user switcher: the default user, seven test users and one row that makes a fresh
// random user, with the current choice above the list. A choice replaces the identifier the
// game speaks with from the next request on and empties the local API database.

#if defined(BNE_DEBUG_TOOLS)

#include "Debug/LayerDebugBase.h"
#include "engine/TableView.h"
#include "engine/Value.h"

class TNXTableView;
namespace engine {
class Label;
}

class LayerDebugChangeUser : public LayerDebugBase,
                             public engine::TableViewDataSource,
                             public engine::TableViewDelegate {
public:
    static constexpr float CELL_HEIGHT = 70;
    static constexpr const char* RANDOM_UUID = "random";
    // The test accounts' identifiers (rows 3 to 8) are settings of the installation:
    // this prefix followed by the row.
    static constexpr const char* SETTING_USER_UUID_PREFIX = "BNE_DEBUG_USER_UUID_";

    static LayerDebugChangeUser* create();
    bool init() override;

    // The eight preset rows after the default user, each with "name" and "uuid".
    static engine::ValueVector getUsers();

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView* view) override { (void)view; }
    void scrollViewDidZoom(engine::ScrollView* view) override { (void)view; }

    TNXTableView* getTableView() const { return _tableView; }
    engine::Label* getNameLabel() const { return _nameLabel; }
    engine::Label* getUUIDLabel() const { return _uuidLabel; }

private:
    TNXTableView* _tableView = nullptr;
    engine::ValueVector _users;
    engine::Label* _nameLabel = nullptr;
    engine::Label* _uuidLabel = nullptr;
};

#endif
