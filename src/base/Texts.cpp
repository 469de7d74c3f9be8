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
    // Settings added with the health bar and the vibration.
    {"healthBar", {"Health bar", "Barra de vida"}},
    {"haptics", {"Vibration", "Vibración"}},
    // First-run tips, each gone once the player has done what it says.
    {"hint.drag", {"Drag the figure to throw it", "Arrastra la figura para lanzarla"}},
    {"hint.punch", {"Tap the figure fast, again and again", "Toca la figura rápido, una y otra vez"}},
    {"hint.gift", {"Press the arrow to collect your gift", "Pulsa la flecha para cobrar tu regalo"}},
    {"hint.shop", {"Open the inventory and buy an item", "Abre el inventario y compra un objeto"}},
    {"hint.skip", {"Skip tips", "Saltar consejos"}},
    // The first spawn of each explosive: its button appears only after a tap on it.
    {"hint.detonate",
     {"Tap it, then press its button to set it off", "Tócalo y pulsa su botón para detonarlo"}},
    // What an inventory slot holds (the row is "name." and the slot's own name) and its price.
    {"free", {"Free", "Gratis"}},
    {"owned", {"Owned", "Comprado"}},
    {"name.slotPistol", {"Pistol", "Pistola"}},
    {"name.slotRevolver", {"Revolver", "Revólver"}},
    {"name.slotSmg", {"Submachine gun", "Subfusil"}},
    {"name.slotShotgun", {"Shotgun", "Escopeta"}},
    {"name.slotRifle", {"Assault rifle", "Fusil de asalto"}},
    {"name.slotSniper", {"Sniper rifle", "Rifle de francotirador"}},
    {"name.slotKnife", {"Knife", "Cuchillo"}},
    {"name.slotGlove", {"Boxing glove", "Guante de boxeo"}},
    {"name.slotIron", {"Iron", "Plancha"}},
    {"name.slotTaser", {"Taser", "Táser"}},
    {"name.slotMolotov", {"Molotov cocktail", "Cóctel molotov"}},
    {"name.slotKasikara", {"Small charge", "Carga pequeña"}},
    {"name.slotGranata", {"Grenade", "Granada"}},
    {"name.slotC4", {"C4 charge", "Carga C4"}},
    {"name.slotSmoke", {"Smoke grenade", "Granada de humo"}},
    {"name.slotWatermelon", {"Watermelon", "Sandía"}},
    {"name.slotBowlingBall", {"Bowling ball", "Bola de bolos"}},
    {"name.slotCinderBlock", {"Cinder block", "Bloque de hormigón"}},
    {"name.slotBarbell", {"Barbell", "Barra de pesas"}},
    {"name.slotAnvil", {"Anvil", "Yunque"}},
    {"name.slotSafe", {"Safe", "Caja fuerte"}},
    {"name.slotBrickWall", {"Brick wall", "Muro de ladrillos"}},
    {"name.slotSteelPlate", {"Steel plate", "Placa de acero"}},
    {"name.slotFan", {"Fan", "Ventilador"}},
    {"name.slotSpinner", {"Spinner", "Molinete"}},
    {"name.slotTesla", {"Tesla coil", "Bobina de Tesla"}},
    {"name.slotToaster", {"Toaster", "Tostadora"}},
    {"name.armorNone", {"No armor", "Sin armadura"}},
    {"name.armorSkin1", {"Knight", "Caballero"}},
    {"name.armorSkin2", {"Soldier", "Soldado"}},
    {"name.armorSkin3", {"Royal", "Realeza"}},
    {"name.armorSkin4", {"Ninja", "Ninja"}},
    {"name.armorSkin5", {"Astronaut", "Astronauta"}},
    {"name.armorSkin6", {"Robot", "Robot"}},
    {"name.background1", {"Park", "Parque"}},
    {"name.background2", {"Lab", "Laboratorio"}},
    {"name.background3", {"Desert night", "Noche en el desierto"}},
    {"name.background4", {"Beach", "Playa"}},
    {"name.background5", {"Snowy peaks", "Cumbres nevadas"}},
    {"name.background6", {"Moon base", "Base lunar"}},
};
} // namespace

std::string_view text(std::string_view key, int language) {
    if (language < 0 || language >= kLanguageCount) language = 0;
    for (const Row& r : rows)
        if (key == r.key) return r.text[language];
    return key;
}

} // namespace stickbox
