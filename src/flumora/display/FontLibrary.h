#pragma once
#include <QLatin1StringView>
#include <QString>

namespace flumora {

// The font names handed to the text factory. The two embedded roles are aliases: registerFonts()
// loads the embedded faces and maps each alias to its real family, both in the text factory and as
// a Qt font substitution, so HTML naming an alias directly (<font face="FontLibrary_helvetica">)
// finds the face too. The names are constant-initialised, so they are safe in static initialisers.
class FontLibrary {
public:
    // Heavy display lettering: the trophy badge's caption and the flow countdown's digits.
    static constexpr QLatin1StringView pricedown{"FontLibrary_pricedown"};
    // Plain sans: the tutorial bubbles.
    static constexpr QLatin1StringView helvetica{"FontLibrary_helvetica"};
    // Every other text of the game; the same face as helvetica.
    static constexpr QLatin1StringView neuropol = helvetica;

    // The device font of the animated score counter and the loading screen.
    static QString deviceSans();

    // Loads the embedded faces and registers the aliases. Safe to call again: later calls change
    // nothing. Returns false (after logging) when a face is missing; its alias then falls back to
    // the plain sans so text still shows. Needs a QGuiApplication.
    static bool registerFonts();

    FontLibrary() = delete;
};

} // namespace flumora
