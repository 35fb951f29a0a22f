#pragma once
// The coin balance as the menu's coin pill shows it: plain digits below 10,000,
// the short suffixed form from there on (12,345 -> "12.34K"), so a large balance
// still fits the pill. Every other number on screen stays plain digits.
//
//   coins->SetText(std::string("<sprite=2> ") + FormatBalance(gm->Money()));
#include <string>

constexpr int SUFFIXED_BALANCE_FROM = 10000;

std::string FormatBalance(int balance);
