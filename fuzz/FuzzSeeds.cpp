// Writes the harnesses' first inputs from the shipped level files: every level of both collections
// as a document of its own (and the daily collection whole) for the level reader, every tutorial
// step's text for the bubble, and store files holding settings and progress for the store.
//   fuzz_seeds <folder>   makes <folder>/level, <folder>/tutorial and <folder>/store
#include "flumora/Config.h"
#include "flumora/GameStateModel.h"
#include "flumora/Profiles.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/level/xml/XMLLevelProcessor.h"
#include "vozevozeruvu/savestate/SOSaveStateManagerImpl.h"
#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <cstdio>

using namespace flumora;

namespace {

bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every level of the collection, each in a document of its own; and each step's text.
int writeLevels(const vozevozeruvu::Asset& collection, const QDir& levels, const QDir& tutorial)
{
    const QByteArray text = readFile(collection.path);
    QDomDocument document;
    if (!XMLLevelProcessor::parseXML(text, document))
        return 0;
    int written = 0;
    const QDomNodeList found = document.elementsByTagName(QStringLiteral("level"));
    for (int i = 0; i < found.size(); ++i) {
        QString level;
        QTextStream stream(&level);
        found.at(i).save(stream, 0);
        stream.flush();
        const QByteArray one = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<response><game>" + level.toUtf8() + "</game></response>\n";
        written += writeFile(levels.filePath(QStringLiteral("%1-%2.xml").arg(collection.name).arg(i)), one);
        const LevelDef def = XMLLevelProcessor::XMLToLevelDef(found.at(i).toElement());
        for (qsizetype s = 0; s < def.tutorialmessages.size(); ++s) {
            const TutorialMsgDef& step = def.tutorialmessages[s];
            // The flag byte: a tap bubble for a step that waits for nothing.
            const bool tap = step.waitForSwapTiles.isEmpty() && step.waitForDragTiles.isEmpty() && !step.waitForSelectTile;
            writeFile(tutorial.filePath(QStringLiteral("%1-%2-%3.txt").arg(collection.name).arg(i).arg(s)),
                      QByteArray(1, tap ? '\x01' : '\x00') + step.message.toUtf8());
        }
    }
    return written;
}

// Store files as the game writes them: settings only, then settings and two profiles.
int writeStores(const QDir& store)
{
    QTemporaryDir folder;
    const QString name = QStringLiteral("seed");
    auto manager = vozevozeruvu::SOSaveStateManagerImpl::create(name, folder.path());
    const QString file = QDir(folder.path()).filePath(vozevozeruvu::SOSaveStateManagerImpl::fileNameFor(name));
    Config config;
    config.musicVolume = 0.25;
    config.colorBlindMode = true;
    manager->saveState(config, QStringLiteral("gameConfig"));
    int written = writeFile(store.filePath(QStringLiteral("settings.json")), readFile(file));

    Profiles profiles;
    GameStateModel progress;
    progress.loadExternalForm(GameStateModel::getEmptyForm());
    profiles.setGameState(QStringLiteral("Player 1"), progress.toExternalForm());
    profiles.setGameState(QStringLiteral("Zoë"), GameStateModel::getEmptyForm());
    profiles.setCurrentProfile(QStringLiteral("Player 1"));
    manager->saveState(profiles, QStringLiteral("profiles"));
    written += writeFile(store.filePath(QStringLiteral("profiles.json")), readFile(file));
    return written;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds <folder>\n");
        return 2;
    }
    QDir root(QString::fromLocal8Bit(argv[1]));
    for (const char* sub : {"level", "tutorial", "store"})
        root.mkpath(QLatin1String(sub));
    const QDir levels(root.filePath(QStringLiteral("level"))), tutorial(root.filePath(QStringLiteral("tutorial"))),
        store(root.filePath(QStringLiteral("store")));
    int written = writeLevels(AssetLibrary::DefaultLevels, levels, tutorial) +
                  writeLevels(AssetLibrary::FallBackLotdLevels, levels, tutorial);
    written += writeFile(levels.filePath(QStringLiteral("FallBackLotdLevels.xml")), readFile(AssetLibrary::FallBackLotdLevels.path));
    written += writeStores(store);
    std::printf("fuzz_seeds: %d files in %s\n", written, argv[1]);
    return written > 0 ? 0 : 1;
}
