#include <gtest/gtest.h>

#include <atomic>

#include "EngineTest.h"
#include "UtilClasses/RequestError.h"
#include "UtilClasses/TNXHttpClientApi.h"

namespace {

// Counts the errors alive, to see when the autorelease pool frees them.
class CountedError : public RequestError {
public:
    static std::atomic<int> alive;
    CountedError() { ++alive; }
    ~CountedError() override { --alive; }
    static CountedError* create() { return engine::createAutoreleased<CountedError>(); }
};
std::atomic<int> CountedError::alive{0};

using RequestErrorTest = bnetest::EngineTest;

} // namespace

TEST_F(RequestErrorTest, StartsUnknownAndKeepsWhatIsSet) {
    RequestError* error = RequestError::create();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->getErrorMessage(), "");
    EXPECT_EQ(error->getStatus(), -1);
    EXPECT_EQ(error->getResponseCode(), -1);

    error->setErrorMessage("發生連線錯誤");
    error->setStatus(500);
    error->setResponseCode(200);
    EXPECT_EQ(error->getErrorMessage(), "發生連線錯誤");
    EXPECT_EQ(error->getStatus(), 500);
    EXPECT_EQ(error->getResponseCode(), 200);
}

TEST_F(RequestErrorTest, ErrorIsFreedAfterItsFrameUnlessTheCalleeRetainsIt) {
    RequestError* kept = nullptr;
    TNXHttpClientApi::tnxHttpClientApiCallback keep = [&](TNXHttpClientApi::UpdateType type, RequestError* error) {
        EXPECT_EQ(type, 3);
        error->retain();
        kept = error;
    };
    TNXHttpClientApi::tnxHttpClientApiCallback ignore = [](TNXHttpClientApi::UpdateType, RequestError*) {};

    CountedError* first = CountedError::create();
    first->setErrorMessage("kept");
    keep(3, first);
    ignore(3, CountedError::create());
    EXPECT_EQ(CountedError::alive, 2);

    engine::test::runFrames(2);
    EXPECT_EQ(CountedError::alive, 1);
    ASSERT_EQ(kept, first);
    EXPECT_EQ(kept->getErrorMessage(), "kept");
    kept->release();
    EXPECT_EQ(CountedError::alive, 0);
}
