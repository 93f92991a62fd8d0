/*
 * Writes images as PNG files into one artifacts folder. The stage overload renders first and
 * passes the result to the image overload, so both share the name cleaning and the empty result on
 * failure.
 */
#include "support/Screenshot.h"
#include <QDir>
#include <QRegularExpression>

#ifndef FLUMORA_TEST_ARTIFACTS
#define FLUMORA_TEST_ARTIFACTS "test-artifacts"
#endif

namespace testsupport {

QString Screenshot::directory()
{
    const QString dir = QStringLiteral(FLUMORA_TEST_ARTIFACTS);
    QDir().mkpath(dir);
    return dir;
}

QString Screenshot::save(const QImage& image, const QString& name)
{
    // Test names become file names: keep them to safe characters.
    QString safe = name;
    // For example, "menu/open 1" becomes "menu_open_1", so a slash cannot turn into a subfolder.
    safe.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    if (safe.isEmpty())
        safe = QStringLiteral("screenshot");
    const QString path = QDir(directory()).filePath(safe + QStringLiteral(".png"));
    if (image.isNull() || !image.save(path, "PNG"))
        return {};
    return path;
}

QString Screenshot::save(const runtime::Stage& stage, const QString& name)
{
    return save(stage.renderToImage(), name);
}

} // namespace testsupport
