/*
 * Factories set what kind of answer goes out, and the setters then change that same object and
 * return it, so calls can be chained.
 */
#include "gameserver/Answer.h"

namespace gameserver {

Answer Answer::text(int status, std::string body, std::string contentType) {
    Answer answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.contentType = std::move(contentType);
    return answer;
}

Answer Answer::redirect(std::string location, int status) {
    Answer answer;
    answer.status = status;
    answer.headers.emplace_back("Location", std::move(location));
    return answer;
}

Answer Answer::generated(size_t bytes) {
    Answer answer;
    answer.contentType = "application/octet-stream";
    answer.generatedBytes = bytes;
    return answer;
}

Answer& Answer::withHeader(std::string name, std::string value) {
    headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

Answer& Answer::inChunks(size_t size) {
    chunked = true;
    // A size of 0 becomes 1, since an empty chunk would mark the end of a chunked HTTP body.
    chunkSize = size ? size : 1;
    return *this;
}

Answer& Answer::withDelay(std::chrono::milliseconds wait) {
    delay = wait;
    return *this;
}

Answer& Answer::stallAfter(size_t bytes) {
    // An answer has one fault and one offset, so the later of stallAfter() and closeAfter()
    // replaces the earlier.
    fault = Fault::Stall;
    faultAfter = bytes;
    return *this;
}

Answer& Answer::closeAfter(size_t bytes) {
    fault = Fault::Close;
    faultAfter = bytes;
    return *this;
}

} // namespace gameserver
