#pragma once

// What a launch writes into the saved player record, and the way back to a new player's
// record for "reset progress".
namespace NewPlayer {

// The launch record: in game, rating prompt allowed, one more launch (stopping at 5). One
// store transaction.
void recordLaunch();

// Every saved value, the game's own keys and the player's settings alike, goes back to what a
// new player has after the first launch: the store is emptied and the launch record written,
// all in one store transaction (a process killed on the way keeps the old record or the new
// one, never a mixture). What the running game holds in memory is the caller's to refresh.
void resetToNewPlayer();

} // namespace NewPlayer
