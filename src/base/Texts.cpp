#include "base/Texts.h"

namespace stickbox {

namespace {
struct Row {
    const char* key;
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
};
} // namespace

std::string_view text(std::string_view key, int language) {
    if (language < 0 || language >= kLanguageCount) language = 0;
    for (const Row& r : rows)
        if (key == r.key) return r.text[language];
    return key;
}

} // namespace stickbox
