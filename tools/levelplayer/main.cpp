// Plays one level of a level file with the game's own model, controller, play view and HUD.
//   levelplayer FILE [INDEX] [--difficulty ID] [--skip-tutorial] [--color-blind]
//   levelplayer FILE [INDEX] --screenshot OUT.png --after SECONDS      (headless, manual clock)
#include "LevelPlayer.h"
#include "flumora/AppContext.h"
#include "flumora/Application.h"
#include "flumora/DifficultyLevel.h"
#include "flumora/display/FontLibrary.h"
#include "flumora/level/xml/LevelValidator.h"
#include "flumora/level/xml/XMLLevelProcessor.h"
#include "runtime/Stage.h"
#include "runtime/StageWindow.h"
#include <QApplication>
#include <QCommandLineParser>
#include <QDomDocument>
#include <QFile>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Flushes after each line, because stdout into a pipe or file is usually buffered in blocks and a
// reader would see nothing until much later.
void out(const QString& line)
{
    std::fprintf(stdout, "%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Goes to stderr, which keeps error messages out of the results that out() writes to stdout.
void fail(const QString& line)
{
    std::fprintf(stderr, "levelplayer: %s\n", qPrintable(line));
}

// Looks through the raw arguments because Qt picks its platform when QApplication is constructed,
// before the option parser can run. Matching the prefix also catches the form
// --screenshot=out.png.
bool wantsScreenshot(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]).startsWith("--screenshot"))
            return true;
    return false;
}

} // namespace

