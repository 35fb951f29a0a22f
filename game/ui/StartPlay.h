#pragma once
// The start of play from the menu's play button: the backdrop turns back, the
// exit's real door replaces its fake one, the camera swings behind the player,
// the HUD shows and the player may move. The tutorial screen does the same
// steps in its own order when it closes.
void StartPlayFromMenu();
