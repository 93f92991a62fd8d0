#pragma once
#include <memory>

namespace runtime {

// Tells a callback whether what it was made for is still there: an owner holds the token, a
// deferred callback holds a watch of it and checks `alive()` before it touches the owner. Renewing
// the token ends every watch taken before (a new level makes the last level's callbacks stale).
// The token also serves as the owner of tweens and delayed calls that must end with it.
class LifeToken {
public:
    class Watch {
    public:
        Watch() = default;
        bool alive() const { return !m_token.expired(); }
        explicit operator bool() const { return alive(); }

    private:
        friend class LifeToken;
        explicit Watch(std::weak_ptr<void> token) : m_token(std::move(token)) {}
        std::weak_ptr<void> m_token;
    };

    LifeToken() : m_token(std::make_shared<char>(0)) {}
    LifeToken(const LifeToken&) = delete;
    LifeToken& operator=(const LifeToken&) = delete;

    Watch watch() const { return Watch(m_token); }
    // Every watch taken so far sees the owner gone; later ones see the new life.
    void renew() { m_token = std::make_shared<char>(0); }
    // Every watch sees the owner gone, now and later, until the next renew().
    void end() { m_token.reset(); }
    bool alive() const { return m_token != nullptr; }

    // As the owner of a tween (its weak reference ends the tween with this life) and as the key of
    // delayed calls to kill.
    std::weak_ptr<void> owner() const { return m_token; }
    const void* key() const { return m_token.get(); }

private:
    std::shared_ptr<void> m_token;
};

} // namespace runtime
