/*
 * Declares the key event: two numeric codes, the typed text and the modifier flags, along with its
 * type names and common key codes.
 */
#pragma once
#include "runtime/Event.h"
#include <cstdint>

namespace runtime {

class KeyboardEvent : public Event {
public:
    static inline const QString KEY_DOWN = QStringLiteral("keyDown");
    static inline const QString KEY_UP = QStringLiteral("keyUp");

    // Key codes as the runtime reports them (the common ones).
    static constexpr std::uint32_t ENTER = 13;
    static constexpr std::uint32_t ESCAPE = 27;
    static constexpr std::uint32_t SPACE = 32;
    static constexpr std::uint32_t BACKSPACE = 8;
    static constexpr std::uint32_t LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40;

    explicit KeyboardEvent(QString type, bool bubbles = true, bool cancelable = false, std::uint32_t charCode = 0,
                           std::uint32_t keyCode = 0);
    // Set by the constructor, whose defaults are also 0. The text and modifier flags below are not
    // constructor arguments, so whoever creates the event fills them in afterwards.
    std::uint32_t charCode = 0;
    std::uint32_t keyCode = 0;
    QString text; // the characters typed, if any
    bool shiftKey = false, ctrlKey = false, altKey = false;

    std::shared_ptr<Event> clone() const override;
    QString toString() const override;
};

} // namespace runtime
