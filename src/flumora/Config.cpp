/*
 * Carries the game's settings to and from a map of named values, and checks such a map. A bad map
 * is met in two ways: problemWithForm reports the first fault and changes nothing, while
 * loadExternalForm takes each value it can use and keeps the present one otherwise. Checking,
 * writing and loading share the same keys, so a new setting has to be added to all three.
 */
#include "flumora/Config.h"
#include "flumora/utils/StoredValue.h"
#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcConfig, "flumora.config")

namespace flumora {

namespace {

// These strings are the names in the stored map. Renaming one makes the value saved under the old
// name look missing, and the setting then keeps its default.
const QString kSoundVolume = QStringLiteral("soundVolume");
const QString kMusicVolume = QStringLiteral("musicVolume");
const QString kIsMuted = QStringLiteral("isMuted");
const QString kEnhancedGraphics = QStringLiteral("enhancedGraphics");
const QString kFullscreenMode = QStringLiteral("fullscreenMode");
const QString kColorBlindMode = QStringLiteral("colorBlindMode");
const QString kHardwareAccelerated = QStringLiteral("hardwareAccelerated");
const QString kAspectCorrection = QStringLiteral("aspectCorrection");

// A missing key keeps the field silently and a wrong type keeps it with a warning. A number out of
// range is pulled in: 1.5 becomes 1 and -0.2 becomes 0.
void loadVolume(const QVariantMap& form, const QString& key, double& field)
{
    const auto it = form.constFind(key);
    if (it == form.constEnd())
        return;
    if (!StoredValue::isNumber(*it)) {
        qCWarning(lcConfig) << "stored settings:" << key << "is not a number; keeping" << field;
        return;
    }
    field = std::clamp(it->toDouble(), 0.0, 1.0);
}

void loadFlag(const QVariantMap& form, const QString& key, bool& field)
{
    const auto it = form.constFind(key);
    if (it == form.constEnd())
        return;
    // The type is tested because toBool would also convert numbers and strings; a stored 1 is
    // refused here, not taken as true.
    if (it->typeId() != QMetaType::Bool) {
        qCWarning(lcConfig) << "stored settings:" << key << "is not a flag; keeping" << field;
        return;
    }
    field = it->toBool();
}

} // namespace

// An empty result means that the form is acceptable. A missing key is no problem, since loading
// leaves that setting as it is.
QString Config::problemWithForm(const QVariantMap& form)
{
    for (const QString& key : {kSoundVolume, kMusicVolume}) {
        const auto it = form.constFind(key);
        // Stricter than loading: 1.5 is reported here, though loadVolume would clamp it. Negating
        // the whole range test also catches NaN, for which both comparisons are false.
        if (it != form.constEnd() && !(StoredValue::isNumber(*it) && it->toDouble() >= 0 && it->toDouble() <= 1))
            return QStringLiteral("%1 is not a volume from 0 to 1").arg(key);
    }
    for (const QString& key : {kIsMuted, kEnhancedGraphics, kFullscreenMode, kColorBlindMode, kHardwareAccelerated,
                               kAspectCorrection}) {
        const auto it = form.constFind(key);
        if (it != form.constEnd() && it->typeId() != QMetaType::Bool)
            return QStringLiteral("%1 is not a flag").arg(key);
    }
    return QString();
}

QVariantMap Config::toExternalForm() const
{
    return QVariantMap{{kSoundVolume, soundVolume},
                       {kMusicVolume, musicVolume},
                       {kIsMuted, isMuted},
                       {kEnhancedGraphics, enhancedGraphics},
                       {kFullscreenMode, fullscreenMode},
                       {kColorBlindMode, colorBlindMode},
                       {kHardwareAccelerated, hardwareAccelerated},
                       {kAspectCorrection, aspectCorrection}};
}

// Each setting is loaded on its own, so a partial form changes only what it holds and one bad
// value does not stop the rest.
void Config::loadExternalForm(const QVariantMap& form)
{
    loadVolume(form, kSoundVolume, soundVolume);
    loadVolume(form, kMusicVolume, musicVolume);
    loadFlag(form, kIsMuted, isMuted);
    loadFlag(form, kEnhancedGraphics, enhancedGraphics);
    loadFlag(form, kFullscreenMode, fullscreenMode);
    loadFlag(form, kColorBlindMode, colorBlindMode);
    loadFlag(form, kHardwareAccelerated, hardwareAccelerated);
    loadFlag(form, kAspectCorrection, aspectCorrection);
}

} // namespace flumora
