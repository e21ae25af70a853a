// Texts: the interface's 34 Polish texts, in one fixed order.
//
// Every label, tooltip and menu entry comes from this table: the building,
// upgrade and removal tooltips (templates for Game::formatCostText: "%c"
// cost, "%d" upkeep, "%u" upgrade cost, "%s" removal value), the menu
// labels, the eight rule names in the order of the rule bits (text
// TEXT_RULE_FIRST + k names bit 1 << k), the options, board-size and
// in-game menu labels. Typos are the game's own and are kept.
//
// The texts are Windows-1250 bytes, the code page of the bitmap font, which
// draws byte v with glyph v - 32; UTF-8 would draw two wrong glyphs per
// letter. Every file that holds interface text writes its letters outside
// ASCII as octal escapes (an octal escape ends after three digits, so a
// digit after it stays a digit; a hex escape would swallow it):
//   ą \271  ć \346  ę \352  ł \263  ń \361  ó \363  ś \234  ź \237  ż \277
//   Ł \243  Ś \214
// tests/game/state/texts_test.cpp holds the same texts as UTF-8 and checks
// every byte.
//
// The table has internal linkage: each source file that includes this
// header (the source file of each state that shows text) holds its own copy,
// built during static initialisation before the program entry runs, in the
// order of the table; a text composed from the table in the same source file
// is defined after this include, so the entries it reads already exist.
// Read-only; no engine header.
#pragma once

#include <string>

namespace Game {

// Positions in the table ("text N").
enum TextId : int {
    TEXT_TOOLTIP_SINGLE_TARGET = 0,
    TEXT_TOOLTIP_AREA = 1,
    TEXT_TOOLTIP_MINE = 2,
    TEXT_TOOLTIP_TULBEN_FIELD = 3,
    TEXT_TOOLTIP_UPGRADE = 4,
    TEXT_TOOLTIP_REMOVE = 5,
    TEXT_NEW_GAME = 6,
    TEXT_TUTORIAL = 7,
    TEXT_OPTIONS = 8,
    TEXT_HELP = 9,
    TEXT_EXIT = 10,
    TEXT_PRESET_SANDBOX = 11,
    TEXT_PRESET_EASY = 12,
    TEXT_PRESET_MEDIUM = 13,
    TEXT_PRESET_HARD = 14,
    TEXT_OWN_RULES = 15,
    TEXT_BACK = 16,
    TEXT_START = 17,
    TEXT_RULE_FIRST = 18, // the names of the rule bits 1, 2, 4, ..., 128 follow in order
    TEXT_SOUND = 26,
    TEXT_MUSIC = 27,
    TEXT_BOARD_WIDTH = 28,
    TEXT_BOARD_HEIGHT = 29,
    TEXT_BACK_TO_GAME = 30,
    TEXT_GAME_RULES = 31,
    TEXT_BACK_TO_MENU = 32,
    TEXT_QUIT_PROGRAM = 33,
    TEXT_COUNT = 34,
};

static const std::string Texts[TEXT_COUNT] {
    "Koszt: %c (Utrzymanie: %d)\n"
    "Ulepszenie: %u\n"
    "Usuni\352cie: %s\n"
    "Atakuje pojedynczy cel. Zwi\352kszone obra\277enia przeciwko opancerzonym jednostkom. [Q]", // 0
    "Koszt: %c (Utrzymanie: %d)\n"
    "Ulepszenie: %u\n"
    "Usuni\352cie: %s\n"
    "Pocisk wybucha, os\263abiaj\271c wszystkich w zasi\352gu. Zmniejszone obra\277enia przeciwko "
    "opancerzonym jednostkom. Niszczy wie\277e wroga. [W]", // 1
    "Koszt: %c (Utrzymanie: %d)\n"
    "Ulepszenie: %u\n"
    "Usuni\352cie: %s\n"
    "Wybucha gdy na polu jest [POZIOM]+1 jednostek. Generuje zasoby gdy nieaktywne. Zwi\352kszone "
    "obra\277enia przeciwko lekkim jednostkom. [E]", // 2
    "Koszt: %c (Utrzymanie: %d)\n"
    "Ulepszenie: %u\n"
    "Usuni\352cie: %s\n"
    "Pole tulbenkowe. Nie zu\277ywa zasob\363w. Aby wygra\346, na ca\263ej planszy posad\237 tulbenki. "
    "[R]", // 3
    "Koszt: %c\n"
    "Ulepszenie zaznaczonego obiektu. [A]", // 4
    "Koszt: %c\n"
    "Usuni\352cie zaznaczonego obiektu. [C]", // 5
    "Nowa gra", // 6
    "Tutorial", // 7
    "Opcje", // 8
    "Pomoc", // 9
    "Wyj\234cie", // 10
    "Sandbox", // 11
    "\243atwy", // 12
    "\214redni", // 13
    "Trudny", // 14
    "W\263asne zasady", // 15
    "Powr\363t", // 16
    "Start", // 17
    "Gracz: Koszty budowania", // 18
    "Wr\363g: Tworzenie jednostek", // 19
    "Gracz: Utrata zdrowia", // 20
    "Gracz: Zu\277ywanie zasob\363w", // 21
    "Wr\363g: Rozbudowa", // 22
    "Wr\363g: Preferowanie tulbenek", // 23
    "Wr\363g: Unikanie wie\277", // 24
    "Gracz: Deptanie tulbenek", // 25
    "D\237wi\352ki", // 26
    "Muzyka", // 27
    "Szeroko\234\346 planszy", // 28
    "Wysoko\234\346 planszy", // 29
    "Powr\363t do gry", // 30
    "Zasady gry", // 31
    "Powr\363t do menu", // 32
    "Zamknij program", // 33
};

} // namespace Game
