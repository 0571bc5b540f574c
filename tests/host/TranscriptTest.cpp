/*
 * Checks the text a Transcript writes and the lines it keeps. Two tests call its static formatters
 * directly; the others hand it an in-memory stream, drive it with lines and progress calls, and
 * compare what came out. The flag given to the constructor chooses between plain output, where
 * progress adds a line as archives finish, and terminal output, where one bar is redrawn in place.
 * Most expected texts are exact, so a change of wording or rounding shows up here.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "host/Transcript.h"

using host::Transcript;

namespace {

// A stream into memory, read back whole.
class Capture {
public:
    Capture() : _file(open_memstream(&_buffer, &_size)) {}
    ~Capture() {
        // The stream is closed first, since it may still write to the buffer; the buffer
        // open_memstream allocated is then the caller's to free.
        if (_file) std::fclose(_file);
        std::free(_buffer);
    }
    std::FILE* file() { return _file; }
    std::string text() {
        // _buffer and _size are only brought up to date by a flush or a close, so reading without
        // one could miss the latest output.
        std::fflush(_file);
        return std::string(_buffer, _size);
    }

private:
    // These stay above _file: members are initialised in declaration order, and the null and zero
    // must be set before open_memstream takes their addresses.
    char* _buffer = nullptr;
    size_t _size = 0;
    std::FILE* _file;
};

} // namespace

TEST(TranscriptTest, BarFillsInProportion) {
    struct Case {
        double done, total;
        std::string bar;
    };
    // Cells are rounded down: 99 of 100 is 9.9 cells and fills 9, so a full bar means a complete
    // run. Amounts outside the range are clamped.
    for (const Case& c : std::vector<Case>{
             {0, 100, "[----------]"},
             {50, 100, "[#####-----]"},
             {99, 100, "[#########-]"},
             {100, 100, "[##########]"},
             {150, 100, "[##########]"},
             {10, 0, "[----------]"}, // an empty run, or sizes the manifest left out
             {-5, 100, "[----------]"},
         })
        EXPECT_EQ(Transcript::bar(c.done, c.total, 10), c.bar) << c.done << "/" << c.total;
}

TEST(TranscriptTest, BytesInReadableUnits) {
    EXPECT_EQ(Transcript::bytesText(0), "0 B");
    EXPECT_EQ(Transcript::bytesText(1023), "1023 B");
    EXPECT_EQ(Transcript::bytesText(1536), "1.5 KiB");
    EXPECT_EQ(Transcript::bytesText(40.0 * 1024 * 1024), "40.0 MiB");
}

TEST(TranscriptTest, PlainOutputGetsALinePerFinishedArchive) {
    Capture out;
    Transcript t(out.file(), false);
    t.line("start");
    t.beginProgress("resources", 3, 3000);
    t.progressBytes(500, 3000);
    t.progressCount(0, 3); // nothing finished yet: no line
    t.progressBytes(1000, 3000);
    // The line takes its size from the last progressBytes, here 1000, which stays in bytes because
    // it is below 1024; 3000 / 1024 gives the 2.9 KiB.
    t.progressCount(1, 3);
    t.progressBytes(2000, 3000);
    t.progressBytes(3000, 3000);
    t.progressCount(3, 3);
    t.endProgress();
    t.line("after");
    EXPECT_EQ(out.text(), "start\n"
                          "  resources: 3 archives, 2.9 KiB\n"
                          "  resources: 1/3 archives, 1000 B of 2.9 KiB\n"
                          "  resources: 3/3 archives, 2.9 KiB of 2.9 KiB\n"
                          "  resources: done, 3/3 archives\n"
                          "after\n");
    EXPECT_EQ(t.lines().size(), 6u);
}

TEST(TranscriptTest, ARunCutShortSaysHowFarItGot) {
    Capture out;
    Transcript t(out.file(), false);
    t.beginProgress("chapters", 2, 2048);
    t.progressCount(1, 2);
    t.endProgress(false);
    t.endProgress(false); // once over, nothing more
    EXPECT_EQ(out.text(), "  chapters: 2 archives, 2.0 KiB\n"
                          "  chapters: 1/2 archives, 0 B of 2.0 KiB\n"
                          "  chapters: stopped at 1/2 archives\n");
}

TEST(TranscriptTest, TerminalOutputRedrawsTheBarAndKeepsLinesAboveIt) {
    Capture out;
    Transcript t(out.file(), true);
    t.beginProgress("chapters", 2, 2048);
    // Half of 2048 fills 15 of the 30 cells.
    t.progressBytes(1024, 2048);
    t.line("unpacked story_1.zip");
    t.progressCount(1, 2);
    t.endProgress();
    std::string text = out.text();
    // The bar is drawn in place with a carriage return, cleared before a line, then drawn again.
    EXPECT_NE(text.find("\r\033[Kchapters [###############---------------]  50% 1.0 KiB / 2.0 KiB (0/2)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\033[Kunpacked story_1.zip\n"), std::string::npos) << text;
    EXPECT_NE(text.find("(1/2)"), std::string::npos);
    // endProgress without an argument reports the run as done, even at 1 of 2.
    const std::string last = "\r\033[K  chapters: done, 1/2 archives\n";
    ASSERT_GE(text.size(), last.size());
    EXPECT_EQ(text.substr(text.size() - last.size()), last);
    // Redraws are not lines of the transcript.
    EXPECT_EQ(t.lines(), (std::vector<std::string>{"unpacked story_1.zip", "  chapters: done, 1/2 archives"}));
}

TEST(TranscriptTest, ProgressOutsideARunIsIgnored) {
    Capture out;
    Transcript t(out.file(), false);
    t.progressCount(1, 2);
    t.progressBytes(5, 10);
    t.endProgress();
    EXPECT_EQ(out.text(), "");
}

TEST(TranscriptTest, ControlCharactersInALineAreShownNotObeyed) {
    Capture out;
    Transcript t(out.file(), true);
    t.line("dialog: 發生連線錯誤 / \033[2J\rgone\nfake line\x7f");
    EXPECT_EQ(out.text(), "dialog: 發生連線錯誤 / \\x1b[2J\\x0dgone\\x0afake line\\x7f\n");
    EXPECT_EQ(t.lines(), std::vector<std::string>{"dialog: 發生連線錯誤 / \\x1b[2J\\x0dgone\\x0afake line\\x7f"});
}
