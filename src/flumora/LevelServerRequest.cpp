#include "flumora/LevelServerRequest.h"
#include "flumora/ApplicationInternal.h"
#include "runtime/Timer.h"
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <utility>

namespace flumora {

namespace {
// The network holds no more than this of an answer that the request has not read yet: an answer
// beyond the limit is found out a piece after the limit, not once the network has buffered it all.
constexpr qint64 kReadPiece = 64 * 1024;
} // namespace

LevelServerRequest::LevelServerRequest(Outcomes outcomes, double timeoutMs, qint64 maxBytes)
    : m_outcomes(std::move(outcomes)), m_timeoutMs(timeoutMs), m_maxBytes(maxBytes)
{
}

LevelServerRequest::~LevelServerRequest()
{
    if (m_timeout)
        runtime::Timer::clearTimeout(m_timeout);
    if (QNetworkReply* reply = std::exchange(m_reply, nullptr)) {
        QObject::disconnect(reply, nullptr, reply, nullptr);
        reply->abort();
        delete reply; // the network goes with this request: no later deletion to wait for
    }
}

void LevelServerRequest::start(const QString& address)
{
    cancel();
    const QUrl url(address, QUrl::StrictMode);
    if (!appshared::isWebAddress(url)) {
        if (m_outcomes.unreadable)
            m_outcomes.unreadable(QStringLiteral("the level server's address is not an http or https address"));
        return;
    }
    if (!m_network)
        m_network = std::make_unique<QNetworkAccessManager>();
    QNetworkRequest request(url);
    // The game's own time-out runs on its clock; the network keeps none of its own.
    request.setTransferTimeout(0);
    QNetworkReply* reply = m_network->get(request);
    reply->setReadBufferSize(kReadPiece);
    m_reply = reply;
    m_answer.clear();

    // Each listener has the reply as its context, so stopping to listen is one disconnect.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this, reply] {
        bool announced = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&announced);
        if (reply == m_reply && announced && length > m_maxBytes)
            tooLarge();
    });
    QObject::connect(reply, &QIODevice::readyRead, reply, [this, reply] {
        if (reply == m_reply)
            readAnswer();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [this, reply](qint64 loaded, qint64 total) {
        if (reply != m_reply)
            return;
        if (loaded > m_maxBytes) {
            tooLarge();
            return;
        }
        if (m_outcomes.progress)
            m_outcomes.progress(loaded, total);
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
        if (reply == m_reply)
            onFinished();
    });
    m_timeout = runtime::Timer::setTimeout(m_timeoutMs, [this] {
        m_timeout = 0;
        end([this] {
            if (m_outcomes.timedOut)
                m_outcomes.timedOut();
        });
    });
}

void LevelServerRequest::cancel()
{
    m_answer.clear();
    if (m_timeout) {
        runtime::Timer::clearTimeout(m_timeout);
        m_timeout = 0;
    }
    if (QNetworkReply* reply = std::exchange(m_reply, nullptr)) {
        QObject::disconnect(reply, nullptr, reply, nullptr);
        reply->abort();
        reply->deleteLater();
    }
}

template <class F>
void LevelServerRequest::end(F outcome)
{
    cancel();
    outcome();
}

bool LevelServerRequest::readAnswer()
{
    // One byte past the limit is enough to know.
    m_answer += m_reply->read(m_maxBytes + 1 - m_answer.size());
    if (m_answer.size() <= m_maxBytes)
        return true;
    tooLarge();
    return false;
}

void LevelServerRequest::tooLarge()
{
    end([this] {
        if (m_outcomes.unreadable)
            m_outcomes.unreadable(QStringLiteral("the answer is larger than a level file can be"));
    });
}

void LevelServerRequest::onFinished()
{
    QNetworkReply* reply = m_reply;
    // An answer with an HTTP error status is judged by its text like any other; only a request
    // that got no answer at all is an error.
    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    const QNetworkReply::NetworkError error = reply->error();
    if (answered || error == QNetworkReply::NoError) {
        if (!readAnswer())
            return;
        const QByteArray text = std::exchange(m_answer, QByteArray());
        end([this, text] {
            if (m_outcomes.answered)
                m_outcomes.answered(text);
        });
        return;
    }
    const QString reason = reply->errorString();
    const QString typeName =
        error == QNetworkReply::SslHandshakeFailedError ? QStringLiteral("securityError") : QStringLiteral("ioError");
    end([this, typeName, reason] {
        if (m_outcomes.failed)
            m_outcomes.failed(typeName, reason);
    });
}

} // namespace flumora
