// Tutorial texts: the ten step texts T0 to T9 of the tutorial, Windows-1250
// bytes like the shared table (game/state/texts.h), whose encoding rule and
// escapes they follow.
//
// For the tutorial's source file only. It includes the shared table first,
// so that the tutorial's copy of it exists before the step texts read its
// rule names; everything here has internal linkage like the table and is
// built during static initialisation, T0 to T9 in order. T0 (the controls)
// and T9 (how to win) are fixed; Tk for k = 1 to 8 announces the rule bit
// 1 << (k - 1): the prefix, the rule's name from the table in double quotes,
// then its suffix.
#pragma once

#include "game/rules.h"
#include "game/state/texts.h"

#include <string>

namespace Game {

constexpr int TUTORIAL_TEXT_COUNT = 10;

// "Włączona została reguła: ", ending in a space.
static const char* const TUTORIAL_RULE_PREFIX = "W\263\271czona zosta\263a regu\263a: ";

// What follows the closing double quote of each rule's name, in the order of
// the bits.
static const char* const TUTORIAL_RULE_SUFFIXES[Rule::COUNT] {
    ".\n"
    "Wstawienie wie\277y powoduje zu\277ycie zasob\363w (lewy g\363rny r\363g).", // T1, rule bit 1
    ".\n"
    "Z nory falami wychodz\271 wrogowie. Zabita jednostka zostawia dusz\352, po kt\363r\271 z twojej bazy "
    "wychodz\271 akolici. Odes\263ana dusza staje si\352 twoimi zasobami.", // T2, rule bit 2
    ".\n"
    "Ka\277dy wr\363g kt\363ry dojdzie do twojej bazy zmniejszy stan twojego zdrowia o 1 (HP, lewy g\363rny "
    "r\363g).", // T3, rule bit 4
    ".\n"
    "Wie\277e i zaj\352te przez ciebie pola powoli zu\277ywaj\271 zasoby. Gdy zasoby spadn\271 do zera, "
    "zaczynasz powoli traci\346 zdrowie. Tempo zu\277ycia zasob\363w pokazane jest pod zasobami (lewy "
    "g\363rny r\363g).", // T4, rule bit 8
    ".\n"
    "Co pewien czas kr\363licze nory b\352d\271 wchodzi\263y w stan rozbudowy. Gdy rozbudowa si\352 "
    "zako\361czy, na losowym polu obok pojawi si\352 kolejna nora.", // T5, rule bit 16
    ".\n"
    "Wrogowie przechodz\271c ko\263o pola tulbenkowego na kt\363rym s\271 tulbenki b\352d\271 zbaczali z "
    "trasy.", // T6, rule bit 32
    ".\n"
    "Wrogowie b\352d\271 starali si\352 unika\346 wchodzenia na miny lub przechodzenia ko\263o twoich "
    "wie\277.", // T7, rule bit 64
    ".\n"
    "Akolici chodz\271c po polach tulbenkowych b\352d\271 powodowali znikanie tulbenek (wrogie jednostki "
    "robi\271 to zawsze).", // T8, rule bit 128
};

// The prefix, the rule's name in double quotes, the suffix.
static std::string composeTutorialRuleText(const std::string& ruleName, const char* suffix)
{
    return TUTORIAL_RULE_PREFIX + ("\"" + ruleName + "\"") + suffix;
}

static const std::string TutorialTexts[TUTORIAL_TEXT_COUNT] {
    // T0: the controls and the board.
    "Sterowanie:\n"
    " - Przytrzymaj prawy przycisk myszy aby przesuwa\346 kamer\352 (lub naci\234nij strza\263ki na "
    "klawiaturze).\n"
    " - Rolka: obr\363t kamery\n"
    " - CTRL+rolka: przybli\277enie/oddalenie kamery.\n"
    "\n"
    "Plansza sk\263ada si\352 z p\363l neutralnych, wrogich (ja\234niejszych), oraz twoich (ciemniejszych). "
    "Wie\277e mo\277esz budowa\346 na swoich polach. Kliknij przycisk z lewej i wstaw wie\277\352.\n"
    "Naci\234nij przycisk z \277\363\263tym wielokropkiem po lewej aby przej\234\346 dalej.",
    composeTutorialRuleText(Texts[TEXT_RULE_FIRST + 0], TUTORIAL_RULE_SUFFIXES[0]),
    composeTutorialRuleText(Texts[TEXT_RULE_FIRST + 1], TUTORIAL_RULE_SUFFIXES[1]),
    composeTutorialRuleText(Texts[TEXT_RULE_FIRST + 2], TUTORIAL_RULE_SUFFIXES[2]),
    composeTutorialRuleText(Texts[TEXT_RULE_FIRST + 3], TUTORIAL_RULE_SUFFIXES[3]),
    composeTutorialRuleText(Texts[TEXT_RULE_FIRST + 4], TUTORIAL_RULE_SUFFIXES[4]),
    composeTutorialRuleText(Texts[TEXT_RULE_FIRST + 5], TUTORIAL_RULE_SUFFIXES[5]),
    composeTutorialRuleText(Texts[TEXT_RULE_FIRST + 6], TUTORIAL_RULE_SUFFIXES[6]),
    composeTutorialRuleText(Texts[TEXT_RULE_FIRST + 7], TUTORIAL_RULE_SUFFIXES[7]),
    // T9: how to win, and where to go next.
    "Aby wygra\346: zbuduj pola tulbenkowe na wszystkich polach. Aby pozby\346 si\352 kr\363liczej nory, "
    "postaw ko\263o niej wie\277\352 atakuj\271c\271 obszarowo (W, czerwona dziura).\n"
    "\n"
    "...i to by by\263o na tyle w kwestii podstaw gry. Wci\234nij ESC i wr\363\346 do menu g\263\363wnego "
    "aby rozpocz\271\346 zwyk\263\271 gr\352. Menu pomoc zawiera szczeg\363\263owe informacje o mechanice "
    "gry.",
};

} // namespace Game
