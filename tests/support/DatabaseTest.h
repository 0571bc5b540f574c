#pragma once
// EngineTest for code that uses the local databases: every connection DBHelper keeps is closed
// before and after each test, since each test has a writable folder of its own.

#include "EngineTest.h"
#include "UtilClasses/DBHelper.h"

namespace bnetest {

class DatabaseTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        DBHelper::closeAllDatabases();
    }
    void TearDown() override {
        DBHelper::closeAllDatabases();
        EngineTest::TearDown();
    }
};

} // namespace bnetest
