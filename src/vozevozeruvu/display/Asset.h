#pragma once
#include "runtime/DisplayObject.h"
#include <QSize>
#include <QString>
#include <functional>

namespace vozevozeruvu {

// One embedded asset: what the game passes where the original passed an asset class. Assets are
// long-lived constants of the game's catalogue (AssetLibrary); their identity is their address.
struct Asset {
    enum class Kind { Bitmap, Sound, Music, Sprite, Text }; // Text: UTF-8 data such as the level files

    QString name;  // the catalogue name, e.g. "PipeElbowBitmap"
    Kind kind = Kind::Bitmap;
    // Qt resource path of the file (":/pictures/pipe_elbow.svg", ":/sounds/click.wav").
    // SVG pictures are rasterised at `size`; PNG pictures keep their own size.
    QString path;
    QSize size;
    // Sprites: builds a fresh display object at each use.
    std::function<runtime::DisplayObjectPtr()> build;
    // Music: true loops the track until it is stopped or replaced; false plays it once (a jingle).
    bool loop = true;
};

} // namespace vozevozeruvu
