#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

namespace flumora {

// One GET of a level file from the level server, timed on the game's clock (the network's own
// time-out would run on wall time). The answer is read as it arrives, and the request ends as
// soon as it passes the size limit (or announces a size beyond it). Each request ends in exactly one outcome; the request has
// ended when its outcome runs, so the outcome may start the next one. An answer that arrives
// after the outcome or after cancel() is not heard.
class LevelServerRequest {
public:
    struct Outcomes {
        // Bytes loaded so far, and the total the server announced (0 or less: none).
        std::function<void(qint64 loaded, qint64 total)> progress;
        // The answer's text, whatever its HTTP status: it is judged by what it holds.
        std::function<void(const QByteArray& text)> answered;
        std::function<void()> timedOut;
        // The request could not start, or the answer is larger than a level file can be.
        std::function<void(const QString& reason)> unreadable;
        // A transport or security error, by its type name ("ioError", "securityError").
        std::function<void(const QString& typeName, const QString& reason)> failed;
    };

    LevelServerRequest(Outcomes outcomes, double timeoutMs, qint64 maxBytes);
    ~LevelServerRequest();
    LevelServerRequest(const LevelServerRequest&) = delete;
    LevelServerRequest& operator=(const LevelServerRequest&) = delete;

    // Asks for the file at the address (http or https only); a pending request is cancelled first.
    void start(const QString& address);
    // Stops the time-out and stops listening; nothing more is reported.
    void cancel();
    bool isPending() const { return m_reply != nullptr; }

private:
    void onFinished();
    // Takes what has arrived of the answer; past the limit, ends the request (false).
    bool readAnswer();
    void tooLarge();
    // Ends the request without a word, then runs the outcome.
    template <class F>
    void end(F outcome);

    Outcomes m_outcomes;
    double m_timeoutMs;
    qint64 m_maxBytes;
    std::unique_ptr<QNetworkAccessManager> m_network;
    QNetworkReply* m_reply = nullptr;
    // What has arrived of the answer, never more than the limit and a byte.
    QByteArray m_answer;
    std::uint64_t m_timeout = 0;
};

} // namespace flumora
