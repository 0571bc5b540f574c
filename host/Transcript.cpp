/*
 * Writes lines and download progress to one stream and keeps a copy of the printed lines. The
 * public methods that touch its state take the mutex, while print, drawBar and clearBar expect it
 * to be held already. A bar on screen has no line break after it, so it is cleared before a line
 * is printed and drawn again afterwards.
 */
#include "Transcript.h"

#include <algorithm>
#include <cstdarg>

namespace host {

Transcript::Transcript(std::FILE* out, bool terminal) : _out(out), _terminal(terminal) {}

void Transcript::line(const std::string& text) {
    std::lock_guard<std::mutex> lock(_mutex);
    clearBar();
    print(text);
    if (_inProgress) drawBar();
}

void Transcript::linef(const char* format, ...) {
    // Longer text is cut to 1023 bytes.
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // line takes the mutex itself; it is not recursive, so it must not be held here.
    line(buffer);
}

void Transcript::beginProgress(const std::string& label, int totalCount, double totalBytes) {
    std::lock_guard<std::mutex> lock(_mutex);
    clearBar();
    _inProgress = true;
    _label = label;
    _finished = 0;
    _totalCount = totalCount;
    _doneBytes = 0;
    _totalBytes = totalBytes;
    if (_terminal)
        drawBar();
    else
        print("  " + _label + ": " + std::to_string(totalCount) + " archives, " + bytesText(totalBytes));
}

void Transcript::progressCount(int finished, int total) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_inProgress) return;
    // Off the terminal a repeated count prints nothing, which keeps a log from filling with equal
    // lines.
    bool advanced = finished != _finished || total != _totalCount;
    _finished = finished;
    _totalCount = total;
    if (_terminal) {
        drawBar();
    } else if (advanced) {
        print("  " + _label + ": " + std::to_string(finished) + "/" + std::to_string(total) + " archives, " +
              bytesText(_doneBytes) + " of " + bytesText(_totalBytes));
    }
}

void Transcript::progressBytes(double done, double total) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_inProgress) return;
    _doneBytes = done;
    _totalBytes = total;
    if (_terminal) drawBar();
}

void Transcript::endProgress(bool finished) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_inProgress) return;
    clearBar();
    // The bar is cleared and the state reset before printing, so later lines no longer redraw it
    // and late progress calls are ignored.
    _inProgress = false;
    print("  " + _label + (finished ? ": done, " : ": stopped at ") + std::to_string(_finished) + "/" +
          std::to_string(_totalCount) + " archives");
}

std::vector<std::string> Transcript::lines() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _lines;
}

std::string Transcript::bytesText(double bytes) {
    char buffer[32];
    // Steps of 1024: 1023 gives "1023 B" and 1536 gives "1.5 KiB".
    if (bytes < 1024)
        std::snprintf(buffer, sizeof buffer, "%.0f B", bytes);
    else if (bytes < 1024 * 1024)
        std::snprintf(buffer, sizeof buffer, "%.1f KiB", bytes / 1024);
    else
        std::snprintf(buffer, sizeof buffer, "%.1f MiB", bytes / (1024 * 1024));
    return buffer;
}

std::string Transcript::bar(double done, double total, int width) {
    int filled = 0;
    // A total of zero (an empty run, or sizes the manifest left out) draws an empty bar.
    if (total > 0 && done > 0) filled = done >= total ? width : static_cast<int>(width * (done / total));
    return "[" + std::string(filled, '#') + std::string(width - filled, '-') + "]";
}

std::string Transcript::printable(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Unsigned, so that the bytes of UTF-8 text, 0x80 and above, are not taken for negative values
    // below 0x20 and escaped.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void Transcript::print(const std::string& text) {
    // Lines carry the server's texts (messages, addresses): none of them may move the cursor,
    // recolour the terminal or break a line in two.
    std::string line = printable(text);
    std::fprintf(_out, "%s\n", line.c_str());
    // Flushed per line so that the output shows up at once even when the stream is a file or a
    // pipe.
    std::fflush(_out);
    _lines.push_back(std::move(line));
}

void Transcript::drawBar() {
    if (!_terminal) return;
    int percent = _totalBytes > 0 ? static_cast<int>(100 * std::min(1.0, _doneBytes / _totalBytes)) : 0;
    // Returns to the first column and erases the line before writing, so a shorter text leaves
    // nothing of the old one behind.
    std::fprintf(_out, "\r\033[K%s %s %3d%% %s / %s (%d/%d)", _label.c_str(), bar(_doneBytes, _totalBytes, 30).c_str(),
                 percent, bytesText(_doneBytes).c_str(), bytesText(_totalBytes).c_str(), _finished, _totalCount);
    std::fflush(_out);
    _barShown = true;
}

void Transcript::clearBar() {
    // Only drawBar sets this flag, and only on a terminal, so no escape codes reach a plain file.
    if (!_barShown) return;
    std::fprintf(_out, "\r\033[K");
    _barShown = false;
}

} // namespace host
