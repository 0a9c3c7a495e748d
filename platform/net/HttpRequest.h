// HttpRequest: one web request in flight or finished; a routine awaits it and then reads its outcome.
#pragma once
#include <string>
#include <utility>

namespace plat {

class HttpRequest {
public:
    enum class Result {
        InProgress,
        Success,             // an answer with a 2xx status
        ConnectionError,     // no complete answer: unreachable, refused, dropped, cut short, or not allowed to go out
        ProtocolError,       // a complete answer with any other status (an error, or a redirect not followed)
        DataProcessingError, // an answer that could not be kept (its file could not be written)
    };

    bool isDone() const { return result_ != Result::InProgress; }
    Result result() const { return result_; }
    long responseCode() const { return responseCode_; } // 0 when no answer came
    const std::string& error() const { return error_; } // empty on success
    const std::string& body() const { return body_; }   // the answer's text (empty for a GET to a file)
    std::string takeBody() { return std::move(body_); } // the same, moved out, so a large answer is not copied

private:
    friend class HttpClient;
    Result result_ = Result::InProgress;
    long responseCode_ = 0;
    std::string error_;
    std::string body_;
};

} // namespace plat
