#pragma once
#include "vozevozeruvu/savestate/StateSaveable.h"
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace flumora {

// Every profile's campaign progress (the progress model's saved form, by profile name) and the
// current profile, stored under "profiles".
class Profiles : public vozevozeruvu::StateSaveable {
public:
    // The form stored under the name; an empty map when there is none.
    QVariantMap getGameState(const QString& name) const;
    bool hasGameState(const QString& name) const;
    void setGameState(const QString& name, const QVariantMap& form);
    // All names, in the record's key order (which carries no meaning).
    QStringList getIds() const;
    const QString& getCurrentProfile() const { return activeProfile; }
    // Selects the name only when a form is stored under it.
    void setCurrentProfile(const QString& name);
    // Drops every profile not in the list; gives each listed name without a form the empty one.
    void pruneList(const QStringList& names);

    // {"gameProfiles": every form, "activeProfile": the current name}
    QVariantMap toExternalForm() const override;
    // Takes "gameProfiles" whole and selects "activeProfile"; a form without "gameProfiles"
    // changes nothing. Entries that are not records are dropped (logged).
    void loadExternalForm(const QVariantMap& form) override;
    // What is wrong with a stored profiles record, as the store checks it before anything is
    // loaded: it names its profiles, each with a whole progress form, and its active profile
    // among them (as the game always writes it). An empty text when nothing is.
    static QString problemWithForm(const QVariantMap& form);

    QVariantMap gameStates;
    QString activeProfile;
};

} // namespace flumora
