#pragma once
#include "vozevozeruvu/savestate/StateSaveable.h"

namespace flumora {

// The player's settings, stored under "gameConfig". Other parts read and write the fields
// directly and then ask the application to store the record.
class Config : public vozevozeruvu::StateSaveable {
public:
    double soundVolume = 1;
    double musicVolume = 0.46;
    bool isMuted = false;
    // Stored and loaded; nothing else reads it.
    bool enhancedGraphics = true;
    bool colorBlindMode = false;
    bool fullscreenMode = true;
    bool aspectCorrection = true;
    // Stored and loaded; nothing else reads it.
    bool hardwareAccelerated = true;
    // Never stored; nothing in this edition sets it false.
    bool downloadEnabled = true;

    // Exactly the eight stored fields.
    QVariantMap toExternalForm() const override;
    // A key that is missing or of the wrong type keeps the field as it is; volumes are clamped
    // to 0..1 (a broken store must not make the game deafening or silent by accident).
    void loadExternalForm(const QVariantMap& form) override;
    // What is wrong with a stored settings record, as the store checks it before anything is
    // loaded: a volume that is not a number from 0 to 1, or a flag that is not a flag. A missing
    // key is not wrong (its field keeps its default). An empty text when nothing is.
    static QString problemWithForm(const QVariantMap& form);
};

} // namespace flumora
