// Writes the harnesses' first inputs from the shipped level files: every level of both collections
// as a document of its own (and the daily collection whole) for the level reader, every tutorial
// step's text for the bubble, and store files holding settings and progress for the store.
//   fuzz_seeds <folder>   makes <folder>/level, <folder>/tutorial and <folder>/store
#include "flumora/Config.h"
#include "flumora/GameStateModel.h"
#include "flumora/Profiles.h"
#include "flumora/display/AssetLibrary.h"
#include "flumora/level/xml/LevelValidator.h"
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
            // And repeated to the longest a step may be.
            writeFile(tutorial.filePath(QStringLiteral("%1-%2-%3-long.txt").arg(collection.name).arg(i).arg(s)),
                      QByteArray(1, tap ? '\x05' : '\x04') + step.message.toUtf8());
        }
    }
    return written;
}

// Tutorial texts at the edges of what a step may hold: the longest, the tallest, the widest word,
// the deepest markup, the largest font, characters outside the basic plane, entities.
int writeLongTutorials(const QDir& tutorial)
{
    const qsizetype longest = LevelValidator::MAX_MESSAGE_LENGTH;
    const QString words = QStringLiteral("Swap the pipes to guide the flow to the drain. ");
    const QList<std::pair<const char*, QString>> texts = {
        {"longest", words.repeated(longest / words.size() + 1).left(longest)},
        {"tallest", QStringLiteral("Tap!<br>").repeated(longest / 8)},
        {"one-word", QString(longest, u'W')},
        {"font-999", QStringLiteral("<font size=\"999\">") + QStringLiteral("Tap!<br>").repeated(40) + QStringLiteral("</font>")},
        {"nested-markup", QStringLiteral("<b><i><u><font color=\"#FF0000\">").repeated(12) + words.repeated(4) +
                              QStringLiteral("</font></u></i></b>").repeated(12)},
        {"astral", QString::fromUtf8("\xF0\x9F\x92\xA7").repeated(longest / 2)},
        {"entities", QStringLiteral("&lt;b&gt;&amp;&quot;&#x1F4A7;&nbsp;").repeated(longest / 33)},
        {"lines", QStringLiteral("line\r").repeated(longest / 5)},
    };
    int written = 0;
    for (const auto& [name, text] : texts)
        for (const char flags : {'\x00', '\x01', '\x03', '\x05'})
            written += writeFile(tutorial.filePath(QStringLiteral("long-%1-%2.txt").arg(QLatin1String(name)).arg(int(flags))),
                                 QByteArray(1, flags) + text.toUtf8());
    return written;
}

// Store files as the game writes them: settings only, then settings and two profiles, then a
// campaign of a hundred results; and one the game would not write (its active profile unknown).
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

    QVariantMap campaign = GameStateModel::getEmptyForm();
    QVariantList results;
    for (int i = 0; i < 100; ++i)
        results.append(QVariantMap{{QStringLiteral("score"), 900 + i}, {QStringLiteral("moves"), 3}, {QStringLiteral("time"), 4000 + i},
                                   {QStringLiteral("trophy"), i % 2 ? QStringLiteral("GoldTrophy") : QStringLiteral("PlatinumTrophy")},
                                   {QStringLiteral("pipes"), 6}});
    campaign[QStringLiteral("levelMetrics")] = results;
    campaign[QStringLiteral("levelIndex")] = 100;
    campaign[QStringLiteral("awards")] = QVariantList{true, true, false, false};
    campaign[QStringLiteral("matchLevelIndex")] = 12;
    profiles.setGameState(QStringLiteral("Player 1"), campaign);
    manager->saveState(profiles, QStringLiteral("profiles"));
    written += writeFile(store.filePath(QStringLiteral("campaign.json")), readFile(file));

    profiles.activeProfile = QStringLiteral("Nobody");
    manager->saveState(profiles, QStringLiteral("profiles"));
    written += writeFile(store.filePath(QStringLiteral("unknown-active.json")), readFile(file));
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
    written += writeLongTutorials(tutorial);
    written += writeStores(store);
    std::printf("fuzz_seeds: %d files in %s\n", written, argv[1]);
    return written > 0 ? 0 : 1;
}
