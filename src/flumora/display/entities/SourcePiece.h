#pragma once
#include "flumora/display/entities/PipePiece.h"

namespace flumora {

// Where the liquid starts: a spigot pipe filled from its centre, with the spigot on top and the
// start sign beside it.
class SourcePiece : public PipePiece {
public:
    void init(const QString& type, const QString& shape) override;
    // A new start sign at (59, −19) in piece pixels.
    runtime::DisplayObjectPtr getAttachment() override;
};

} // namespace flumora
