#include <gtest/gtest.h>

#include "UtilClasses/TNXHttpClientInterface.h"

// Request bodies carry the token and the encrypted device identifier; log lines must not.
TEST(TNXHttpClientInterfaceTest, LogTextsHaveTokensAndIdentifiersMasked) {
    struct Case {
        const char* text;
        const char* logged;
    } cases[] = {
        {R"({"header":{"token":"t0k3n","uuid":"c2VjcmV0","iv":"abc"},"requests":[]})",
         R"({"header":{"token":"***","uuid":"***","iv":"abc"},"requests":[]})"},
        {R"({ "token" : "a\"b" , "x":1})", R"({ "token" : "***" , "x":1})"},
        {R"({"token":12345,"uuid":null})", R"({"token":***,"uuid":***})"},
        {R"({"token":""})", R"({"token":"***"})"},
        {R"({"action":"token","data":{}})", R"({"action":"token","data":{}})"},
        {R"({"tokens":"kept"})", R"({"tokens":"kept"})"},
        {"token=abc&uuid=def&page=2", "token=***&uuid=***&page=2"},
        {"http://127.0.0.1/api?a=1&token=abc#top", "http://127.0.0.1/api?a=1&token=***#top"},
        {"mytoken=abc", "mytoken=abc"},
        {R"({"token":"unterminated)", R"({"token":"***)"},
        {R"({"token":)", R"({"token":***)"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TNXHttpClientInterface::maskForLog(c.text), c.logged);
    }
}
