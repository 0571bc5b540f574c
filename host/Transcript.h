#pragma once
// What the host prints: transcript lines, and the progress of a download run, which comes from
// the HTTP worker thread. On a terminal the progress is one bar redrawn in place (a line
// printed meanwhile takes the bar's place and the bar is drawn again below it); elsewhere it
// is a plain line whenever another archive has finished. Thread-safe.

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace host {

class Transcript {
public:
    // terminal: draw the bar (what isatty says of the stream, unless a test says otherwise).
    Transcript(std::FILE* out, bool terminal);

    void line(const std::string& text);
    // printf-style.
    void linef(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // A run begins: label, archives and bytes expected.
    void beginProgress(const std::string& label, int totalCount, double totalBytes);
    void progressCount(int finished, int total);
    void progressBytes(double done, double total);
    // The run is over (finished, or cut short): the bar becomes a final line.
    void endProgress(bool finished = true);

    // Everything printed so far without the bar's redraws, line by line.
    std::vector<std::string> lines() const;

    static std::string bytesText(double bytes);
    // The text with its control characters (line breaks, escapes) written as "\xNN".
    static std::string printable(const std::string& text);
    // "[#########-----------]" of width characters for done of total (empty bar for total <= 0).
    static std::string bar(double done, double total, int width);

private:
    void print(const std::string& text);
    void drawBar();
    void clearBar();

    std::FILE* _out;
    const bool _terminal;
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
    bool _inProgress = false;
    bool _barShown = false;
    std::string _label;
    int _finished = 0;
    int _totalCount = 0;
    double _doneBytes = 0;
    double _totalBytes = 0;
};

} // namespace host
