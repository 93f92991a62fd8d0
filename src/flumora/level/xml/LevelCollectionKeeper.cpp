/*
 * Takes a level file through the stages of parsing, converting and checking, one piece of work for
 * each call of readStep. collection runs the same steps in a loop until the file is kept, so it
 * can also finish a file that is half read. A file that cannot be opened or parsed goes straight
 * to the last stage with an empty list and is not tried again.
 */
#include "flumora/level/xml/LevelCollectionKeeper.h"
#include "flumora/level/xml/LevelValidator.h"
#include "flumora/level/xml/XMLLevelProcessor.h"
#include "vozevozeruvu/display/Asset.h"
#include <QDomDocument>
#include <QFile>
#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcLevelFiles, "flumora.level.files")

namespace flumora {

struct LevelCollectionKeeper::File {
    enum class Stage { Unread, Parsed, Read, Kept };
    Stage stage = Stage::Unread;
    QDomDocument document;
    QList<QDomElement> elements;
    QList<LevelDef> read;
    QList<LevelDef> kept;
};

LevelCollectionKeeper::LevelCollectionKeeper() = default;
LevelCollectionKeeper::~LevelCollectionKeeper() = default;

LevelCollectionKeeper::File& LevelCollectionKeeper::fileFor(const vozevozeruvu::Asset& asset)
{
    // A new asset first gets a null entry, which is filled at once; isKept relies on that when it
    // follows the pointer.
    std::unique_ptr<File>& file = m_files[&asset];
    if (!file)
        file = std::make_unique<File>();
    return *file;
}

bool LevelCollectionKeeper::isKept(const vozevozeruvu::Asset& asset) const
{
    const auto it = m_files.find(&asset);
    return it != m_files.end() && it->second->stage == File::Stage::Kept;
}

const QList<LevelDef>& LevelCollectionKeeper::collection(const vozevozeruvu::Asset& asset)
{
    while (!readStep(asset)) {
    }
    // The reference survives later additions to the map, since the File sits behind its own
    // pointer, and the list no longer changes once kept.
    return fileFor(asset).kept;
}

bool LevelCollectionKeeper::readStep(const vozevozeruvu::Asset& asset)
{
    File& file = fileFor(asset);
    switch (file.stage) {
    case File::Stage::Unread: {
        QFile source(asset.path);
        if (!source.open(QIODevice::ReadOnly)) {
            qCWarning(lcLevelFiles) << "cannot open the level file" << asset.path;
            file.stage = File::Stage::Kept;
            break;
        }
        if (!LevelValidator::parseCollection(source.readAll(), asset.name, file.document)) {
            file.stage = File::Stage::Kept;
            break;
        }
        file.elements = XMLLevelProcessor::levelElements(file.document);
        file.stage = File::Stage::Parsed;
        break;
    }
    case File::Stage::Parsed: {
        // The number of levels already converted is the place to go on from. With 60 elements the
        // steps take 25, 25 and 10, and the third one ends the stage; with none, the first step
        // does.
        const qsizetype from = file.read.size();
        const qsizetype to = std::min(file.elements.size(), from + LEVELS_PER_STEP);
        for (qsizetype i = from; i < to; ++i)
            file.read.append(XMLLevelProcessor::XMLToLevelDef(file.elements[i]));
        if (to == file.elements.size())
            file.stage = File::Stage::Read;
        break;
    }
    case File::Stage::Read:
        // Letting go of the parsed document takes a while of its own.
        file.elements.clear();
        file.document = QDomDocument();
        file.kept = LevelValidator::checkedCollection(file.read, asset.name).value_or(QList<LevelDef>());
        file.read.clear();
        file.stage = File::Stage::Kept;
        break;
    case File::Stage::Kept:
        break;
    }
    return file.stage == File::Stage::Kept;
}

} // namespace flumora
