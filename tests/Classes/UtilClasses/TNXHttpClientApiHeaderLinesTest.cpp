// The answer's raw header block read into its header table.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "UtilClasses/TNXHttpClientApi.h"

using Table = std::map<std::string, std::string>;

// A line ends at CRLF, and its first colon followed by a blank parts name from value. A line
// without that pair, or with either side empty, gives no entry. "Mainte-Date: 12: 00 - 15: 00" is
// cut after "Mainte-Date", so the later pairs stay in the value.
TEST(TNXHttpClientApiHeaderLinesTest, LinesAreCutAtTheirFirstColonAndBlank) {
    struct Case {
        const char* what;
        std::string block;
        Table table;
    };
    const Case cases[] = {
        {"status line and end", "HTTP/1.1 200 OK\r\nMainte-Mode: true\r\n\r\n", {{"Mainte-Mode", "true"}}},
        {"no blank after the colon", "Mainte-Mode:true\r\n", {}},
        {"two blanks keep one", "Mainte-Mode:  true\r\n", {{"Mainte-Mode", " true"}}},
        {"first cut only", "Mainte-Date: 12: 00 - 15: 00\r\n", {{"Mainte-Date", "12: 00 - 15: 00"}}},
        {"empty value", "Mainte-Title: \r\nA: b\r\n", {{"A", "b"}}},
        {"empty name", ": value\r\n", {}},
        {"later replaces earlier", "Mainte-Title: a\r\nMainte-Title: b\r\n", {{"Mainte-Title", "b"}}},
        {"names keep their case",
         "mainte-mode: true\r\nMainte-Mode: True\r\n",
         {{"mainte-mode", "true"}, {"Mainte-Mode", "True"}}},
        {"bare newlines do not cut", "A: 1\nB: 2\r\n", {{"A", "1\nB: 2"}}},
        {"no final line break", "A: 1\r\nB: 2", {{"A", "1"}, {"B", "2"}}},
        {"a second block", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nA: 1\r\n\r\n", {{"A", "1"}}},
        {"nothing", "", {}},
    };
    for (const Case& c : cases) {
        // The bytes are copied without a closing NUL, so the parser has to stop at the vector's
        // size. "A: 1\r\nB: 2" still gives B, its last line ending with the buffer.
        const std::vector<char> bytes(c.block.begin(), c.block.end());
        EXPECT_EQ(TNXHttpClientApi::parseHeaderLines(&bytes), c.table) << c.what;
    }
    // A null buffer is accepted and gives the same empty table as an empty block.
    EXPECT_TRUE(TNXHttpClientApi::parseHeaderLines(nullptr).empty());
}
