#pragma once
#include <QString>

namespace flumora {

// The ids of the editions; this one is STANDALONE.
class GameEnvironment {
public:
    GameEnvironment() = delete;
    static const QString WEB;
    static const QString LOCAL;
    static const QString STANDALONE;
};

} // namespace flumora