// Returns 2 for wrong usage or a missing display, and 1 when the level file cannot be read or
// played or the picture cannot be written. Otherwise it returns 0 after a screenshot, or the event
// loop's own status.
int main(int argc, char** argv)
{
    // A picture needs no window: run without a display.
    if (wantsScreenshot(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A screenshot run has set the platform by now and passes. For the rest, checking here gives a
    // readable message where QApplication would abort the process for lack of a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        fail(QStringLiteral("no display found; use --screenshot to run headless"));
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("levelplayer"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plays one level of a Flumora level file as a player would."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("The level XML file."));
    parser.addPositionalArgument(QStringLiteral("index"),
                                 QStringLiteral("The level's place in the file, counted from 0 (default 0)."), "[index]");
    const QCommandLineOption difficultyOption(
        {QStringLiteral("d"), QStringLiteral("difficulty")},
        QStringLiteral("easyCampaign, mediumCampaign or hardCampaign (default mediumCampaign)."), QStringLiteral("id"),
        flumora::DifficultyLevel::MEDIUM);
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
                                              QStringLiteral("Run headless on the manual clock and write a PNG."),
                                              QStringLiteral("out.png"));
    const QCommandLineOption afterOption(QStringLiteral("after"),
                                         QStringLiteral("Seconds of play before the picture (default 10)."),
                                         QStringLiteral("seconds"), QStringLiteral("10"));
    const QCommandLineOption delayOption(QStringLiteral("show-delay"),
                                         QStringLiteral("Seconds before the tiles pop in (default 0.5; the game waits "
                                                        "3.5 behind its level banner)."),
                                         QStringLiteral("seconds"), QStringLiteral("0.5"));
    const QCommandLineOption skipOption(QStringLiteral("skip-tutorial"), QStringLiteral("Skip the level's tutorial."));
    const QCommandLineOption colorBlindOption(QStringLiteral("color-blind"), QStringLiteral("Show the colour-blind letters."));
    parser.addOptions({difficultyOption, screenshotOption, afterOption, delayOption, skipOption, colorBlindOption});
    // process() ends the program itself on --help or an unknown option, so the code below sees
    // only options that were declared.
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.isEmpty() || args.size() > 2) {
        fail(QStringLiteral("give a level file and, optionally, the level's place in it"));
        // showHelp() exits with the given code and does not return, so args[0] exists from here
        // on.
        parser.showHelp(2);
    }
    bool ok = true;
    // Without an index argument ok keeps its initial true and the place is 0. The error branch
    // below can therefore read args[1]: it is reached only when an index was given, such as "3x"
    // or "-1".
    const int position = args.size() > 1 ? args[1].toInt(&ok) : 0;
    if (!ok || position < 0) {
        fail(QStringLiteral("the level's place must be a whole number from 0: %1").arg(args[1]));
        return 2;
    }
    const QString difficulty = parser.value(difficultyOption);
    if (!flumora::DifficultyLevel::isKnown(difficulty)) {
        fail(QStringLiteral("unknown difficulty %1 (easyCampaign, mediumCampaign or hardCampaign)").arg(difficulty));
        return 2;
    }
    const double after = parser.value(afterOption).toDouble(&ok);
    if (!ok || !std::isfinite(after) || after < 0 || after > 3600) {
        fail(QStringLiteral("--after takes seconds from 0 to 3600"));
        return 2;
    }
    const double showDelay = parser.value(delayOption).toDouble(&ok);
    if (!ok || !std::isfinite(showDelay) || showDelay < 0 || showDelay > 60) {
        fail(QStringLiteral("--show-delay takes seconds from 0 to 60"));
        return 2;
    }

    QFile file(args[0]);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read %1: %2").arg(args[0], file.errorString()));
        return 1;
    }
    QDomDocument document;
    QString error;
    if (!flumora::XMLLevelProcessor::parseXML(file.readAll(), document, &error)) {
        fail(QStringLiteral("%1 cannot be read: %2").arg(args[0], error));
        return 1;
    }
    const QList<flumora::LevelDef> levels = flumora::XMLLevelProcessor::XMLToLevelCollection(document);
    // Places count from 0, so a file with 3 levels has places 0 to 2 and asking for 3 fails here,
    // before the list is indexed.
    if (position >= levels.size()) {
        fail(QStringLiteral("%1 holds %2 levels; there is no level at place %3").arg(args[0]).arg(levels.size()).arg(position));
        return 1;
    }
    // Refers into the list, which lives until main() returns; the window title still reads it much
    // later.
    const flumora::LevelDef& level = levels[position];
    QString reason;
    if (!flumora::LevelValidator::isPlayable(level, &reason)) {
        // The title and the reason go in through a single arg() call, so a percent sign and digit
        // inside the title is not taken for the reason's placeholder.
        fail(QStringLiteral("level %1 (\"%2\") cannot be played: %3").arg(position).arg(level.title, reason));
        return 1;
    }

    flumora::FontLibrary::registerFonts();
    auto stage = std::make_shared<runtime::Stage>(800, 600);
    stage->setVisibleRect(flumora::AppContext::screenRect());
    stage->setFrameRate(30);
    // The core is given the same rate as the stage; change the two together.
    flumora::Application::setCoreFrameRate(30);

    levelplayer::LevelPlayer::Options options;
    options.difficulty = difficulty;
    options.position = position;
    options.showDelay = showDelay;
    options.colorBlind = parser.isSet(colorBlindOption);
    options.skipTutorial = parser.isSet(skipOption);
    auto player = std::make_unique<levelplayer::LevelPlayer>(stage, level, options);
    // Set before start(), so that no line of the first round is lost.
    player->report = out;
    out(QStringLiteral("level %1 (index %2): \"%3\" — %4, %5 × %6, par %7 moves, %8 ms")
            .arg(position)
            .arg(level.index)
            .arg(level.title, difficulty)
            .arg(level.tileGrid.rows)
            .arg(level.tileGrid.cols)
            .arg(level.parMoves)
            .arg(level.parTime));
    player->start();

    if (parser.isSet(screenshotOption)) {
        const QString path = parser.value(screenshotOption);
        // The stage clock runs in milliseconds, hence the factor. The show delay is spent within
        // this time: with --after 10 and the default delay, about 9.5 seconds remain once the
        // tiles begin to appear.
        const double end = stage->now() + after * 1000;
        // Half a frame of tolerance stops the loop at the frame nearest the end, so rounding in
        // the summed frame times cannot add one more. For one second at 30 frames a second, the
        // 30th frame still runs, since 966.7 + 16.7 is below 1000, and a 31st does not. With
        // --after 0 no frame runs at all.
        while (stage->now() + stage->frameInterval() / 2 < end)
            stage->runFrame();
        const QImage picture = stage->renderToImage();
        if (!picture.save(path, "PNG")) {
            fail(QStringLiteral("cannot write %1").arg(path));
            return 1;
        }
        out(QStringLiteral("after %1 s: %2; picture in %3").arg(after).arg(player->status(), path));
        player.reset();
        return 0;
    }

    out(QStringLiteral("keys: P pause, R restart, F fast-forward, S skip the tutorial"));
    // The window gets the stage by reference; the shared pointer in main() keeps the stage alive
    // for longer than the window.
    runtime::StageWindow window(*stage, flumora::AppContext::screenRect());
    window.setWindowTitle(QStringLiteral("levelplayer — %1").arg(level.title));
    window.show();
    window.startFrameLoop();
    const int status = app.exec();
    // The loop stops before the player is destroyed, so no further frame is driven while the
    // player takes its view and HUD apart.
    window.stopFrameLoop();
    player.reset();
    return status;
}
