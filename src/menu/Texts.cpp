/*
 * Holds the interface's words as one constant table, a row per key and a column per language, and
 * finds them by a linear search. A lookup always gives something to show: a bad language falls
 * back to the first column and an unknown key to the key itself.
 */
#include "menu/Texts.h"

namespace stickbox {

namespace {
struct Row {
    const char* key;
    // Indexed by language number: 0 is English, 1 Spanish. If kLanguageCount grows, each row needs
    // another string, since a short row still compiles and leaves a null pointer that text() would
    // turn into a string_view.
    const char* text[kLanguageCount];
};
constexpr Row rows[] = {
    {"settings", {"Settings", "Ajustes"}},
    {"sound", {"Sound", "Sonido"}},
    {"volume", {"Volume", "Volumen"}},
    {"blood", {"Blood", "Sangre"}},
    {"uiSize", {"UI size", "Interfaz"}},
    {"language", {"Language", "Idioma"}},
    {"on", {"On", "Sí"}},
    {"off", {"Off", "No"}},
    {"small", {"Small", "Pequeña"}},
    {"normal", {"Normal", "Normal"}},
    {"large", {"Large", "Grande"}},
    // Save and continue.
    {"continue", {"Continue", "Continuar"}},
    {"saves", {"Saves", "Partidas"}},
    {"saveSlot", {"Save", "Partida"}},
    {"save", {"Save", "Guardar"}},
    {"load", {"Load", "Cargar"}},
    {"saveEmpty", {"Empty", "Vacía"}},
    {"saveDamaged", {"Unreadable", "Ilegible"}},
    {"gift", {"GIFT!", "¡REGALO!"}},
    {"items", {"Items", "Objetos"}},
    {"replay", {"Replay", "Repetir"}},
    {"replayLabel", {"REPLAY", "REPETICIÓN"}},
    {"tapToSkip", {"Tap to skip", "Toca para saltar"}},
    {"clearKind", {"Clear one kind", "Borrar un tipo"}},
    {"nothingToClear", {"Nothing to clear", "Nada que borrar"}},
    // Sharing.
    {"shareClip", {"Share clip", "Compartir clip"}},
    {"clipMaking", {"Making the clip…", "Creando el clip…"}},
    {"clipSaved", {"Clip saved:", "Clip guardado:"}},
    {"clipShared", {"Clip ready to share", "Clip listo para compartir"}},
    {"clipFailed", {"The clip could not be made", "No se pudo crear el clip"}},
    {"share", {"Share", "Compartir"}},
    {"linkCopied", {"Link copied", "Enlace copiado"}},
    {"linkMade", {"Link made", "Enlace creado"}},
    {"linkTooLong", {"Too big for a link: use a save", "Demasiado grande: usa una partida"}},
    {"linkRefused", {"The shared sandbox cannot be opened", "No se puede abrir el sandbox compartido"}},
    {"loadShared", {"Open shared", "Abrir compartido"}},
};
} // namespace

std::string_view text(std::string_view key, int language) {
    if (language < 0 || language >= kLanguageCount) language = 0;
    // The first match wins, so a second row with the same key would never be reached.
    for (const Row& r : rows)
        if (key == r.key) return r.text[language];
    // This view points at the caller's own characters, not at the table, so it is valid only as
    // long as they are.
    return key;
}

} // namespace stickbox
