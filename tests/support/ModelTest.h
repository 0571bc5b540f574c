#pragma once
// DatabaseTest for code that reaches the models through the registry: every test starts
// without a registry and ends by dropping the one it made, so each test's models and local API
// database are its own.

#include "DatabaseTest.h"
#include "Models/ModelManager.h"

namespace bnetest {

class ModelTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        ModelManager::destroyInstance();
    }
    void TearDown() override {
        ModelManager::destroyInstance();
        DatabaseTest::TearDown();
    }
};

} // namespace bnetest
