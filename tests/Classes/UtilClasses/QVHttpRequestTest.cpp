#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "UtilClasses/QVHttpRequest.h"
#include "UtilClasses/QVHttpResponse.h"

namespace {

class Target : public engine::Ref {
public:
    void onResponse(QVHttpClient*, QVHttpResponse*) {}
};

class QVHttpRequestTest : public bnetest::EngineTest {};

} // namespace

TEST_F(QVHttpRequestTest, NewRequestHasTheInitialValues) {
    auto* request = new QVHttpRequest();
    EXPECT_EQ(request->getRequestType(), QVHttpRequest::Type::UNKNOWN);
    EXPECT_STREQ(request->getUrl(), "");
    EXPECT_EQ(request->getRequestData(), nullptr);
    EXPECT_EQ(request->getRequestDataSize(), 0);
    EXPECT_EQ(request->getTarget(), nullptr);
    EXPECT_EQ(static_cast<SEL_HttpResponse>(request->getSelector()), nullptr);
    EXPECT_TRUE(request->getHeaders().empty());
    EXPECT_EQ(request->getThreadType(), QVHttpRequest::ThreadType::MAIN);
    request->release();
}

TEST_F(QVHttpRequestTest, BodyIsCopiedAndEmptyGivesNull) {
    auto* request = new QVHttpRequest();
    char bytes[] = {'a', '\0', 'b'};
    request->setRequestData(bytes, sizeof bytes);
    bytes[0] = 'z';
    ASSERT_EQ(request->getRequestDataSize(), 3);
    EXPECT_EQ(std::string(request->getRequestData(), 3), std::string("a\0b", 3));
    request->setRequestData("", 0);
    EXPECT_EQ(request->getRequestData(), nullptr);
    EXPECT_EQ(request->getRequestDataSize(), 0);
    request->setRequestData(nullptr, 5);
    EXPECT_EQ(request->getRequestDataSize(), 0);
    request->release();
}

TEST_F(QVHttpRequestTest, UrlIsCopied) {
    auto* request = new QVHttpRequest();
    std::string url = "http://127.0.0.1/a";
    request->setUrl(url.c_str());
    url[0] = 'X';
    EXPECT_STREQ(request->getUrl(), "http://127.0.0.1/a");
    request->setUrl(nullptr);
    EXPECT_STREQ(request->getUrl(), "");
    request->release();
}

TEST_F(QVHttpRequestTest, HeadersAreReplacedAndHandedOutAsCopies) {
    auto* request = new QVHttpRequest();
    request->setHeaders({"A: 1", "B: 2"});
    request->setHeaders({"C: 3"});
    std::vector<std::string> copy = request->getHeaders();
    EXPECT_EQ(copy, std::vector<std::string>{"C: 3"});
    copy.push_back("D: 4");
    EXPECT_EQ(request->getHeaders(), std::vector<std::string>{"C: 3"});
    request->release();
}

TEST_F(QVHttpRequestTest, TargetIsRetainedUntilTheRequestGoes) {
    auto* target = new Target();
    auto* request = new QVHttpRequest();
    request->setResponseCallback(target, httpresponse_selector(Target::onResponse));
    EXPECT_EQ(target->getReferenceCount(), 2u);
    EXPECT_EQ(request->getTarget(), target);
    EXPECT_EQ(static_cast<SEL_HttpResponse>(request->getSelector()), httpresponse_selector(Target::onResponse));
    // Setting the same target again keeps one reference; a null target drops it.
    request->setResponseCallback(target, httpresponse_selector(Target::onResponse));
    EXPECT_EQ(target->getReferenceCount(), 2u);
    request->setResponseCallback(nullptr, nullptr);
    EXPECT_EQ(target->getReferenceCount(), 1u);
    request->setResponseCallback(target, httpresponse_selector(Target::onResponse));
    request->release();
    EXPECT_EQ(target->getReferenceCount(), 1u);
    target->release();
}

TEST_F(QVHttpRequestTest, ResponseHoldsItsRequestAndCopiesTheThreadTypeAtConstruction) {
    auto* request = new QVHttpRequest();
    request->setThreadType(QVHttpRequest::ThreadType::WORKER);
    auto* response = new QVHttpResponse(request);
    request->setThreadType(QVHttpRequest::ThreadType::MAIN);
    EXPECT_EQ(request->getReferenceCount(), 2u);
    EXPECT_EQ(response->getHttpRequest(), request);
    EXPECT_EQ(response->getThreadType(), QVHttpRequest::ThreadType::WORKER);
    EXPECT_FALSE(response->isSucceed());
    EXPECT_EQ(response->getResponseCode(), -1);
    EXPECT_TRUE(response->getResponseData()->empty());
    EXPECT_TRUE(response->getResponseHeader()->empty());
    EXPECT_STREQ(response->getErrorBuffer(), "");
    response->setErrorBuffer("boom");
    EXPECT_STREQ(response->getErrorBuffer(), "boom");
    response->release();
    EXPECT_EQ(request->getReferenceCount(), 1u);
    request->release();
}
