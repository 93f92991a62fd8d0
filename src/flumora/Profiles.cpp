/*
 * Holds the progress forms by profile name, with the name of the current one, and turns both into
 * a stored record and back. Reading has two sides: problemWithForm() is strict and reports the
 * first fault in a record without changing anything, while loadExternalForm() is lenient and keeps
 * whichever entries are maps. Selecting a profile goes through hasGameState(), so the forms must
 * be in place before a name is chosen.
 */
#include "flumora/Profiles.h"
#include "flumora/GameStateModel.h"
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcProfiles, "flumora.profiles")

namespace flumora {

namespace {
const QString kGameProfiles = QStringLiteral("gameProfiles");
const QString kActiveProfile = QStringLiteral("activeProfile");
} // namespace

QVariantMap Profiles::getGameState(const QString& name) const
{
    return gameStates.value(name).toMap();
}

bool Profiles::hasGameState(const QString& name) const
{
    // A missing name yields an invalid QVariant and so false, while an empty map stored under the
    // name still counts as a form.
    return gameStates.value(name).typeId() == QMetaType::QVariantMap;
}

void Profiles::setGameState(const QString& name, const QVariantMap& form)
{
    gameStates.insert(name, form);
}

QStringList Profiles::getIds() const
{
    return gameStates.keys();
}

void Profiles::setCurrentProfile(const QString& name)
{
    // An unknown name leaves the current selection as it was.
    if (hasGameState(name))
        activeProfile = name;
}

void Profiles::pruneList(const QStringList& names)
{
    // keys() returns a separate list, so removing entries inside the loop does not disturb the
    // iteration.
    for (const QString& stored : gameStates.keys()) {
        if (!names.contains(stored))
            gameStates.remove(stored);
    }
    for (const QString& name : names) {
        // Existing progress is never overwritten, and a name listed twice is filled only once.
        if (!hasGameState(name))
            gameStates.insert(name, GameStateModel::getEmptyForm());
    }
}

QVariantMap Profiles::toExternalForm() const
{
    return QVariantMap{{kGameProfiles, gameStates}, {kActiveProfile, activeProfile}};
}

QString Profiles::problemWithForm(const QVariantMap& form)
{
    const auto stored = form.constFind(kGameProfiles);
    if (stored == form.constEnd())
        return QStringLiteral("no profiles");
    if (stored->typeId() != QMetaType::QVariantMap)
        return QStringLiteral("the profiles are not a record");
    const QVariantMap states = stored->toMap();
    if (states.isEmpty())
        return QStringLiteral("no profile");
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        // The type is tested first because toMap() would turn a wrong type into an empty map and
        // hide the real problem. Names are cut to 40 characters to keep the message short.
        if (it.value().typeId() != QMetaType::QVariantMap)
            return QStringLiteral("profile \"%1\" is not a progress record").arg(it.key().left(40));
        if (const QString problem = GameStateModel::problemWithForm(it.value().toMap()); !problem.isEmpty())
            return QStringLiteral("profile \"%1\": %2").arg(it.key().left(40), problem);
    }
    // A missing key gives an invalid QVariant, so it fails the same type test as a value that is
    // not text.
    const QVariant active = form.value(kActiveProfile);
    if (active.typeId() != QMetaType::QString)
        return QStringLiteral("no active profile");
    if (!states.contains(active.toString()))
        return QStringLiteral("the active profile \"%1\" has no progress stored").arg(active.toString().left(40));
    return QString();
}

void Profiles::loadExternalForm(const QVariantMap& form)
{
    const auto stored = form.constFind(kGameProfiles);
    if (stored == form.constEnd())
        return;
    if (stored->typeId() != QMetaType::QVariantMap) {
        qCWarning(lcProfiles) << "stored profiles are not a record; ignored";
        return;
    }
    QVariantMap states;
    const QVariantMap in = stored->toMap();
    for (auto it = in.cbegin(); it != in.cend(); ++it) {
        if (it.value().typeId() == QMetaType::QVariantMap)
            states.insert(it.key(), it.value());
        else
            qCWarning(lcProfiles) << "stored profile" << it.key() << "is not a progress record; dropped";
    }
    // The new forms replace the old ones before the selection, because setCurrentProfile() looks
    // the name up in gameStates.
    gameStates = states;
    setCurrentProfile(form.value(kActiveProfile).toString());
}

} // namespace flumora
